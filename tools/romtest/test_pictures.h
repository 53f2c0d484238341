// Pictures of known shape, compiled into the probe ROM and into the host
// harness alike, so the console's blitter can be compared with the host's
// whatever art exists:
//   block_picture  120 x 120, every position stored: one long run per row
//   lace_picture   37 x 23, runs of 1 to 17 pixels at every alignment
//   veil_picture   the lace's shape in the subtract mode, twelve greys
#pragma once

#include "picture.h"

#include <stdint.h>

namespace test_pictures {

template <int N>
struct run_table {
    uint16_t words[N];
    int runs;
    int last;      // offset of the last stored pixel
    int stored;
};

// Builds the run table of a W x H frame whose stored positions and values
// `value(x, y)` gives (0: transparent), in the blitter's format.
template <int N, class Value>
constexpr run_table<N> encode(int width, int height, Value value)
{
    run_table<N> t{};
    int i = 0, end_of_last = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width;) {
            if (!value(x, y)) {
                ++x;
                continue;
            }
            int start = x + 240 * y, n = 0;
            t.words[i++] = (uint16_t)(start - end_of_last);
            int count_at = i++;
            for (; x < width && value(x, y); ++x, ++n)
                t.words[i++] = value(x, y);
            t.words[count_at] = (uint16_t)n;
            end_of_last = start + n;
            t.last = end_of_last - 1;
            t.stored += n;
            ++t.runs;
        }
    }
    return t;
}

template <class Value>
constexpr int words_needed(int width, int height, Value value)
{
    int words = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (value(x, y))
                words += 1 + (x == 0 || !value(x - 1, y) ? 2 : 0);
    return words;
}

constexpr int block_side = 120, lace_width = 37, lace_height = 23;

constexpr uint16_t block_value(int x, int y)
{
    return (uint16_t)(0x0421 + ((x / 4) & 31) + (((y / 4) & 31) << 5));
}

// Row y: a gap of y % 4, then runs of 1 + (5k + y) % 17 pixels with gaps of
// 1 + (k + y) % 3 between them.
constexpr bool lace_stored(int x, int y)
{
    int at = y % 4;
    if (x < at)
        return false;
    for (int k = 0; at < lace_width; ++k) {
        int run = 1 + (5 * k + y) % 17, gap = 1 + (k + y) % 3;
        if (x < at + run)
            return true;
        if (x < at + run + gap)
            return false;
        at += run + gap;
    }
    return false;
}

constexpr uint16_t lace_value(int x, int y)
{
    return lace_stored(x, y) ? (uint16_t)((((0x0421 * (1 + (x + y) % 30)) ^ (x << 10)) & 0x7fff) | 1) : 0;
}

constexpr uint16_t veil_greys[12] = {0x7fff, 0x7bde, 0x739c, 0x6f7b, 0x5294, 0x4e73,
                                     0x3def, 0x35ad, 0x294a, 0x18c6, 0x14a5, 0x0842};

constexpr uint16_t veil_value(int x, int y)
{
    return lace_stored(x, y) ? veil_greys[(x * 3 + y) % 12] : 0;
}

constexpr auto block_fn = [](int x, int y) { return block_value(x, y); };
constexpr auto lace_fn = [](int x, int y) { return lace_value(x, y); };
constexpr auto veil_fn = [](int x, int y) { return veil_value(x, y); };

alignas(4) inline constexpr auto block_runs =
    encode<words_needed(block_side, block_side, block_fn)>(block_side, block_side, block_fn);
alignas(4) inline constexpr auto lace_runs =
    encode<words_needed(lace_width, lace_height, lace_fn)>(lace_width, lace_height, lace_fn);
alignas(4) inline constexpr auto veil_runs =
    encode<words_needed(lace_width, lace_height, veil_fn)>(lace_width, lace_height, veil_fn);

inline constexpr picture block_picture = {block_runs.words, (uint16_t)block_runs.runs, block_side, block_side,
                                          mode_opaque, 0, block_runs.last, (uint32_t)block_runs.stored};
inline constexpr picture lace_picture = {lace_runs.words, (uint16_t)lace_runs.runs, lace_width, lace_height,
                                         mode_opaque, 0, lace_runs.last, (uint32_t)lace_runs.stored};
inline constexpr picture veil_picture = {veil_runs.words, (uint16_t)veil_runs.runs, lace_width, lace_height,
                                         mode_subtract, 0, veil_runs.last, (uint32_t)veil_runs.stored};

}
