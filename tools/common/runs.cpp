/*
 * Packs a picture's stored pixels into a run table. Each run is a skip from the previous run's
 * end, then a length, then the values. Pixels are scanned row by row over the bounding box at
 * offsets y*240+x, so one run carries on into the next row wherever the offsets meet.
 */
#include "runs.h"

run_table make_runs(const picture_entry& e, const picture_pixels& px)
{
    run_table t;
    int prev = 0;        // offset just past the last run
    int run_start = -1;  // index in words of the open run's length word
    bool first = true;
    for (int y = px.min_y; y <= px.max_y; ++y)
        for (int x = px.min_x; x <= px.max_x; ++x) {
            int v = px.at(x, y);
            if (v < 0)
                continue;
            // Example: x = -1 on row 2 gives 479, the offset of column 239 on row 1, so offsets
            // can repeat or go backwards.
            int o = y * 240 + x;
            if (!first && o < prev)
                throw asset_error(e.png_path + ":" + std::to_string(x + e.anchor_x) + "," +
                                  std::to_string(y + e.anchor_y) + ": lands on an offset already drawn");
            if (first) {
                t.origin = o;
                prev = o;
                first = false;
            }
            if (run_start < 0 || o != prev) {
                t.words.push_back((uint16_t)(o - prev));
                // The length word starts at 0 and is counted up per pixel. Its index is kept, not
                // a pointer, because words grows.
                run_start = (int)t.words.size();
                t.words.push_back(0);
                ++t.run_count;
            }
            t.words.push_back((uint16_t)v);
            ++t.words[run_start];
            prev = o + 1;
            ++t.stored;
        }
    t.last = prev - 1;
    return t;
}
