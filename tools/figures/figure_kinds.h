// Figure kinds beyond the basic counts and cells: silhouettes as runs,
// every pixel from a legend, colour families and where they lie, coarse
// sketches and shape (connected parts, enclosed holes). figure_registry.cpp lists the keys.
#pragma once

#include "figure_registry.h"

void check_row_runs(const nlohmann::json& v, const figure_context& c);
void check_spans(const nlohmann::json& v, const figure_context& c);
void check_row_ranges(const nlohmann::json& v, const figure_context& c);
void check_pixels(const nlohmann::json& v, const figure_context& c);
void check_row_colours(const nlohmann::json& v, const figure_context& c);
void check_families(const nlohmann::json& v, const figure_context& c);
void check_colour_in(const nlohmann::json& v, const figure_context& c);
void check_sketch(const nlohmann::json& v, const figure_context& c);
void check_components(const nlohmann::json& v, const figure_context& c);
void check_holes(const nlohmann::json& v, const figure_context& c);
