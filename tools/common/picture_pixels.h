// Reading a drawn picture back out of its run table, for the host tools
// and tests: every stored pixel with its frame position.
#pragma once

#include "picture.h"

#include <vector>

struct stored_pixel {
    int x, y;        // frame position; x may be -1
    uint16_t value;  // colour, or grey K in subtract mode
};

/// The picture's stored pixels in drawing order.
std::vector<stored_pixel> stored_pixels(const picture& p);

struct picture_extent {
    int first_column, last_column, first_row, last_row;
};

/// The columns and rows the stored pixels span; all -1 for no pixels.
picture_extent extent_of(const std::vector<stored_pixel>& pixels);
