// The registry of figure kinds: every key a manifest's "figures" may hold,
// the function that checks it, and a one-line description (docs/assets.md
// lists the same keys; a test holds the two together).
#pragma once

#include "figure_common.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

/// Checks one figure's value against the picture, adding a line to
/// `c.fails` for each miss; may throw for a malformed value.
using figure_checker = void (*)(const nlohmann::json& v, const figure_context& c);

/// The file that holds a kind, for the checks of one family at a time.
enum class figure_family { basics, relations, rules, likeness, rows, sizes, maps, label_map, stones, tallies, kinds };

struct figure_kind {
    const char* key;
    figure_family family;
    figure_checker check;
    const char* description;
};

/// Every figure kind, in the order docs/assets.md lists them.
const std::vector<figure_kind>& figure_kinds();

/// The kind of `key`, or null for a key no kind has.
const figure_kind* find_figure_kind(const std::string& key);

/// Keys of this form are notes for people (readings recorded in prose),
/// not figures; the check passes over them.
bool is_figure_note(const std::string& key);

/// Checks figure `key` when it is a kind of `family`, with the failures a
/// malformed value makes; returns false for any other key.
bool check_family_figure(figure_family family, const std::string& key, const nlohmann::json& v,
                         const figure_context& c);
