// Figure kinds for large pictures described part by part: a coarse map of
// colour classes, a map of part labels with counts per part, colour
// families with channel ranges and commonest colours, a connected area,
// and the mean contrast between neighbours. figure_registry.cpp lists the keys.
#pragma once

#include "figure_registry.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

void check_block_map(const nlohmann::json& v, const figure_context& c);
void check_labels(const nlohmann::json& v, const figure_context& c);
void check_label_parts(const nlohmann::json& v, const figure_context& c);
void check_family_detail(const nlohmann::json& v, const figure_context& c);
void check_connected(const nlohmann::json& v, const figure_context& c);
void check_neighbour_contrast(const nlohmann::json& v, const figure_context& c);
