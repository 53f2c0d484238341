// A small picture for the figure tests: w x h values, row by row, -1 for a
// transparent position.
#pragma once

#include "picture_pixels.h"

#include <utility>
#include <vector>

inline picture_pixels grid(int w, int h, std::vector<int> v)
{
    picture_pixels px;
    px.max_x = w - 1;
    px.max_y = h - 1;
    px.value = std::move(v);
    return px;
}
