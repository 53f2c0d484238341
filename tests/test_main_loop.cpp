// Start-up and the main loop: the opening sword hold, the keys, refused
// moves, the exit test, the room change and the entity's pacing.
#include "picture_ops.h"
#include "rooms.h"
#include "screen_fixture.h"
#include "screen_ops.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

} // namespace

TEST(StartUp, InitialState)
{
    game_state g;
    reset_host(sentinel);
    game_start(&g);
    EXPECT_EQ(host.dispcnt, 0x0403);
    EXPECT_EQ(g.room, 5);
    EXPECT_EQ(g.bg_colour, 0x06b5);
    EXPECT_EQ(g.elf_base, 26530);
    EXPECT_EQ(g.elf_delta, 0);
    EXPECT_EQ(g.elf_direction, dir_south);
    EXPECT_EQ(g.sword_active, 1);
    EXPECT_EQ(g.sword_timer, 0);
    EXPECT_EQ(g.tick, 0);
    EXPECT_EQ(g.erased_entities.kind, kind_none);
    EXPECT_EQ(g.erased_entities.next, nullptr);
    EXPECT_EQ(access_erasedentity(kind_bag, &g.erased_entities), 0);
    EXPECT_EQ(count_colour(sentinel), 0) << "the room is loaded over a cleared screen";
    run_passes(g, "-", 1);
    EXPECT_EQ(g.elf_pos, 26530);
}

TEST(StartUp, TheOpeningHoldIgnoresEveryKey)
{
    game_state quiet;
    reset_host();
    game_start(&quiet);
    run_passes(quiet, "-", 52);
    const std::vector<uint16_t> expected = screen_copy();

    for (const char* keys : {"R", "L", "U", "D", "B", "A", "RLUDAB"}) {
        game_state g;
        reset_host();
        game_start(&g);
        run_passes(g, keys, 52);
        EXPECT_EQ(g.elf_delta, 0) << keys;
        EXPECT_EQ(g.elf_direction, dir_south) << keys;
        EXPECT_EQ(g.sword_active, 0) << keys;
        EXPECT_EQ(g.entities.talk_counter, 0) << keys;
        EXPECT_TRUE(screen_copy() == expected) << keys;
    }

    // The 53rd pass reads the keys.
    game_state g;
    reset_host();
    game_start(&g);
    run_passes(g, "L", 53);
    EXPECT_EQ(g.elf_delta, 65535);
}

TEST(StartUp, TheLastHoldPassPaintsTheSouthSwordBox)
{
    // The plain layer and the walk pose are drawn on every hold pass and may
    // cover any pixel near the box: find the pixels they store by drawing
    // them over two different colours.
    int colour = 0x06b5;
    reset_host(0x0001);
    draw_plain_layer(5, &colour);
    draw_elf_south(26530);
    const std::vector<uint16_t> over_one = screen_copy();
    reset_host(0x0002);
    draw_plain_layer(5, &colour);
    draw_elf_south(26530);
    const std::vector<uint16_t> over_two = screen_copy();

    game_state g;
    reset_host();
    game_start(&g);
    run_passes(g, "-", 50);
    uint64_t counting = writes_of([&] { run_passes(g, "-", 1); });   // the 51st
    EXPECT_EQ(g.sword_active, 1);
    EXPECT_EQ(g.sword_timer, 51);

    paint_area(120, 170, 100, 145, sentinel);
    uint64_t last = writes_of([&] { run_passes(g, "-", 1); });       // the 52nd
    EXPECT_EQ(g.sword_active, 0);
    EXPECT_EQ(g.sword_timer, 0);
    EXPECT_EQ(last, counting + 300);

    // Rows 120..129 of columns 130..159 in room 5's colour, nothing around.
    for (int y = 100; y <= 145; ++y)
        for (int x = 120; x <= 170; ++x) {
            int o = x + 240 * y;
            if (over_one[o] != 0x0001 || over_two[o] != 0x0002)
                continue;   // a picture of this pass stores a pixel here
            bool in_box = x >= 130 && x <= 159 && y >= 120 && y <= 129;
            ASSERT_EQ(host.framebuffer[o], in_box ? 0x06b5 : sentinel) << x << "," << y;
        }
}

TEST(StartUp, InRoomsOneToFourTheHoldsEndRedrawsBothLayers)
{
    struct { int room; bool layers; } cases[] = {{1, true}, {3, true}, {4, true}, {6, false}, {8, false}};
    for (auto c : cases) {
        game_state g;
        reset_host();
        game_start(&g, c.room);
        int colour = g.bg_colour;
        uint64_t layers = writes_of([&] {
            draw_plain_layer(c.room, &colour);
            draw_sprites_layer(c.room, &colour);
        });
        run_passes(g, "-", 50);
        uint64_t counting = writes_of([&] { run_passes(g, "-", 1); });
        uint64_t last = writes_of([&] { run_passes(g, "-", 1); });
        EXPECT_EQ(last, counting + 300 + (c.layers ? layers : 0)) << c.room;
    }
}

TEST(MainLoop, TheFirstKeyInOrderWins)
{
    struct { const char* keys; uint16_t delta; int facing; } cases[] = {
        {"RL", 1, dir_east},  {"LU", 65535, dir_west}, {"UD", 65296, dir_north},
        {"DB", 240, dir_south}, {"RA", 1, dir_east},   {"LRUDAB", 1, dir_east},
    };
    for (auto c : cases) {
        game_state g;
        start_in_room(g, 6, 130, 100);
        g.elf_direction = dir_west;
        run_passes(g, c.keys, 1);
        EXPECT_EQ(g.elf_delta, c.delta) << c.keys;
        EXPECT_EQ(g.elf_direction, c.facing) << c.keys;
        EXPECT_EQ(g.sword_active, 0) << c.keys;
    }

    // B before A: a stroke, not a talk (the talk counter would advance).
    game_state g;
    start_in_room(g, 27, 60, 30);
    run_passes(g, "AB", 1);
    EXPECT_EQ(g.entities.kind, kind_none);
    EXPECT_EQ(g.entities.talk_counter, 0);
}

