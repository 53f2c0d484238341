// How a picture's colours are sized: how many colours hold a number of
// pixels within a range, and how many pixels those colours fill together;
// and how many of the commonest colours it takes to reach a share of all
// stored pixels.
// figure_registry.cpp lists the keys.
#pragma once

#include "figure_registry.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

void check_colour_sizes(const nlohmann::json& v, const figure_context& c);
void check_cover(const nlohmann::json& v, const figure_context& c);

/// Checks figure `key` with value `v` if it is `colour_sizes` or `cover`, adding one
/// line per failure to `fails`; returns false for other keys.
bool check_size_figure(const std::string& key, const nlohmann::json& v, const picture_pixels& px,
                       std::vector<std::string>& fails);
