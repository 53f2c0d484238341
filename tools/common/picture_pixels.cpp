#include "picture_pixels.h"

#include <algorithm>

std::vector<stored_pixel> stored_pixels(const picture& p)
{
    std::vector<stored_pixel> out;
    const uint16_t* r = p.runs;
    int o = p.origin;
    for (unsigned i = 0; i < p.run_count; ++i) {
        o += r[0];
        int n = r[1];
        for (int k = 0; k < n; ++k, ++o) {
            // A pixel one column left of the frame (x = -1) shares its
            // offset with column 239 of the row above; frames narrower than
            // 240 never reach that column, and 240-wide frames have no x = -1.
            int y = p.width == 240 ? o / 240 : (o + 1 + 240 * 4) / 240 - 4;
            out.push_back({o - 240 * y, y, r[2 + k]});
        }
        r += 2 + n;
    }
    return out;
}

picture_extent extent_of(const std::vector<stored_pixel>& pixels)
{
    if (pixels.empty())
        return {-1, -1, -1, -1};
    picture_extent e{pixels[0].x, pixels[0].x, pixels[0].y, pixels[0].y};
    for (const stored_pixel& s : pixels) {
        e.first_column = std::min(e.first_column, s.x);
        e.last_column = std::max(e.last_column, s.x);
        e.first_row = std::min(e.first_row, s.y);
        e.last_row = std::max(e.last_row, s.y);
    }
    return e;
}
