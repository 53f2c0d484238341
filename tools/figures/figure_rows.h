// Figure kind that weighs the rows of one picture against each other: how
// many cells two rows hold in the same colour. figure_registry.cpp lists the key.
#pragma once

#include "figure_registry.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

void check_row_matches(const nlohmann::json& v, const figure_context& c);

/// Checks figure `key` with value `v` if it is the kind above, adding one
/// line per failure to `fails`; returns false for other keys.
bool check_rows_figure(const std::string& key, const nlohmann::json& v, const picture_pixels& px,
                       std::vector<std::string>& fails);
