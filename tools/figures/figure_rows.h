// Figure kind that weighs the rows of one picture against each other: how
// many cells two rows hold in the same colour. docs/assets.md lists the key.
#pragma once

#include "figures.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

/// Checks figure `key` with value `v` if it is the kind above, adding one
/// line per failure to `fails`; returns false for other keys.
bool check_rows_figure(const std::string& key, const nlohmann::json& v, const picture_pixels& px,
                       std::vector<std::string>& fails);
