// Full draws: the room colour, the fill rectangles, and the screen clear
// before a talk. The checks look at pixels no scenery picture can reach, so
// they hold whatever the pictures look like.
#include "rooms.h"
#include "screen_fixture.h"
#include "screen_ops.h"

#include <gtest/gtest.h>

TEST(FullDraw, RoomColoursAreStoredWhole)
{
    struct { int room, colour; } cases[] = {
        {1, 0x0280}, {2, 0x0666}, {3, 0x026c}, {4, 0x026c}, {5, 0x06b5}, {7, 0x06b5},
        {8, 0x050c}, {20, 0x050c}, {29, 0x050c}, {30, 0x192d}, {31, 0x0000},
    };
    for (auto c : cases) {
        reset_host();
        int colour = -1;   // every bit set: the draw replaces the whole int
        room_full_draw(c.room, &colour);
        EXPECT_EQ(colour, c.colour) << c.room;
    }
}

TEST(FullDraw, RoomEightPaintsTwoFillsBlack)
{
    reset_host(sentinel);
    int colour = 0;
    room_full_draw(8, &colour);
    EXPECT_EQ(colour, 0x050c);
    // The wall pieces stand in columns 100..119 and 150..169 (a pixel of
    // theirs may reach one column to the left); everything else is fill.
    EXPECT_TRUE(area_is(0, 98, 0, 159, 0x0000));
    EXPECT_TRUE(area_is(170, 239, 0, 159, 0x0000));
    EXPECT_TRUE(area_is(120, 148, 0, 159, 0x050c));
}

TEST(FullDraw, RoomNineFillsTheUnionOfItsRectangles)
{
    reset_host(sentinel);
    int colour = 0;
    room_full_draw(9, &colour);
    const uint16_t c = 0x050c;
    struct { int x, y; uint16_t want; } cases[] = {
        {70, 70, c},         // both rectangles
        {30, 70, c},         // the second only
        {130, 110, c},       // the first only
        {30, 125, sentinel}, // neither, and no picture there
        {230, 10, sentinel},
    };
    for (auto p : cases)
        EXPECT_EQ(host.framebuffer[p.x + 240 * p.y], p.want) << p.x << "," << p.y;
}

TEST(FullDraw, RoomThirtyOneHasNoFillAndColourBlack)
{
    reset_host(sentinel);
    int colour = 0x1234;
    room_full_draw(31, &colour);
    EXPECT_EQ(colour, 0x0000);
    // The tower is 218 wide; nothing fills the columns right of it.
    EXPECT_TRUE(area_is(218, 238, 0, 159, sentinel));

    game_state g;
    reset_host(sentinel);
    game_start(&g, 31);
    EXPECT_EQ(g.bg_colour, 0x0000);
    EXPECT_TRUE(area_is(218, 238, 0, 159, 0x0000));
}

TEST(FullDraw, WholeScreenFillsCoverEveryPixelNoPictureCovers)
{
    // Room 26's pictures stand well inside; its fill is the whole screen.
    reset_host(sentinel);
    int colour = 0;
    room_full_draw(26, &colour);
    EXPECT_EQ(count_colour(sentinel), 0);
    EXPECT_TRUE(area_is(60, 170, 100, 110, 0x050c));
}

TEST(FullDraw, TheExtraDrawPaintsVioletGrey)
{
    reset_host(sentinel);
    int colour = 0;
    draw_bg_room_dungeon1(&colour);
    EXPECT_EQ(colour, 0x4d70);
    EXPECT_EQ(count_colour(0x4d70), 240 * 160);
}

TEST(ScreenClear, ClearsThenDrawsTheRoomWithItsOwnColour)
{
    reset_host(sentinel);
    int bg_colour = 0x1234;
    clearscreen_full(8, bg_colour);
    EXPECT_EQ(bg_colour, 0x1234);
    EXPECT_TRUE(area_is(0, 98, 0, 159, 0x0000));
    EXPECT_TRUE(area_is(120, 148, 0, 159, 0x050c));   // the room's colour, not the one passed

    reset_host(sentinel);
    clearscreen_full(23, 0x1234);   // room 23 fills only columns 80..159
    EXPECT_TRUE(area_is(0, 78, 0, 159, 0x0000));
    EXPECT_TRUE(area_is(100, 158, 0, 159, 0x050c));
}

TEST(ScreenClear, RoomsOutsideTheTableLeaveABlackScreen)
{
    for (int room : {0, 32}) {
        reset_host(sentinel);
        clearscreen_full(room, 0x1234);
        EXPECT_EQ(count_colour(0x0000), 240 * 160) << room;
    }
}

TEST(ScreenClear, ATalkLeavesTheGameColour)
{
    game_state g;
    start_in_room(g, 31, 100, 70);   // at the chest
    g.bg_colour = 0x0abc;            // not room 31's colour, to see it kept
    run_passes(g, "A", 1);
    EXPECT_EQ(g.bg_colour, 0x0abc);
}

TEST(EraseBoxes, SquaresAndSwordBoxesFollowOffsetArithmetic)
{
    struct {
        void (*paint)(int, const int*);
        int x, y;
        int x0, x1, y0, y1;   // the box as painted, before any wrap
    } cases[] = {
        {draw_black, 100, 50, 100, 129, 50, 79},
        {draw_black_sword_north, 130, 110, 130, 159, 110, 124},
        {draw_black_sword_south, 130, 110, 130, 159, 120, 129},
        {draw_black_sword_west, 130, 110, 130, 139, 110, 139},
        {draw_black_sword_east, 130, 110, 140, 149, 110, 119},
    };
    const int colour = 0x0421;
    for (auto c : cases) {
        reset_host(sentinel);
        c.paint(c.x + 240 * c.y, &colour);
        int n = (c.x1 - c.x0 + 1) * (c.y1 - c.y0 + 1);
        EXPECT_EQ(count_colour(0x0421), n);
        EXPECT_EQ(host.pixel_writes, (uint64_t)n);
        EXPECT_TRUE(area_is(c.x0, c.x1, c.y0, c.y1, 0x0421)) << c.x << "," << c.y;
    }

    // Across the right edge: columns 220..239 of rows 10..39, then 0..9 of
    // rows 11..40.
    reset_host(sentinel);
    draw_black(220 + 240 * 10, &colour);
    EXPECT_TRUE(area_is(220, 239, 10, 39, 0x0421));
    EXPECT_TRUE(area_is(0, 9, 11, 40, 0x0421));
    EXPECT_EQ(count_colour(0x0421), 900);

    // Only the colour's low 16 bits are written; rows off the screen are
    // skipped, nothing wraps to the top.
    reset_host(sentinel);
    const int wide = 0x70421;
    draw_black(220 + 240 * 150, &wide);
    EXPECT_EQ(count_colour(0x0421), 30 * 10 - 10);
    EXPECT_TRUE(area_is(0, 239, 0, 140, sentinel));
}
