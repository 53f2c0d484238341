// A 3 x 5 pixel font for the labels of the host tools' contact sheets
// (letters, digits, '_', '-', '.'); not part of the game.
#pragma once

#include "png_io.h"

#include <string>

/// Draws `text` with its top-left at (x, y), each font pixel scale x scale,
/// in colour rgb; characters without a glyph leave a gap. Clipped to the image.
void draw_label(rgba_image& image, int x, int y, const std::string& text,
                const uint8_t rgb[3], int scale = 1);

/// Width in pixels of `text` at scale 1 (4 per character).
inline int label_width(const std::string& text) { return 4 * (int)text.size(); }
