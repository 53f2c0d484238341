// How the furniture meets in the house rooms' plain layers: each piece shows
// as laid out, the chairs drawn after a table cover the foot cells under them,
// the chairs at the bottom of room 27 are cut at the screen's edge, and the
// open cells of every piece keep what lay beneath.
#include "picture_index.h"
#include "picture_ops.h"
#include "picture_pixels.h"
#include "rooms.h"
#include "screen_fixture.h"

#include <gtest/gtest.h>
#include <map>

namespace {

const char* const furniture[] = {"draw_table1", "draw_chair1", "draw_chair2", "draw_chairup1",
                                 "draw_fireplacebig", "draw_bar", "draw_bed1", "draw_bed2",
                                 "draw_table2", "draw_fireplace"};

bool painted(const char* name)
{
    const picture_info* info = find_picture(name);
    return info && info->present;
}

std::map<std::pair<int, int>, uint16_t> furniture_pixels(const char* name)
{
    std::map<std::pair<int, int>, uint16_t> px;
    for (const stored_pixel& p : stored_pixels(*find_picture(name)->pic))
        px[{p.x, p.y}] = p.value;
    return px;
}

// Stored pixels of `name` at (ax, ay) that are on the screen and show there.
int shown(const char* name, int ax, int ay)
{
    int n = 0;
    for (const auto& [pos, value] : furniture_pixels(name)) {
        int x = ax + pos.first, y = ay + pos.second;
        if (x >= 0 && x < 240 && y >= 0 && y < 160)
            n += screen_at(x, y) == value;
    }
    return n;
}

void plain_layer_over_sentinel(int room)
{
    reset_host(sentinel);
    int colour = 0;
    draw_plain_layer(room, &colour);
}

TEST(FurnitureRooms, EachPieceShowsAsLaidOutInItsRoom)
{
    for (const char* n : furniture)
        ASSERT_TRUE(painted(n)) << n << " has no art";
    struct placement {
        int room;
        const char* name;
        int x, y, shown;
    } const cases[] = {
        {15, "draw_fireplacebig", 125, 10, 2538},  // nothing of the layer meets it
        {15, "draw_table1", 70, 70, 799},
        {15, "draw_chair1", 125, 60, 334},
        {16, "draw_chair2", 105, 50, 334},  // the two chairs touch without sharing a pixel
        {16, "draw_chair2", 105, 80, 334},
        {25, "draw_table1", 30, 40, 791},   // 8 foot cells under the chairs
        {25, "draw_chairup1", 50, 60, 334},
        {26, "draw_table1", 100, 40, 791},
        {26, "draw_chairup1", 120, 60, 334},
        {27, "draw_table1", 30, 120, 791},
        {27, "draw_chairup1", 120, 140, 305},
        {27, "draw_bar", 40, 60, 2452},
        {17, "draw_table2", 100, 40, 851},
        {18, "draw_bed1", 50, 40, 1590},
        {22, "draw_bed1", 150, 40, 1590},
        {19, "draw_bed2", 150, 40, 932},
        {28, "draw_bed2", 40, 40, 932},
        {28, "draw_bed2", 90, 40, 932},
    };
    for (const placement& c : cases) {
        plain_layer_over_sentinel(c.room);
        EXPECT_EQ(shown(c.name, c.x, c.y), c.shown) << "room " << c.room << " " << c.name << " at (" << c.x
                                                    << "," << c.y << ")";
    }
}

TEST(FurnitureRooms, ChairsCoverTheTableFeetBehindThem)
{
    ASSERT_TRUE(painted("draw_table1") && painted("draw_chairup1")) << "no art";
    const auto chair = furniture_pixels("draw_chairup1");
    // table cell -> the chair (offset from the table's anchor) and its cell there
    struct cover {
        int tx, ty, chair_dx, cx, cy;
    } const cases[] = {
        {2, 22, 0, 2, 2}, {3, 22, 0, 3, 2}, {2, 23, 0, 2, 3}, {3, 23, 0, 3, 3},
        {4, 23, 0, 4, 3}, {3, 24, 0, 3, 4}, {22, 22, 20, 2, 2}, {22, 23, 20, 2, 3},
    };
    struct table_at {
        int room, x, y;
    } const tables[] = {{25, 30, 40}, {26, 100, 40}, {27, 30, 120}, {27, 100, 120}};
    for (const table_at& t : tables) {
        plain_layer_over_sentinel(t.room);
        for (const cover& c : cases)
            EXPECT_EQ(screen_at(t.x + c.tx, t.y + c.ty), chair.at({c.cx, c.cy}))
                << "room " << t.room << " table (" << t.x << "," << t.y << ") cell (" << c.tx << "," << c.ty << ")";
    }
}

TEST(FurnitureRooms, RightChairOfAPairCoversTheLeftChairsBackrest)
{
    ASSERT_TRUE(painted("draw_table1") && painted("draw_chairup1")) << "no art";
    const auto chair = furniture_pixels("draw_chairup1");
    struct left_at {
        int room, x, y;
    } const pairs[] = {{25, 30, 60}, {26, 100, 60}, {27, 30, 140}};
    // rows of the left chair that the right one (20 columns on) covers
    struct span {
        int y, x0, x1;
    } const covered[] = {{16, 23, 26}, {17, 22, 29}, {18, 22, 31}};
    for (const left_at& l : pairs) {
        plain_layer_over_sentinel(l.room);
        int kept = 0, total = 0;
        for (const auto& [pos, value] : chair) {
            bool under = false;
            for (const span& s : covered)
                under |= pos.second == s.y && pos.first >= s.x0 && pos.first <= s.x1;
            int x = l.x + pos.first, y = l.y + pos.second;
            if (y >= 160)
                continue;
            if (under)
                EXPECT_EQ(screen_at(x, y), chair.at({pos.first - 20, pos.second})) << "room " << l.room;
            else {
                ++total;
                kept += screen_at(x, y) == value;
            }
        }
        EXPECT_EQ(kept, total) << "room " << l.room;
        EXPECT_EQ(total, l.y == 140 ? 305 - 22 : 334 - 22) << "room " << l.room;
    }
}

TEST(FurnitureRooms, Room27WritesOnlyWhatIsOnTheScreen)
{
    for (const char* n : {"draw_table1", "draw_chairup1", "draw_bar"})
        ASSERT_TRUE(painted(n)) << n << " has no art";
    reset_host(sentinel);
    int colour = 0;
    // two tables, four chairs of which rows 20 to 23 fall below the screen, the counter
    EXPECT_EQ(writes_of([&] { draw_plain_layer(27, &colour); }), 2u * 799 + 4u * 305 + 2452);
}

TEST(FurnitureRooms, OpenCellsKeepTheScreenAndASecondDrawChangesNothing)
{
    struct piece {
        const char* name;
        void (*draw)(int);
    } const pieces[] = {
        {"draw_table1", draw_table1}, {"draw_chair1", draw_chair1}, {"draw_chair2", draw_chair2},
        {"draw_chairup1", draw_chairup1}, {"draw_fireplacebig", draw_fireplacebig}, {"draw_bar", draw_bar},
        {"draw_bed1", draw_bed1}, {"draw_bed2", draw_bed2}, {"draw_table2", draw_table2},
        {"draw_fireplace", draw_fireplace},
    };
    const int ax = 20, ay = 20;  // room for the x = -1 column of the long table
    for (const piece& p : pieces) {
        if (!painted(p.name))
            continue;
        reset_host(sentinel);
        p.draw(ax + 240 * ay);
        std::vector<uint16_t> once(host.framebuffer, host.framebuffer + 240 * 160);
        p.draw(ax + 240 * ay);
        EXPECT_TRUE(std::equal(once.begin(), once.end(), host.framebuffer)) << p.name;
        const auto px = furniture_pixels(p.name);
        int open_kept = 0, open = 0;
        for (int y = 0; y < 160; ++y)
            for (int x = 0; x < 240; ++x)
                if (!px.count({x - ax, y - ay})) {
                    ++open;
                    open_kept += screen_at(x, y) == sentinel;
                }
        EXPECT_EQ(open_kept, open) << p.name;
    }
}

TEST(FurnitureRooms, CounterFrameCellsItNeverWritesShowTheFloor)
{
    ASSERT_TRUE(painted("draw_bar")) << "no art";
    reset_host(sentinel);
    int colour = 0;
    room_full_draw(27, &colour);
    EXPECT_TRUE(area_is(122, 129, 60, 89, 0x050c));
    EXPECT_TRUE(area_is(77, 79, 60, 60, 0x050c));
    EXPECT_TRUE(area_is(117, 121, 60, 60, 0x050c));
}

}  // namespace
