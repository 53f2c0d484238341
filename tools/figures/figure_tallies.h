// Figure kinds that tally a picture's rows: where rows are centred, and
// where a body's rows end apart from the specks around it. figure_registry.cpp lists
// the keys.
#pragma once

#include "figure_registry.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

void check_row_end_sums(const nlohmann::json& v, const figure_context& c);
void check_body_rows(const nlohmann::json& v, const figure_context& c);

/// Checks figure `key` with value `v` if it is one of the kinds above,
/// adding one line per failure to `fails`; returns false for other keys.
bool check_tally_figure(const std::string& key, const nlohmann::json& v, const picture_pixels& px,
                        const pixels_lookup& lookup, std::vector<std::string>& fails);
