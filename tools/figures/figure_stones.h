// Figure kinds for walls of stones set in joints of one colour: the stones
// as regions (where they lie, their size, tint family and shades), the
// widths of the joints between them, how each stone is lit, and 8 x 8
// blocks that must not recur in other pictures. figure_registry.cpp lists the
// keys.
#pragma once

#include "figure_registry.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

void check_stones(const nlohmann::json& v, const figure_context& c);
void check_stone_planes(const nlohmann::json& v, const figure_context& c);
void check_joint_widths(const nlohmann::json& v, const figure_context& c);
void check_corner_contacts(const nlohmann::json& v, const figure_context& c);
void check_stone_tints(const nlohmann::json& v, const figure_context& c);
void check_stone_row_means(const nlohmann::json& v, const figure_context& c);
void check_stone_colours(const nlohmann::json& v, const figure_context& c);
void check_stone_shades(const nlohmann::json& v, const figure_context& c);
void check_rare_colours(const nlohmann::json& v, const figure_context& c);
void check_joint_runs(const nlohmann::json& v, const figure_context& c);
void check_walls_apart(const nlohmann::json& v, const figure_context& c);

/// Checks figure `key` with value `v` if it is one of the kinds above,
/// adding one line per failure to `fails`; returns false for other keys.
/// `all` is the picture's whole figure set (`stone_planes` reads the joint
/// colour and splits of its `stones` figure).
bool check_stone_figure(const std::string& key, const nlohmann::json& v, const nlohmann::json& all,
                        const picture_pixels& px, const pixels_lookup& lookup, std::vector<std::string>& fails);

/// The stones of a picture: 4-connected areas of stored pixels other than
/// `joint`, not joined across the listed cell pairs; numbered from 1 in the
/// order of their first pixel, row by row. 0 for joint and transparent
/// positions. Indexed (y - min_y) * width + (x - min_x).
std::vector<int> label_stones(const picture_pixels& px, int joint, const nlohmann::json& splits, int& count);

/// The colour family of a tint (mean green - red, mean blue - red).
std::string stone_family(double gr, double br);
