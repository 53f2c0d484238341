// The picture manifests' language: JSON as nlohmann-json reads it, less
// what a manifest may not hold (docs/assets.md). The painting package and
// the manifest formatter read the same language
// (tools/art/kit/manifest_text.py), refusing each text with the same
// message. Below that, what the converter's refusals of the pictures'
// entries need: where an entry and its keys stand, and a value quoted so
// that a refusal stays one line.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

/// Where one item of a manifest's "pictures" list stands in its text, for
/// a refusal to point at: "path:line:column" of the item, and of each of
/// its keys in the text's order.
struct picture_places {
    std::string entry;   // just "path" when the text has no such item
    std::vector<std::pair<std::string, std::string>> keys;
};

/// The places of item `item` of the "pictures" list of the manifest
/// `text`, read from `path`: a text parse_manifest takes.
picture_places find_picture_places(const std::string& text, const std::string& path, std::size_t item);

/// The most characters of a value a refusal quotes.
constexpr std::size_t quoted_length_limit = 64;

/// `text` in double quotes for a refusal, always on one line: a quote and
/// a backslash escaped, a line break, carriage return and tab as \n, \r and
/// \t, any other control character (U+0000..U+001F, U+007F..U+009F) and
/// the line and paragraph separators U+2028 and U+2029 as \uXXXX, a byte
/// that is not UTF-8 as \xNN; other characters as they are. A text of
/// more than quoted_length_limit characters is cut, "..." after the
/// closing quote saying so.
std::string in_quotes(std::string_view text);
