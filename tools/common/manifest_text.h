// The picture manifests' language: JSON as nlohmann-json reads it, less
// what a manifest may not hold (docs/assets.md). The painting package and
// the manifest formatter read the same language
// (tools/art/kit/manifest_text.py), refusing each text with the same
// message.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>

/// The most arrays and objects a manifest nests one in another (a
/// manifest needs about ten).
constexpr int manifest_depth_limit = 64;

/// The most bytes a manifest may hold: many times the largest one, and no
/// more than the converter reads in a moment.
constexpr std::size_t manifest_size_limit = 16u << 20;

/// The manifest `text`, read from `path`, as JSON. Throws asset_error
/// "path:line:column: why" (the column counted in characters) for bytes
/// that are not UTF-8, a byte-order mark, a key given twice in one object,
/// NaN or Infinity, a number too large for a double, an integer outside
/// -9223372036854775808..18446744073709551615 (what nlohmann-json reads as
/// an integer; beyond it, as a double), a control character,
/// lone surrogate or unknown escape in a string, anything after the value
/// (a NUL too), nesting deeper than manifest_depth_limit, and whatever
/// else is not JSON.
nlohmann::json parse_manifest(const std::string& text, const std::string& path);
