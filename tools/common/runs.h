// Turning a picture's stored pixels into the run table the blitter walks.
#pragma once

#include "assets.h"

#include <cstdint>
#include <vector>

struct run_table {
    std::vector<uint16_t> words;   // skip, length, values... per run
    int run_count = 0;
    int origin = 0;                // offset of the first stored pixel
    int last = 0;                  // offset of the last stored pixel
    int stored = 0;
};

/// Walks the picture in drawing order and packs its stored pixels into runs
/// of consecutive screen offsets. Throws asset_error if two stored pixels
/// would land on one offset (only possible for a 240-wide frame with
/// pixels at x = -1).
run_table make_runs(const picture_entry& e, const picture_pixels& px);
