// Figure kinds for walls of stones set in joints of one colour: the stones
// as regions (where they lie, their size, tint family and shades), the
// widths of the joints between them, how each stone is lit, and 8 x 8
// blocks that must not recur in other pictures. docs/assets.md lists the
// keys.
#pragma once

#include "figures.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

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