TEST(MainLoop, ARefusedMoveTurnsTheHeroAndDrawsNothing)
{
    game_state g;
    start_in_room(g, 5);
    run_passes(g, "R", 1);
    ASSERT_EQ(g.elf_direction, dir_east);
    host.pixel_writes = host.stray_writes = 0;
    run_passes(g, "D", 1);   // (131, 111) lies inside the shore rectangle
    EXPECT_EQ(g.elf_direction, dir_south);
    EXPECT_EQ(g.elf_delta, 1);
    EXPECT_EQ(g.elf_pos, 26530 + 1 + 240);
    EXPECT_EQ(host.pixel_writes + host.stray_writes, 0u);
}

TEST(MainLoop, AMovePaintsTheOldSquareInTheRoomColour)
{
    // Room 26 has no picture near (100, 100): the square at the old anchor
    // shows the room colour wherever the new pose does not cover it.
    struct { const char* key; int x0, x1, y0, y1; } cases[] = {
        {"R", 100, 100, 100, 129},   // the column the hero left
        {"L", 129, 129, 100, 129},
        {"U", 100, 129, 129, 129},
        {"D", 100, 129, 100, 100},
    };
    for (auto c : cases) {
        game_state g;
        start_in_room(g, 26, 100, 100);
        paint_area(90, 140, 90, 140, sentinel);
        uint64_t writes = writes_of([&] { run_passes(g, c.key, 1); });
        EXPECT_TRUE(area_is(c.x0, c.x1, c.y0, c.y1, 0x050c)) << c.key;
        EXPECT_GE(writes, 900u) << c.key;
        EXPECT_EQ(host.framebuffer[99 + 240 * 99], sentinel) << c.key;
    }
}

TEST(MainLoop, StandingInAnExitZoneWaitsForTheNextMoveOrHoldPass)
{
    game_state g;
    start_in_room(g, 5, 3, 100);   // inside room 5's rule x <= 4
    run_passes(g, "-", 3);
    EXPECT_EQ(g.room, 5);
    run_passes(g, "B", 1);         // a stroke that misses: no exit test on this pass
    EXPECT_EQ(g.room, 5);
    EXPECT_EQ(g.sword_active, 1);
    run_passes(g, "-", 1);         // the first hold pass tests the exits
    EXPECT_EQ(g.room, 2);
    EXPECT_EQ(g.elf_base, 215 + 240 * 110);
    EXPECT_EQ(g.elf_delta, 0);
    EXPECT_EQ(g.bg_colour, 0x0666);
    EXPECT_EQ(g.tick, 0);
    // The hold goes on in the new room, and the facing is kept.
    EXPECT_EQ(g.sword_active, 1);
    EXPECT_EQ(g.sword_timer, 1);
    EXPECT_EQ(g.elf_direction, dir_south);
}

TEST(MainLoop, ARoomChangeDrawsTheSouthPoseAtTheNewBase)
{
    // Walk west out of room 6 into room 5 and compare the arrival pass with
    // a fresh load of room 5 and the south pose at (215, 110).
    game_state g;
    start_in_room(g, 6, 5, 110);
    run_passes(g, "L", 1);
    ASSERT_EQ(g.room, 5);
    EXPECT_EQ(g.elf_direction, dir_west);
    std::vector<uint16_t> arrived = screen_copy();

    game_state h;
    reset_host();
    game_start(&h, 5);
    draw_elf_south(215 + 240 * 110);
    EXPECT_TRUE(arrived == screen_copy());
}

TEST(MainLoop, InertEntitiesLeaveThePacingCounterAlone)
{
    for (int room : {5, 14, 21, 29}) {
        game_state g;
        start_in_room(g, room);
        place_hero(g, 0, 0);
        run_passes(g, "-", 1000);
        EXPECT_EQ(g.tick, 0) << room;
    }
    game_state g;
    start_in_room(g, 12);
    run_passes(g, "-", 1000);
    EXPECT_EQ(g.tick, 1000);
}

TEST(MainLoop, AStandingFigureIsDrawnOnTheFirstPassAndEvery400th)
{
    game_state g;
    start_in_room(g, 12, 200, 100);
    uint64_t figure = writes_of([] { draw_gnome1(130 + 240 * 120); });
    std::vector<uint64_t> per_pass;
    host.pixel_writes = 0;
    for (int i = 0; i < 802; ++i)
        per_pass.push_back(writes_of([&] { run_passes(g, "-", 1); }));
    for (int i = 0; i < 802; ++i)
        EXPECT_EQ(per_pass[i], i % 400 == 0 ? figure : 0u) << i;
}

TEST(MainLoop, TheKoboldBlockRunsBeforeTheListWalk)
{
    // A kobold at the head of a two-record list takes its turn on the first
    // pass, before its successor is copied over it.
    game_state g;
    start_in_room(g, 6);
    entity inert{};
    inert.kind = kind_none;
    inert.x = 10;
    g.entities = entity{};
    g.entities.kind = kind_kobold;
    g.entities.x = 100;
    g.entities.y = 100;
    g.entities.direction = dir_stand;
    g.entities.next = &inert;
    run_passes(g, "-", 1);
    EXPECT_EQ(g.tick, 1);
    EXPECT_EQ(g.entities.kind, kind_none);
    EXPECT_EQ(g.entities.x, 10);
    EXPECT_EQ(g.entities.next, nullptr);
}
