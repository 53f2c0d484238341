// Helpers the tests share: a clean host machine, and small pictures built
// from a text grid, so a test shows the case it checks.
#pragma once

#include "assets.h"
#include "game_state.h"
#include "picture.h"
#include "runs.h"
#include "screen.h"

#include <string>
#include <vector>

/// Fills the framebuffer with `colour`, releases every key, zeroes counters.
void reset_host(uint16_t colour = 0x0000);

/// A picture built at run time, owning its run table.
struct test_picture {
    run_table table;
    picture pic;
};

/// Builds a picture from rows of text: '.' transparent, any other character
/// a stored pixel of `value`. With `left_column` the first character of each
/// row is the x = -1 column.
test_picture make_picture(const std::vector<std::string>& rows, uint16_t value,
                          bool subtract = false, bool left_column = false);

/// A W x H picture storing every position of its frame in `value`.
test_picture solid_picture(int w, int h, uint16_t value);

/// Number of framebuffer pixels equal to `colour`.
int count_colour(uint16_t colour);

/// Runs start-up then `passes` passes with `keys` held (a key script word).
void run_passes(game_state& g, const char* keys, long passes);
