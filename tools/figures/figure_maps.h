// Figure kinds for large pictures described part by part: a coarse map of
// colour classes, a map of part labels with counts per part, colour
// families with channel ranges and commonest colours, a connected area,
// and the mean contrast between neighbours. docs/assets.md lists the keys.
#pragma once

#include "figures.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

/// Checks figure `key` with value `v` when it is one of the kinds above,
/// adding a line to `fails` for each miss, and returns true; returns false
/// for any other key. `figures` are the picture's other figures (the part
/// counts read the "labels" figure, the family details the "families").
bool check_map_figure(const std::string& key, const nlohmann::json& v, const nlohmann::json& figures,
                      const picture_pixels& px, const pixels_lookup& lookup, std::vector<std::string>& fails);
