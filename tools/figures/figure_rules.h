// Figure kinds that describe a picture by colour rules rather than by
// single colours: cells and colours that keep a rule, where a rule holds, means of
// a channel measure, exact colour counts, mirror symmetry inside a
// rectangle and strips of named cells. figure_registry.cpp lists the keys.
#pragma once

#include "figure_registry.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

void check_counts(const nlohmann::json& v, const figure_context& c);
void check_rule_counts(const nlohmann::json& v, const figure_context& c);
void check_rule_grid(const nlohmann::json& v, const figure_context& c);
void check_means(const nlohmann::json& v, const figure_context& c);
void check_symmetry(const nlohmann::json& v, const figure_context& c);
void check_strips(const nlohmann::json& v, const figure_context& c);
void check_row_pairs(const nlohmann::json& v, const figure_context& c);
void check_commonest_in(const nlohmann::json& v, const figure_context& c);

/// Checks figure `key` with value `v` if it is one of the kinds above,
/// adding one line per failure to `fails`; returns false for other keys.
bool check_rule_figure(const std::string& key, const nlohmann::json& v, const picture_pixels& px,
                       const pixels_lookup& lookup, std::vector<std::string>& fails);

/// A colour rule such as "g>r & g>b" or "1<=r-b<=5": comparisons of sums
/// of r, g, b (5-bit channels), max, min, sum and integers, joined by '&'
/// or "and".
/// Throws asset_error when the text is not a rule.
bool colour_matches(const std::string& rule, int colour);
