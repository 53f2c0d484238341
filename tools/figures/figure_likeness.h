// Figure kinds that weigh parts of pictures against each other: how far
// apart the colours of two rows or columns lie. figure_registry.cpp lists
// the keys.
#pragma once

#include "figure_registry.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

void check_steps(const nlohmann::json& v, const figure_context& c);

/// Checks figure `key` with value `v` if it is one of the kinds above,
/// adding one line per failure to `fails`; returns false for other keys.
bool check_likeness_figure(const std::string& key, const nlohmann::json& v, const picture_pixels& px,
                           const pixels_lookup& lookup, std::vector<std::string>& fails);
