// A coarse map of part labels: one character for each block of the frame,
// naming the part that covers most of the block's stored pixels.
// figure_registry.cpp lists the key.
#pragma once

#include "figure_registry.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

void check_label_map(const nlohmann::json& v, const figure_context& c);
