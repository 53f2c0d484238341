// The timber house of room 12 and the rooms around its doorways: what the
// house writes, what a full draw of room 12 hides under its top row of
// tiles and what the next redraw brings back, where the hero may walk in
// front of the houses of rooms 12 and 14, and the side view of the house in
// room 14: its rows below the screen, the rock tiles over its right part at
// entry and the house over them from the first step on.
#include "game_state.h"
#include "picture_index.h"
#include "picture_pixels.h"
#include "rooms.h"
#include "screen_fixture.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace {

constexpr int house_x = 20, house_y = 0;   // room 12's anchor of the house

TEST(House2Rooms, WritesItsStoredPixelsAndNothingElse)
{
    const picture* house = present_art("draw_house2");
    ASSERT_TRUE(house) << "no art";
    reset_host(sentinel);
    draw_picture(*house, house_x + 240 * house_y);
    std::vector<uint16_t> once(host.framebuffer, host.framebuffer + 240 * 160);
    int changed = 0;
    for (int o = 0; o < 240 * 160; ++o)
        if (host.framebuffer[o] != sentinel) {
            ++changed;
            EXPECT_TRUE(o % 240 >= 20 && o % 240 <= 165 && o / 240 >= 2 && o / 240 <= 91) << o % 240 << "," << o / 240;
        }
    EXPECT_EQ(changed, 10833);
    for (const stored_pixel& p : stored_pixels(*house))
        ASSERT_EQ(screen_at(house_x + p.x, house_y + p.y), p.value) << p.x << "," << p.y;
    // the hole in the shadow line under the cross beam
    EXPECT_EQ(screen_at(87, 42), sentinel);
    EXPECT_EQ(screen_at(88, 42), sentinel);
    // a second drawing leaves the screen as one drawing does
    draw_picture(*house, house_x + 240 * house_y);
    EXPECT_TRUE(std::equal(once.begin(), once.end(), host.framebuffer));
}

// Entry to room 12 draws the tiles over the house's top rows; the first
// step redraws the house alone, so all of those rows show again, and the
// house's gaps below row 20 show the floor colour, never black.
TEST(House2Rooms, TopRowsUnderTheTilesAtEntryAndBackAfterTheFirstStep)
{
    const picture* house = present_art("draw_house2");
    const picture* tile = present_art("draw_tile2");
    ASSERT_TRUE(house && tile) << "no art";
    std::map<std::pair<int, int>, uint16_t> tile_stores;
    for (const stored_pixel& p : stored_pixels(*tile))
        tile_stores[{p.x, p.y}] = p.value;

    game_state g;
    start_in_room(g, 12, 90, 100);
    ASSERT_EQ(g.room, 12);
    int top = 0, hidden = 0;
    for (const stored_pixel& p : stored_pixels(*house)) {
        if (p.y > 19)
            continue;
        ++top;
        int sx = house_x + p.x, sy = house_y + p.y;
        auto under = tile_stores.find({(sx - 20) % 20, sy});
        if (under != tile_stores.end()) {
            ++hidden;
            EXPECT_EQ(screen_at(sx, sy), under->second) << sx << "," << sy;
        } else {
            EXPECT_EQ(screen_at(sx, sy), p.value) << sx << "," << sy;
        }
    }
    EXPECT_EQ(top, 2555);
    EXPECT_GT(hidden, 0);

    run_passes(g, "L", 1);
    ASSERT_EQ(g.room, 12);
    int hero_x = 89, hero_y = 100;   // the hero's picture lies right and below its anchor
    for (const stored_pixel& p : stored_pixels(*house)) {
        int sx = house_x + p.x, sy = house_y + p.y;
        if (sx >= hero_x && sx < hero_x + 30 && sy >= hero_y && sy < hero_y + 30)
            continue;
        ASSERT_EQ(screen_at(sx, sy), p.value) << sx << "," << sy;
    }
    std::set<std::pair<int, int>> stored;
    for (const stored_pixel& p : stored_pixels(*house))
        stored.insert({p.x, p.y});
    for (int y = 20; y <= 93; ++y)
        for (int x = 0; x < 150; ++x)
            if (!stored.count({x, y}))
                ASSERT_EQ(screen_at(house_x + x, house_y + y), 0x050c) << x << "," << y;
}

// Walking up in front of the houses: the obstacles beside room 12's door
// keep the hero out of the house's left and right parts, the lane of
// anchor columns 70..110 leads to room 13, and room 14's doorway on the
// left of its side view lets the hero through only between rows 81 and
// 119, the wall beyond refusing column 171.
TEST(House2Rooms, WalksInFrontOfTheDoorways)
{
    struct walk {
        int room, x, y;
        const char* keys;
        int passes;
        int room_after, x_after, y_after;   // x_after, y_after checked in the same room only
    };
    const walk walks[] = {
        {12, 90, 100, "U", 40, 13, 0, 0},     // the middle of the lane
        {12, 70, 100, "U", 40, 13, 0, 0},     // its left edge
        {12, 110, 100, "U", 40, 13, 0, 0},    // its right edge
        {12, 69, 100, "U", 40, 12, 69, 94},   // the left part of the house
        {12, 111, 100, "U", 40, 12, 111, 94}, // the right part
        {12, 90, 80, "L", 40, 12, 70, 80},    // the lane's left side
        {12, 90, 80, "R", 40, 12, 110, 80},   // and its right side
        {14, 140, 81, "R", 20, 16, 0, 0},     // the doorway's top row
        {14, 140, 119, "R", 20, 16, 0, 0},    // and its bottom row
        {14, 140, 80, "R", 40, 14, 170, 80},  // above the doorway
        {14, 140, 120, "R", 40, 14, 170, 120}, // below it
    };
    for (const walk& w : walks) {
        game_state g;
        start_in_room(g, w.room, w.x, w.y);
        run_passes(g, w.keys, w.passes);
        ASSERT_EQ(g.room, w.room_after) << "from room " << w.room << " at " << w.x << "," << w.y << " " << w.keys;
        if (g.room == w.room) {
            int anchor = (uint16_t)(g.elf_base + g.elf_delta);
            EXPECT_EQ(anchor % 240, w.x_after) << w.x << "," << w.y << " " << w.keys;
            EXPECT_EQ(anchor / 240, w.y_after) << w.x << "," << w.y << " " << w.keys;
        }
    }
}

