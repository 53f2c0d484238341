// The sword and talk hit windows, and the obstacle test that refuses moves.
#include "screen_fixture.h"
#include "screen_ops.h"

#include <gtest/gtest.h>

namespace {

entity box(int x, int y, int w, int h, const entity* next = nullptr)
{
    entity e{};
    e.x = x, e.y = y, e.width = w, e.height = h;
    e.kind = -15;   // an inert kind is found like any other
    e.next = next;
    return e;
}

obstacle rect(int x, int y, int w, int h, const obstacle* next = nullptr)
{
    return obstacle{x, y, w, h, 0, next};
}

} // namespace

TEST(HitTests, WindowsAreWidenedByTheMarginAndInclusive)
{
    // The box (100, 50), 20 x 10: north, east and south look at columns
    // 80..140 and rows 30..80; west at columns 80..140 and rows 50..60.
    const entity e = box(100, 50, 20, 10);
    struct { int x, y; bool nes, west; } cases[] = {
        {80, 50, true, true},   {79, 50, false, false},   // 20 left, 21 left
        {140, 50, true, true},  {141, 50, false, false},  // right margin
        {100, 30, true, false}, {100, 29, false, false},  // row y - 20
        {100, 80, true, false}, {100, 81, false, false},  // row y + height + 20
        {100, 60, true, true},  {100, 61, true, false},   // west ends at y + height
        {100, 49, true, false}, {80, 80, true, false},    // west starts at y; a corner
        {140, 30, true, false}, {110, 55, true, true},
    };
    for (auto c : cases) {
        const entity* want = c.nes ? &e : nullptr;
        EXPECT_EQ(collision_north_sword(offset_of(c.x, c.y), &e), want) << c.x << "," << c.y;
        EXPECT_EQ(collision_east_sword(offset_of(c.x, c.y), &e), want) << c.x << "," << c.y;
        EXPECT_EQ(collision_south_sword(offset_of(c.x, c.y), &e), want) << c.x << "," << c.y;
        EXPECT_EQ(collision_west_sword(offset_of(c.x, c.y), &e), c.west ? &e : nullptr) << c.x << "," << c.y;
    }
}

TEST(HitTests, FirstRecordOfTheListWins)
{
    const entity second = box(30, 30, 20, 20);
    const entity first = box(100, 100, 20, 20, &second);
    EXPECT_EQ(collision_north_sword(offset_of(35, 35), &first), &second);   // only the second holds it
    EXPECT_EQ(collision_west_sword(offset_of(35, 35), &first), &second);
    const entity overlapping = box(90, 90, 20, 20, &first);
    EXPECT_EQ(collision_south_sword(offset_of(100, 100), &overlapping), &overlapping);
    EXPECT_EQ(collision_east_sword(offset_of(200, 10), &first), nullptr);
    EXPECT_EQ(collision_north_sword(offset_of(100, 100), nullptr), nullptr);
}

TEST(Collision, OnlyPointsStrictlyInsideBlock)
{
    const obstacle r = rect(10, 20, 30, 40);   // holds columns 11..39, rows 21..59
    struct { int x, y, inside; } cases[] = {
        {10, 20, 0}, {11, 21, 1},   // the corner, and one step in
        {39, 59, 1}, {40, 60, 0},   // the far corner
        {10, 30, 0}, {25, 20, 0},   // left and top edges
        {40, 30, 0}, {25, 60, 0},   // right and bottom edges
        {25, 30, 1}, {39, 21, 1}, {11, 59, 1},
        {9, 30, 0}, {25, 61, 0},
    };
    for (auto c : cases)
        EXPECT_EQ(collision(offset_of(c.x, c.y), &r), c.inside) << c.x << "," << c.y;
}

TEST(Collision, DegenerateRectanglesAndListsHoldNothing)
{
    const obstacle empty = rect(0, 0, 0, 0);
    const obstacle one_wide = rect(50, 50, 1, 10);
    const obstacle two_by_two = rect(50, 50, 2, 2);
    for (int o : {0, 1, 241, offset_of(0, 1), offset_of(1, 0), offset_of(239, 159)})
        EXPECT_EQ(collision(o, &empty), 0) << o;
    for (int y = 49; y <= 61; ++y)
        for (int x = 49; x <= 52; ++x) {
            EXPECT_EQ(collision(offset_of(x, y), &one_wide), 0) << x << "," << y;
            EXPECT_EQ(collision(offset_of(x, y), &two_by_two), x == 51 && y == 51) << x << "," << y;
        }
    EXPECT_EQ(collision(offset_of(51, 51), nullptr), 0);
}

TEST(Collision, WalksTheWholeList)
{
    // Room 12's list opens with two empty rectangles; a later one blocks.
    const obstacle last = rect(110, 0, 50, 94);
    const obstacle mid = rect(0, 0, 240, 20, &last);
    const obstacle head = rect(0, 0, 0, 0, &mid);
    EXPECT_EQ(collision(offset_of(120, 50), &head), 1);
    EXPECT_EQ(collision(offset_of(5, 10), &head), 1);
    EXPECT_EQ(collision(offset_of(90, 50), &head), 0);
}

TEST(Collision, RectanglesBeyondTheScreenEdges)
{
    const obstacle off_left = rect(-20, -20, 50, 60);   // room 1's fourth
    const obstacle too_wide = rect(0, 0, 250, 20);      // room 29's third
    EXPECT_EQ(collision(offset_of(0, 0), &off_left), 1);
    EXPECT_EQ(collision(offset_of(29, 39), &off_left), 1);
    EXPECT_EQ(collision(offset_of(30, 10), &off_left), 0);
    EXPECT_EQ(collision(-1, &off_left), 1);   // column -1 of row 0: truncating division
    EXPECT_EQ(collision(offset_of(239, 1), &too_wide), 1);
    EXPECT_EQ(collision(offset_of(239, 19), &too_wide), 1);
    EXPECT_EQ(collision(offset_of(0, 10), &too_wide), 0);
    EXPECT_EQ(collision(offset_of(120, 20), &too_wide), 0);
}
