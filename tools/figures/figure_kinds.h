// Figure kinds beyond the basic counts and cells: silhouettes as runs,
// every pixel from a legend, colour families and where they lie, coarse
// sketches and shape (connected parts, enclosed holes). docs/assets.md lists the keys.
#pragma once

#include "figures.h"

/// Checks figure `key` with value `v` when it is one of the kinds above,
/// adding a line to `fails` for each miss, and returns true; returns false
/// for any other key.
bool check_figure_kind(const std::string& key, const nlohmann::json& v, const picture_entry& e,
                       const picture_pixels& px, const pixels_lookup& lookup, std::vector<std::string>& fails);
