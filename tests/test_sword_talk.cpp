// The sword stroke and the talk action: what they find, what they paint,
// the sword hold after a miss, and the talk counter.
#include "picture_ops.h"
#include "rooms.h"
#include "screen_fixture.h"

#include <gtest/gtest.h>
#include <vector>

TEST(Sword, AMissHoldsFiftyTwoPassesAndIgnoresKeys)
{
    game_state g;
    start_in_room(g, 5, 60, 110);   // room 5's record at (130, 100) is out of reach
    run_passes(g, "B", 1);
    EXPECT_EQ(g.sword_active, 1);
    EXPECT_EQ(g.sword_timer, 0);
    EXPECT_EQ(g.entities.kind, kind_none);

    run_passes(g, "L", 51);
    EXPECT_EQ(g.sword_active, 1);
    EXPECT_EQ(g.sword_timer, 51);
    EXPECT_EQ(g.elf_delta, 0);
    run_passes(g, "L", 1);   // the 52nd ends the hold, still without reading keys
    EXPECT_EQ(g.sword_active, 0);
    EXPECT_EQ(g.elf_delta, 0);
    run_passes(g, "L", 1);
    EXPECT_EQ(g.elf_delta, 65535);
}

TEST(Sword, AHeldBStrikesOnceEvery53PassesWhileItMisses)
{
    game_state g;
    start_in_room(g, 5, 60, 110);
    int strokes = 0;
    for (int i = 0; i < 53 * 3; ++i) {
        int before = g.sword_active;
        run_passes(g, "B", 1);
        strokes += before == 0 && g.sword_active == 1;
    }
    EXPECT_EQ(strokes, 3);
}

TEST(Sword, AHitErasesTheRecordsSquareAndStartsNoHold)
{
    // Room 5's inert record at (130, 100) is in reach of the start anchor.
    game_state g;
    start_in_room(g, 5);
    paint_area(120, 170, 90, 109, sentinel);
    uint64_t pose = writes_of([] { draw_elf_south_sword(26530); });
    paint_area(120, 170, 90, 109, sentinel);
    host.pixel_writes = 0;
    run_passes(g, "B", 1);
    EXPECT_EQ(g.sword_active, 0);
    EXPECT_EQ(g.entities.kind, kind_none);
    EXPECT_EQ(host.pixel_writes, pose + 900);
    // The square is painted after the sword pose, so all of it shows.
    EXPECT_TRUE(area_is(130, 159, 100, 129, 0x06b5));
    EXPECT_TRUE(area_is(120, 170, 90, 99, sentinel));
    EXPECT_TRUE(area_is(120, 129, 100, 109, sentinel));
    EXPECT_TRUE(area_is(160, 170, 100, 109, sentinel));

    // The record is still found: the next stroke hits again.
    run_passes(g, "B", 1);
    EXPECT_EQ(g.sword_active, 0);
}

TEST(Sword, TheFacingPicksTheWindow)
{
    // The record (130, 100), 20 x 20; the hero at row y - 20 is in the north,
    // east and south windows but not in the west one.
    struct { int facing; int active; } cases[] = {
        {dir_north, 0}, {dir_east, 0}, {dir_south, 0}, {dir_west, 1},
    };
    for (auto c : cases) {
        game_state g;
        start_in_room(g, 6, 130, 80);
        g.elf_direction = c.facing;
        run_passes(g, "B", 1);
        EXPECT_EQ(g.sword_active, c.active) << c.facing;
    }
}

TEST(Sword, AHitRemovesACreatureUntilTheRoomIsLoadedAgain)
{
    game_state g;
    start_in_room(g, 12, 130, 100);
    run_passes(g, "B", 1);
    EXPECT_EQ(g.entities.kind, kind_none);
    run_passes(g, "-", 1000);
    EXPECT_EQ(g.tick, 1) << "an inert record takes no more turns";
}

TEST(Talk, TheCounterCyclesThroughTheLimit)
{
    struct { int room, x, y; std::vector<int> counters; } cases[] = {
        {27, 60, 30, {1, 2, 0, 1}},   // the bartender: limit 3
        {12, 130, 100, {1, 0, 1, 0}}, // the red gnome: limit 2
        {18, 80, 80, {0, 0, 0}},      // the green gnome: limit 1
        {31, 100, 70, {0, 0}},        // the chest: counter 1, limit 0
        {27, 200, 150, {1, 2, 0}},    // nobody in reach: the counter still advances
    };
    for (auto& c : cases) {
        game_state g;
        start_in_room(g, c.room, c.x, c.y);
        for (size_t i = 0; i < c.counters.size(); ++i) {
            run_passes(g, "A", 1);
            EXPECT_EQ(g.entities.talk_counter, c.counters[i]) << c.room << " talk " << i;
        }
    }
}

TEST(Talk, APartnerClearsTheScreenAndRedrawsTheRoom)
{
    game_state g;
    start_in_room(g, 27, 60, 30);
    paint_area(0, 239, 0, 159, sentinel);
    host.pixel_writes = 0;
    run_passes(g, "A", 1);
    EXPECT_EQ(count_colour(sentinel), 0);
    EXPECT_GE(host.pixel_writes, 2u * 240 * 160);   // the clear and the whole-screen fill
    EXPECT_EQ(g.entities.kind, kind_bartendergnome);

    // Nobody in reach: nothing is drawn at all.
    place_hero(g, 200, 150);
    host.pixel_writes = host.stray_writes = 0;
    run_passes(g, "A", 1);
    EXPECT_EQ(host.pixel_writes + host.stray_writes, 0u);
}

TEST(Talk, TheBagIsTakenForGood)
{
    game_state g;
    start_in_room(g, 17, 50, 80);
    ASSERT_EQ(g.entities.kind, kind_bag);
    run_passes(g, "A", 1);
    EXPECT_EQ(g.entities.kind, kind_none);
    EXPECT_EQ(g.erased_entities.kind, kind_bag);
    EXPECT_EQ(access_erasedentity(kind_bag, &g.erased_entities), 1);
    EXPECT_EQ(access_erasedentity(kind_chest1, &g.erased_entities), 0);
    EXPECT_EQ(g.entities.talk_counter, 0);

    // Leave and come back: room 17 now places it as kind_none.
    place_hero(g, 40, 60);   // room 17's rule to room 15
    run_passes(g, "D", 1);
    ASSERT_EQ(g.room, 15);
    place_hero(g, 181, 60);  // room 15's rule to room 17
    run_passes(g, "U", 1);
    ASSERT_EQ(g.room, 17);
    EXPECT_EQ(g.entities.kind, kind_none);
    EXPECT_EQ(g.entities.x, 50);
    EXPECT_EQ(g.entities.talk_limit, 1);
}

TEST(Talk, AnInertPartnerStillGetsTheRoomRedrawn)
{
    game_state g;
    start_in_room(g, 5);   // the inert record at (130, 100)
    paint_area(0, 239, 0, 159, sentinel);
    run_passes(g, "A", 1);
    EXPECT_EQ(count_colour(sentinel), 0);
    EXPECT_EQ(g.entities.kind, kind_none);
}
