// A picture asset's PNG read as every tool reads it, the converter and the
// painting package's reader (tools/pngread) alike: the file's form through
// read_png, then the pixels (docs/assets.md, "The PNG").
#pragma once

#include "png_io.h"

#include <string>
#include <vector>

struct picture_png {
    int width = 0, height = 0;
    std::vector<int> value;   // row-major; -1 transparent, else the BGR555 colour

    int at(int x, int y) const { return value[(size_t)y * width + x]; }
};

/// The PNG at `path` as a picture's pixels: alpha 0 or 255, every stored
/// RGB an expanded BGR555 colour, never opaque black, and greys only with
/// `greys_only`. `check` sees the size first (read_png). Throws
/// asset_error: "FILE: reason" or "FILE:x,y: reason".
picture_png read_picture_png(const std::string& path, const png_size_check& check = nullptr, bool greys_only = false);
