// Figure kinds that bound how far a picture matches itself, shifted or
// mirrored: shares of its pixels with an equal or a near colour at the
// partner position, as "more than" or "fewer than" fractions.
#pragma once

#include "figures.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

/// Checks figure `key` with value `v` if it is `self_match`, adding one
/// line per failure to `fails`; returns false for other keys.
bool check_bounds_figure(const std::string& key, const nlohmann::json& v, const picture_pixels& px,
                         std::vector<std::string>& fails);
