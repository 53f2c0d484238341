// The basic figure kinds: how many pixels are stored and where, which
// colours and how often, named cells and rectangles, and a silhouette grid.
// figure_registry.cpp lists the keys.
#pragma once

#include "figure_registry.h"

void check_stored(const nlohmann::json& v, const figure_context& c);
void check_columns(const nlohmann::json& v, const figure_context& c);
void check_rows(const nlohmann::json& v, const figure_context& c);
void check_colours(const nlohmann::json& v, const figure_context& c);
void check_commonest(const nlohmann::json& v, const figure_context& c);
void check_includes(const nlohmann::json& v, const figure_context& c);
void check_palette(const nlohmann::json& v, const figure_context& c);
void check_cells(const nlohmann::json& v, const figure_context& c);
void check_rects(const nlohmann::json& v, const figure_context& c);
void check_row_extents(const nlohmann::json& v, const figure_context& c);
void check_count_in(const nlohmann::json& v, const figure_context& c);
void check_grid(const nlohmann::json& v, const figure_context& c);
