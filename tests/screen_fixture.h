// Helpers the tests share: a clean host machine, and small pictures built
// from a text grid, so a test shows the case it checks.
#pragma once

#include "assets.h"
#include "game_state.h"
#include "picture_index.h"
#include "records.h"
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

/// The framebuffer offset of screen position (x, y): where a picture's
/// anchor or a box's corner goes.
inline int offset_of(int x, int y) { return x + screen_width * y; }

/// The colour the framebuffer holds at screen position (x, y).
inline uint16_t screen_at(int x, int y) { return host.framebuffer[offset_of(x, y)]; }

/// The whole framebuffer, copied.
std::vector<uint16_t> screen_copy();

/// The art of the picture named `name`, or null while it has none.
const picture* present_art(const char* name);

/// An obstacle list that holds nothing.
constexpr obstacle no_obstacles = {0, 0, 0, 0, 0, nullptr};

/// Number of framebuffer pixels equal to `colour`.
int count_colour(uint16_t colour);

/// Runs `passes` passes with `keys` held (a key script word).
void run_passes(game_state& g, const char* keys, long passes);

/// A colour no room fills with, to see which pixels a step paints.
enum : uint16_t { sentinel = 0x7c1f };

/// Clean host, start-up in `room`, the opening sword hold skipped, and the
/// hero's anchor at (x, y).
void start_in_room(game_state& g, int room, int x = 130, int y = 110);

/// Puts the hero's anchor at (x, y): elf_base there, elf_delta 0.
void place_hero(game_state& g, int x, int y);

/// Paints columns x0..x1 of rows y0..y1 (inclusive) in `colour`.
void paint_area(int x0, int x1, int y0, int y1, uint16_t colour);

/// True when every pixel of columns x0..x1, rows y0..y1 is `colour`.
bool area_is(int x0, int x1, int y0, int y1, uint16_t colour);

/// Pixels that landed on the screen while `draw` ran.
template <class F> uint64_t writes_of(F draw)
{
    uint64_t before = host.pixel_writes;
    draw();
    return host.pixel_writes - before;
}
