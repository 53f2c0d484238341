// Arithmetic that wraps: the hero's 16-bit anchor, the signed 32-bit
// pacing counter, and drawings anchored anywhere in the int range.
#include "rooms.h"
#include "screen_fixture.h"
#include "screen_ops.h"

#include <climits>
#include <gtest/gtest.h>

TEST(Wrapping, HeroDisplacementIsSixteenBits)
{
    struct {
        const char* keys;
        uint16_t delta;
        int facing;
    } cases[] = {
        {"L", 65535, dir_west},    // 0 - 1
        {"U", 65296, dir_north},   // 0 - 240
        {"R", 1, dir_east},
        {"D", 240, dir_south},
    };
    for (auto c : cases) {
        game_state g;
        start_in_room(g, 6, 130, 100);   // free, and so are its four neighbours
        run_passes(g, c.keys, 1);
        EXPECT_EQ(g.elf_delta, c.delta) << c.keys;
        EXPECT_EQ(g.elf_pos, (uint16_t)(130 + 240 * 100 + c.delta)) << c.keys;
        EXPECT_EQ(g.elf_direction, c.facing) << c.keys;
    }
}

TEST(Wrapping, UpFromTheTopRowLandsBelowTheScreenAndDownComesBack)
{
    game_state g;
    start_in_room(g, 5, 130, 0);   // row 0 lies on the edge of room 5's cliff rectangle
    paint_area(0, 239, 0, 29, sentinel);

    int colour = g.bg_colour;
    uint64_t plain = writes_of([&] { draw_plain_layer(5, &colour); });
    paint_area(0, 239, 0, 29, sentinel);
    host.pixel_writes = 0;

    run_passes(g, "U", 1);
    EXPECT_EQ(g.elf_pos, 65426);   // (146, 272)
    EXPECT_EQ(g.elf_delta, 65296);
    EXPECT_EQ(g.room, 5);
    // The old anchor's erase square is computed without wrapping (offset
    // 65666), so nothing of it lands at the top of the screen; the pose is
    // below the screen too: only the plain layer wrote.
    EXPECT_EQ(host.pixel_writes, plain);
    EXPECT_TRUE(area_is(0, 239, 0, 29, sentinel));

    run_passes(g, "D", 1);
    EXPECT_EQ(g.elf_pos, 130);
    EXPECT_EQ(g.elf_delta, 0);
    EXPECT_EQ(g.room, 5);
}

TEST(Wrapping, PacingCounterWrapsAndKeepsItsRhythm)
{
    // A kobold's step shows on its counter, so it tells when the entity acts.
    game_state g;
    start_in_room(g, 6);
    g.entities = entity{};
    g.entities.kind = kind_kobold;
    g.entities.x = 120;
    g.entities.y = 100;
    g.entities.direction = dir_stand;
    g.tick = 2147483600;   // a multiple of 400

    run_passes(g, "-", 1);
    EXPECT_EQ(g.entities.ai_counter, 1);
    EXPECT_EQ(g.tick, 2147483601);
    run_passes(g, "-", 47);
    EXPECT_EQ(g.tick, INT_MIN);
    run_passes(g, "-", 48);   // 95 passes since the last action
    EXPECT_EQ(g.entities.ai_counter, 1);
    run_passes(g, "-", 1);    // the tested value is -2147483600
    EXPECT_EQ(g.entities.ai_counter, 2);
    EXPECT_EQ(g.tick, -2147483599);
}

TEST(Wrapping, DrawingsAnchoredAtTheEndsOfTheIntRangeWriteNothing)
{
    test_picture pic = solid_picture(30, 30, 0x1234);
    test_picture ghost = make_picture({"##", "##"}, 0x7fff, true);
    int colour = 0x4321;
    for (int anchor : {INT_MAX, INT_MAX - 100, INT_MIN, INT_MIN + 5, INT_MIN + 240 * 3}) {
        reset_host();
        draw_picture(pic.pic, anchor);
        draw_picture(ghost.pic, anchor);
        draw_black(anchor, &colour);
        draw_black_sword_north(anchor, &colour);
        EXPECT_EQ(host.pixel_writes, 0u) << anchor;
        EXPECT_EQ(count_colour(0), 240 * 160) << anchor;
    }
}

TEST(Wrapping, ARunStartingJustAboveTheScreenComesDownOntoIt)
{
    // Offsets -5..24 of a 30-pixel row: the last 25 land on row 0.
    test_picture pic = solid_picture(30, 1, 0x1234);
    reset_host();
    draw_picture(pic.pic, -5);
    EXPECT_EQ(count_colour(0x1234), 25);
    EXPECT_TRUE(area_is(0, 24, 0, 0, 0x1234));
}
