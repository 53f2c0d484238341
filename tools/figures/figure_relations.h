// The figures that relate a picture to another one (or to itself):
// `overlap` counts what positions paired by a map hold, `copy` says the
// pairs are equal, `shared_colours` weighs the colours two pictures or two
// regions have in common, `alike` bounds how well the best placement of
// another picture matches, and `unique_blocks` says no small block recurs.
// figure_registry.cpp lists their keys.
#pragma once

#include "figure_registry.h"

void check_overlap(const nlohmann::json& v, const figure_context& c);
void check_copy(const nlohmann::json& v, const figure_context& c);
void check_shared_colours(const nlohmann::json& v, const figure_context& c);
void check_alike(const nlohmann::json& v, const figure_context& c);
void check_unique_blocks(const nlohmann::json& v, const figure_context& c);

/// Checks figure `key` with value `v` when it is one of the kinds above,
/// adding a line to `fails` for each miss, and returns true; returns false
/// for any other key.
bool check_relation_figure(const std::string& key, const nlohmann::json& v, const picture_entry& e,
                           const picture_pixels& px, const pixels_lookup& lookup, std::vector<std::string>& fails);
