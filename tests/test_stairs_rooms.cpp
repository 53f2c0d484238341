// The staircases of rooms 16 to 19 and the large tables: where each lands
// at its room's anchor, which pictures cover which wholly when drawn at one
// anchor, and that redrawing a room's plain layer brings its staircase back
// over whatever was painted on it.
#include "picture_index.h"
#include "picture_pixels.h"
#include "rooms.h"
#include "screen_fixture.h"

#include <gtest/gtest.h>
#include <set>
#include <utility>

namespace {

struct placement {
    const char* name;
    int x, y;                    // the room's anchor
    int x0, x1, y0, y1;          // the screen box it writes
    int last_x0, last_x1;        // what it writes on the box's bottom row
};

class StairsTablePlacement : public ::testing::TestWithParam<placement> {};

TEST_P(StairsTablePlacement, WritesOnlyItsBoxAndItsStoredPixels)
{
    const placement& c = GetParam();
    const picture* pic = present_art(c.name);
    ASSERT_TRUE(pic) << "no art";
    reset_host(sentinel);
    draw_picture(*pic, c.x + 240 * c.y);
    int changed = 0, left = 240, right = -1, top = 160, bottom = -1, last0 = 240, last1 = -1;
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 240; ++x) {
            if (screen_at(x, y) == sentinel)
                continue;
            ++changed;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
            if (y == c.y1)
                last0 = std::min(last0, x), last1 = std::max(last1, x);
        }
    EXPECT_EQ(changed, (int)stored_pixels(*pic).size());
    EXPECT_EQ(left, c.x0);
    EXPECT_EQ(right, c.x1);
    EXPECT_EQ(top, c.y0);
    EXPECT_EQ(bottom, c.y1);
    EXPECT_EQ(last0, c.last_x0);
    EXPECT_EQ(last1, c.last_x1);
}

INSTANTIATE_TEST_SUITE_P(Rooms, StairsTablePlacement, ::testing::Values(
    placement{"draw_stairs", 150, 70, 151, 202, 71, 129, 152, 199},          // room 17
    placement{"draw_stairs2", 25, 70, 32, 83, 71, 129, 34, 81},              // room 16
    placement{"draw_stairsdown", 150, 70, 151, 202, 71, 129, 152, 199},      // room 18
    placement{"draw_stairsdown2", 25, 70, 26, 77, 71, 129, 27, 74},          // room 19
    placement{"draw_table3", 130, 50, 130, 189, 50, 109, 133, 135},          // room 16
    placement{"draw_table6", 40, 60, 40, 99, 60, 119, 40, 96}));             // room 30

struct cover {
    const char* over;
    const char* under;
    int under_left;              // pixels of `under` still showing
};

class StairsTableCover : public ::testing::TestWithParam<cover> {};

// Drawn at one anchor, `over` hides `under` but for what it leaves open.
TEST_P(StairsTableCover, OverHidesUnderButForItsGaps)
{
    const cover& c = GetParam();
    const picture* over = present_art(c.over);
    const picture* under = present_art(c.under);
    ASSERT_TRUE(over && under) << "no art";
    const int anchor = 60 + 240 * 50;
    reset_host(sentinel);
    draw_picture(*under, anchor);
    draw_picture(*over, anchor);
    std::set<std::pair<int, int>> covered;
    for (const stored_pixel& q : stored_pixels(*over))
        covered.insert({q.x, q.y});
    int showing = 0;
    for (const stored_pixel& p : stored_pixels(*under))
        showing += !covered.count({p.x, p.y});
    EXPECT_EQ(showing, c.under_left);
    for (const stored_pixel& p : stored_pixels(*over))
        ASSERT_EQ(host.framebuffer[anchor + p.x + 240 * p.y], p.value) << p.x << "," << p.y;
}

INSTANTIATE_TEST_SUITE_P(SameAnchor, StairsTableCover, ::testing::Values(
    cover{"draw_stairs", "draw_stairsdown", 0},
    cover{"draw_stairsdown", "draw_stairs", 0},
    cover{"draw_stairsdown2", "draw_stairsdown", 0},
    cover{"draw_table6", "draw_table3", 0},
    cover{"draw_table6", "draw_table5", 0},
    cover{"draw_table5", "draw_table3", 0},
    cover{"draw_table3", "draw_table5", 65},
    cover{"draw_table5", "draw_table6", 32}));

// A full draw lets the lower wall cover the staircase; the next redraw of
// the plain layer (a step or a sword hold) writes all of it again, over the
// wall and over an erase square.
TEST(StairsRooms, PlainLayerRedrawRestoresTheStaircase)
{
    struct { int room; const char* name; int x, y; } cases[] = {
        {17, "draw_stairs", 150, 70},
        {18, "draw_stairsdown", 150, 70},
        {19, "draw_stairsdown2", 25, 70},
    };
    for (const auto& c : cases) {
        const picture* pic = present_art(c.name);
        if (!pic)
            continue;
        reset_host(0x0000);
        int colour = 0;
        room_full_draw(c.room, &colour);
        paint_area(c.x + 10, c.x + 39, c.y + 10, c.y + 39, 0x050c);   // an erase square on it
        draw_plain_layer(c.room, &colour);
        for (const stored_pixel& p : stored_pixels(*pic))
            ASSERT_EQ(screen_at(c.x + p.x, c.y + p.y), p.value) << "room " << c.room << " " << p.x << "," << p.y;
    }
}

}  // namespace
