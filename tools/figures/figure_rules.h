// Figure kinds that describe a picture by colour rules rather than by
// single colours: cells and colours that keep a rule, where a rule holds, means of
// a channel measure, exact colour counts, mirror symmetry inside a
// rectangle and strips of named cells. docs/assets.md lists the keys.
#pragma once

#include "figures.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

/// Checks figure `key` with value `v` if it is one of the kinds above,
/// adding one line per failure to `fails`; returns false for other keys.
bool check_rule_figure(const std::string& key, const nlohmann::json& v, const picture_pixels& px,
                       const pixels_lookup& lookup, std::vector<std::string>& fails);

/// A colour rule such as "g>r & g>b" or "1<=r-b<=5": comparisons of sums
/// of r, g, b (5-bit channels), max, min, sum and integers, joined by '&'
/// or "and".
/// Throws asset_error when the text is not a rule.
bool colour_matches(const std::string& rule, int colour);
