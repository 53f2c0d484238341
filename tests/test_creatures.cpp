// The eight creatures: which picture each draws for its direction and
// frame counter, the ghost taking itself off when drawn twice, and the
// troll's trail.
#include "creatures.h"
#include "picture_ops.h"
#include "screen_fixture.h"
#include "screen_ops.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using step_fn = void (*)(CREATURE_STEP_ARGS);
using draw_fn = void (*)(int);

struct member {
    const char* name;
    step_fn step;
    draw_fn stand;
    draw_fn south[3];   // null third: two phases
    draw_fn other[2];
};

const member members[] = {
    {"ooze", do_ooze_ai, draw_ooze1, {draw_ooze1, draw_ooze1, draw_ooze1}, {draw_ooze1, draw_ooze1}},
    {"skeleton", do_skeleton_ai, draw_skeleton1, {draw_skeleton1, draw_skeleton1, draw_skeleton1},
     {draw_skeleton1, draw_skeleton1}},
    {"koboldwizard", do_koboldwizard_ai, draw_koboldwizard1,
     {draw_koboldwizard1, draw_koboldwizard1, draw_koboldwizard1}, {draw_koboldwizard1, draw_koboldwizard1}},
    {"fairyblue", do_fairyblue1_ai, draw_fairyblue1, {draw_fairyblue1, draw_fairyblue2, nullptr},
     {draw_fairyblue1, draw_fairyblue2}},
    {"fairygreen", do_fairygreen1_ai, draw_fairygreen1, {draw_fairygreen1, draw_fairygreen2, nullptr},
     {draw_fairygreen1, draw_fairygreen2}},
    {"brownie", do_brownie1_ai, draw_brownie1, {draw_brownie1, draw_brownie2, nullptr},
     {draw_brownie1, draw_brownie2}},
    {"ghost", do_ghost_ai, draw_ghost1, {draw_ghost1, draw_ghost1, draw_ghost1}, {draw_ghost1, draw_ghost1}},
    {"troll", do_troll1_ai, draw_troll1, {draw_troll1, draw_troll2, draw_troll3}, {draw_troll2, draw_troll3}},
};

// On a black screen with a black room colour the square leaves no mark, so
// the screen after one step is the picture alone.
TEST(Creatures, PictureForDirectionAndCounter)
{
    struct {
        int direction, counter;
    } cases[] = {
        {dir_stand, 0}, {dir_stand, 40}, {dir_south, 0}, {dir_south, 9}, {dir_south, 10}, {dir_south, 19},
        {dir_south, 20}, {dir_south, 29}, {dir_south, 30}, {dir_east, 0}, {dir_east, 10}, {dir_east, 20},
        {dir_north, 9}, {dir_north, 19}, {dir_west, 5}, {dir_west, 15}, {dir_west, 25},
    };
    for (const member& m : members)
        for (const auto& t : cases) {
            // The member's table: the picture of the phase, or none past it.
            draw_fn want = nullptr;
            int want_counter = 0;
            if (t.direction == dir_stand) {
                want = m.stand;
                want_counter = t.counter;
            } else {
                const draw_fn* phases = t.direction == dir_south ? m.south : m.other;
                int count = t.direction == dir_south && m.south[2] ? 3 : 2;
                if (t.counter / 10 < count) {
                    want = phases[t.counter / 10];
                    want_counter = t.counter + 1;
                }
            }

            int x = 100, y = 60, dir = t.direction, ai = 0, anim = t.counter;
            reset_host();
            m.step(&ai, &x, &y, &dir, &anim, 0x0000, no_obstacles, 5);
            std::vector<uint16_t> got = screen_copy();
            reset_host();
            if (want)
                want(offset_of(x, y));
            EXPECT_TRUE(got == screen_copy()) << m.name << " direction " << t.direction << " counter " << t.counter;
            EXPECT_EQ(anim, want_counter) << m.name << " direction " << t.direction << " counter " << t.counter;
        }
}

bool has_art(const picture& p) { return p.run_count > 0; }