constexpr int east_x = 146, east_y = 30;   // room 14's anchor of the side view

// Drawn at room 14's anchor, the side view's frame rows 130 to 145 lie below
// the screen: their 728 stored pixels never land, everything above does,
// and nothing is written outside the frame.
TEST(House2Rooms, SideViewRowsBelowTheScreenAreNeverDrawn)
{
    const picture* east = present_art("draw_house2_east");
    ASSERT_TRUE(east) << "no art";
    std::vector<int> per_row(150, 0);
    for (const stored_pixel& p : stored_pixels(*east))
        ++per_row[p.y];
    const int below[] = {52, 51, 51, 51, 50, 48, 48, 47, 47, 46, 45, 42, 42, 42, 42, 24};
    for (int y = 130; y <= 145; ++y)
        EXPECT_EQ(per_row[y], below[y - 130]) << "row " << y;
    for (int y = 146; y < 150; ++y)
        EXPECT_EQ(per_row[y], 0) << "row " << y;

    reset_host(sentinel);
    draw_picture(*east, east_x + 240 * east_y);
    int changed = 0;
    for (int o = 0; o < 240 * 160; ++o)
        if (host.framebuffer[o] != sentinel) {
            ++changed;
            EXPECT_TRUE(o % 240 >= east_x && o % 240 <= east_x + 92 && o / 240 >= east_y) << o % 240 << "," << o / 240;
        }
    EXPECT_EQ(changed, 11058 - 728);
    for (const stored_pixel& p : stored_pixels(*east))
        if (east_y + p.y < 160)
            ASSERT_EQ(screen_at(east_x + p.x, east_y + p.y), p.value) << p.x << "," << p.y;
    EXPECT_EQ(screen_at(239, 100), sentinel);   // frame column 93 stores nothing
}

// At entry the column of rock tiles at x = 220 hides the side view's pixels
// in screen columns 220 to 239; draw_house3, drawn after the house, covers
// none of it. The first step redraws the plain layer alone: the house then
// lies over the tiles, which show only through its transparent positions.
//
// The tile's frame is its columns 0 to 19 (its one open cell is (0, 8)), so
// nothing of it lands on screen column 219, over the house's column 73: that
// column stays the house's at entry. Counted so, 2409 house pixels hide under
// the tiles and 185 tile pixels show through afterwards; a tile reaching one
// column further left would make these 2491 and 103.
TEST(House2Rooms, SideViewUnderTheTileColumnAtEntryAndOverItAfterTheFirstStep)
{
    const picture* east = present_art("draw_house2_east");
    const picture* tile = present_art("draw_tile2right");
    ASSERT_TRUE(east && tile) << "no art";
    std::map<std::pair<int, int>, uint16_t> tiles;   // screen position -> tile colour
    for (int k = 0; k < 8; ++k)
        for (const stored_pixel& p : stored_pixels(*tile))
            tiles[{220 + p.x, 20 * k + p.y}] = p.value;
    std::map<std::pair<int, int>, uint16_t> house;   // screen position -> house colour, on screen only
    for (const stored_pixel& p : stored_pixels(*east))
        if (east_y + p.y < 160)
            house[{east_x + p.x, east_y + p.y}] = p.value;

    game_state g;
    start_in_room(g, 14, 100, 120);   // the hero stands well left of the house
    ASSERT_EQ(g.room, 14);
    int hidden = 0;
    for (const auto& [pos, colour] : house) {
        auto under = tiles.find(pos);
        if (under != tiles.end()) {
            ++hidden;
            ASSERT_EQ(screen_at(pos.first, pos.second), under->second) << pos.first << "," << pos.second;
        } else {
            ASSERT_EQ(screen_at(pos.first, pos.second), colour) << pos.first << "," << pos.second;
        }
    }
    // the house's transparent positions left of the tiles show the room colour
    EXPECT_EQ(screen_at(east_x + 0, east_y + 60), 0x050c);
    EXPECT_EQ(screen_at(east_x + 15, east_y + 97), 0x050c);

    run_passes(g, "L", 1);
    ASSERT_EQ(g.room, 14);
    int shown = 0;
    for (const auto& [pos, colour] : tiles) {
        if (pos.second < east_y)
            continue;
        auto over = house.find(pos);
        if (over == house.end()) {
            ++shown;
            ASSERT_EQ(screen_at(pos.first, pos.second), colour) << pos.first << "," << pos.second;
        }
    }
    for (const auto& [pos, colour] : house)
        ASSERT_EQ(screen_at(pos.first, pos.second), colour) << pos.first << "," << pos.second;
    EXPECT_FALSE(std::any_of(tiles.begin(), tiles.end(), [](const auto& t) { return t.first.first < 220; }));
    EXPECT_EQ(hidden, 2409);
    EXPECT_EQ(shown, 185);
}

}  // namespace
