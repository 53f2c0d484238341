// The picture model: how every picture of the game is held and drawn.
//
// A picture is a W x H frame whose top-left corner is drawn at an anchor
// (a screen offset x + 240 * y). Its stored pixels are held as runs in
// walking order (row by row, left to right); transparent positions between
// runs, row ends included, are passed over as one skip. A pixel lands at
// anchor + dx + 240 * dy, so a frame crossing the right edge continues one
// row lower; offsets outside 0..38399 are not written. A few pictures store
// pixels one column left of the frame (dx = -1); the run table simply starts
// at a negative offset for them.
//
// The run tables are generated at build time from the PNG assets.
#pragma once

#include <stdint.h>

enum picture_mode : uint8_t {
    mode_opaque = 0,
    // Each stored pixel holds a grey K; the screen value s beneath it
    // becomes (K - s) & 0xffff, so drawing twice restores the screen.
    mode_subtract = 1,
};

struct picture {
    // For each run: the skip from the end of the previous run (from the
    // origin for the first run), the run's length n, then n pixel values.
    const uint16_t* runs;
    uint16_t run_count;
    uint16_t width;
    uint16_t height;
    uint8_t mode;
    int32_t origin;   // offset of the walk's start relative to the anchor
    // The offset of the last stored pixel relative to the anchor, and the
    // number of stored pixels: with origin (the first stored pixel) they
    // let the blitter see a picture wholly on or wholly off the screen
    // without walking it.
    int32_t last;
    uint32_t stored;
};

/// Draws picture p with the top-left corner of its frame at anchor.
/// Costs one write per stored pixel (a read and a write in subtract mode)
/// and nothing per transparent position.
void draw_picture(const picture& p, int anchor);