TEST(Creatures, StandingGhostDrawnTwiceRestoresTheScreen)
{
    ASSERT_TRUE(has_art(pic_ghost1)) << "no art";
    for (uint16_t fill : {0x0000, 0x7fff, 0x050c, 0x001f}) {
        reset_host(fill);
        host.framebuffer[offset_of(110, 70)] = 0x7c00;
        std::vector<uint16_t> before = screen_copy();
        int x = 100, y = 60, dir = dir_stand, ai = 0, anim = 0;
        do_ghost_ai(&ai, &x, &y, &dir, &anim, 0x0421, no_obstacles, 13);
        EXPECT_FALSE(screen_copy() == before) << fill;
        do_ghost_ai(&ai, &x, &y, &dir, &anim, 0x0421, no_obstacles, 13);
        EXPECT_TRUE(screen_copy() == before) << fill;
    }
}

// The troll's frame is larger than the square: after one step the pixels
// of the old frame outside the square that the new frame does not cover
// stay on the screen, on the side the troll walks away from. Regions are
// in the old frame's columns and rows.
TEST(Creatures, TrollTrailByDirection)
{
    ASSERT_TRUE(has_art(pic_troll1) && has_art(pic_troll2) && has_art(pic_troll3)) << "no art";
    struct region { int x0, x1, y0, y1; };
    struct {
        int direction;
        std::vector<region> trail;   // every trail pixel lies in one of these
        int dx, dy;                  // the move
    } cases[] = {
        {dir_north, {{30, 33, 5, 17}, {0, 49, 28, 49}}, 0, -1},
        {dir_east, {{31, 33, 7, 16}, {0, 49, 29, 49}}, 1, 0},
        {dir_south, {{29, 33, 4, 18}, {0, 49, 31, 49}}, 0, 1},
        {dir_west, {{29, 33, 4, 18}, {0, 49, 31, 49}}, -1, 0},
    };
    const uint16_t bg = 0x7c00;   // no troll colour
    for (const auto& t : cases) {
        // The old frame drawn by a first step at (100, 60), counter 12:
        // draw_troll3 going east, north or west, draw_troll2 going south.
        int x = 100, y = 60, dir = t.direction, ai = 0, anim = 12;
        reset_host(bg);
        (t.direction == dir_south ? draw_troll2 : draw_troll3)(offset_of(x, y));
        std::vector<uint16_t> old_frame = screen_copy();
        do_troll1_ai(&ai, &x, &y, &dir, &anim, bg, no_obstacles, 5);
        ASSERT_EQ(x, 100 + t.dx);
        ASSERT_EQ(y, 60 + t.dy);
        std::vector<uint16_t> after = screen_copy();

        // What the new frame covers.
        reset_host(bg);
        (t.direction == dir_south ? draw_troll2 : draw_troll3)(offset_of(x, y));
        std::vector<uint16_t> new_frame = screen_copy();

        int trail = 0;
        for (int o = 0; o < 240 * 160; ++o) {
            if (new_frame[o] != bg) {
                ASSERT_EQ(after[o], new_frame[o]) << "the new frame lies on top";
                continue;
            }
            if (after[o] == bg)
                continue;
            ASSERT_EQ(after[o], old_frame[o]) << "a trail pixel is an old troll pixel";
            int fx = o % 240 - 100, fy = o / 240 - 60;
            bool inside = false;
            for (const region& r : t.trail)
                inside |= fx >= r.x0 && fx <= r.x1 && fy >= r.y0 && fy <= r.y1;
            EXPECT_TRUE(inside) << "direction " << t.direction << " trail at frame " << fx << "," << fy;
            ++trail;
        }
        EXPECT_GT(trail, 0) << "direction " << t.direction;
        if (t.direction == dir_north)
            for (int fx = 0; fx < 50; ++fx)   // the old bottom row stays whole, below the new frame
                EXPECT_EQ(after[offset_of(100 + fx, 60 + 49)], old_frame[offset_of(100 + fx, 60 + 49)]) << fx;
    }
}

} // namespace
