// Figure kinds about how the pixels spread over the colours: how many
// colours hold exactly so many pixels, and how many of the commonest
// colours it takes to reach a share of all stored pixels.
#pragma once

#include "figures.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

/// Checks figure `key` with value `v` if it is `tally` or `cover`, adding
/// one line per failure to `fails`; returns false for other keys.
bool check_spread_figure(const std::string& key, const nlohmann::json& v, const picture_pixels& px,
                        std::vector<std::string>& fails);
