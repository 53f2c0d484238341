// A coarse map of part labels: one character for each block of the frame,
// naming the part that covers most of the block's stored pixels.
// docs/assets.md describes the key.
#pragma once

#include "figures.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

/// Checks the "label_map" figure `v` against the "labels" figure of the
/// same picture, adding a line to `fails` for each cell that differs.
/// Returns false for any other key.
bool check_label_map_figure(const std::string& key, const nlohmann::json& v, const nlohmann::json& figures,
                            const picture_pixels& px, std::vector<std::string>& fails);
