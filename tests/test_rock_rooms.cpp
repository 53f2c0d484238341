// How the rock, brick and cobble pieces meet on the screen: neighbours 20
// (or 40) apart abut, a piece drawn over another at one anchor shows the
// one beneath only through its own gaps, placements that reach past the
// screen's edges, and what the rock rooms' full draws leave in the gaps.
#include "picture_ops.h"
#include "picture_pixels.h"
#include "rooms.h"
#include "screen_fixture.h"

#include <gtest/gtest.h>
#include <set>
#include <utility>

namespace {

using cells = std::set<std::pair<int, int>>;

// The screen positions that differ from the sentinel.
cells painted()
{
    cells out;
    for (int o = 0; o < 240 * 160; ++o)
        if (host.framebuffer[o] != sentinel)
            out.insert({o % 240, o / 240});
    return out;
}

// A picture's frame: -1 where transparent.
std::vector<int> frame(const picture& p)
{
    std::vector<int> f(p.width * p.height, -1);
    for (const stored_pixel& s : stored_pixels(p))
        f[s.x + p.width * s.y] = s.value;
    return f;
}

cells open_cells(const picture& p)
{
    cells out;
    std::vector<int> f = frame(p);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (f[x + p.width * y] < 0)
                out.insert({x, y});
    return out;
}

struct neighbours {
    const char* name;
    const picture* pic;
    int dx, dy;
};

TEST(RockPieces, NeighboursAbutWithoutOverlap)
{
    const neighbours cases[] = {
        {"tile2 in a row", &pic_tile2, 20, 0},        {"tile2left in a column", &pic_tile2left, 0, 20},
        {"tile2right in a column", &pic_tile2right, 0, 20}, {"tile2down in a row", &pic_tile2down, 20, 0},
        {"tile1 in a row", &pic_tile1, 20, 0},        {"tile1 in a column", &pic_tile1, 0, 20},
        {"tile3 in a row", &pic_tile3, 40, 0},        {"tile3 in a column", &pic_tile3, 0, 40},
    };
    for (const auto& c : cases) {
        reset_host(sentinel);
        draw_picture(*c.pic, offset_of(60, 40));
        cells first = painted();
        reset_host(sentinel);
        draw_picture(*c.pic, offset_of(60 + c.dx, 40 + c.dy));
        cells second = painted();
        size_t stored = stored_pixels(*c.pic).size();
        ASSERT_EQ(first.size(), stored) << c.name;
        ASSERT_EQ(second.size(), stored) << c.name;
        for (const auto& p : first)
            EXPECT_FALSE(second.count(p)) << c.name << " both write " << p.first << "," << p.second;
        // the first piece's far edge and the second's near edge touch
        int seam = c.dx ? 60 + c.dx - 1 : 40 + c.dy - 1;
        bool touch = false;
        for (const auto& p : first)
            if ((c.dx ? p.first : p.second) == seam)
                for (const auto& q : second)
                    touch = touch || (c.dx ? q.first == seam + 1 && q.second == p.second
                                           : q.second == seam + 1 && q.first == p.first);
        EXPECT_TRUE(touch) << c.name << ": a gap between the pieces";
    }
    // the cobble tile stores every cell: two of them cover 40 x 20 whole
    reset_host(sentinel);
    draw_tile1(offset_of(60, 40));
    draw_tile1(offset_of(80, 40));
    EXPECT_EQ(painted().size(), 800u);
}

struct stacked {
    const char* room;
    const picture* under;
    const picture* over;
    int x, y;
};

TEST(RockPieces, APieceOverAnotherShowsItOnlyThroughItsGaps)
{
    const stacked cases[] = {
        {"rooms 14, 29: tile2 over tile2right", &pic_tile2right, &pic_tile2, 220, 0},
        {"room 9: tile2 over tile2right", &pic_tile2right, &pic_tile2, 180, 40},
        {"room 9: tile2right over tile2left", &pic_tile2left, &pic_tile2right, 0, 0},
        {"rooms 11, 24, 29: tile2down over tile2left", &pic_tile2left, &pic_tile2down, 0, 140},
        {"room 9: tile2down over tile2right", &pic_tile2right, &pic_tile2down, 180, 140},
    };
    for (const auto& c : cases) {
        reset_host(sentinel);
        draw_picture(*c.under, offset_of(c.x, c.y));
        draw_picture(*c.over, offset_of(c.x, c.y));
        std::vector<int> under = frame(*c.under), over = frame(*c.over);
        int shows_under = 0;
        for (int y = 0; y < c.over->height; ++y)
            for (int x = 0; x < c.over->width; ++x) {
                int i = x + c.over->width * y;
                int want = over[i] >= 0 ? over[i] : under[i] >= 0 ? under[i] : sentinel;
                ASSERT_EQ(screen_at(c.x + x, c.y + y), want) << c.room << " at frame " << x << "," << y;
                shows_under += over[i] < 0 && under[i] >= 0;
            }
        EXPECT_EQ(shows_under, (int)open_cells(*c.over).size()) << c.room;
    }
    // the cells the rooms show through those gaps
    reset_host();
    draw_tile2left(0);
    draw_tile2right(0);
    EXPECT_EQ(screen_at(0, 8), 0x4210);
    draw_tile2left(offset_of(0, 140));
    draw_tile2down(offset_of(0, 140));
    EXPECT_EQ(screen_at(11, 140), 0x1ce7);
    draw_tile2right(offset_of(180, 140));
    draw_tile2down(offset_of(180, 140));
    EXPECT_EQ(screen_at(191, 140), 0x294a);
}

TEST(RockPieces, TheGnomeDoorOverTheCaveChangesOnlyTheDoor)
{
    reset_host(sentinel);
    draw_cave2(offset_of(80, 20));
    std::vector<uint16_t> cave(host.framebuffer, host.framebuffer + 240 * 160);
    draw_gnome_door(offset_of(80, 20));
    int changed = 0;
    for (int o = 0; o < 240 * 160; ++o)
        changed += host.framebuffer[o] != cave[o];
    EXPECT_EQ(changed, 1492);
    EXPECT_EQ(screen_at(123, 41), 0x0421);   // the slot keeps the cave's black
}

struct edge_case {
    const char* name;
    const picture* pic;
    int x, y;
    uint64_t writes;
};

TEST(RockPieces, PlacementsPastTheScreensEdges)
{
    const edge_case cases[] = {
        {"door2 in the south wall: rows 40-44 below the screen", &pic_door2, 85, 120, 721},
        {"door2 in room 27's north wall", &pic_door2, 133, 0, 931},
        {"tile3 with rows 30-39 below the screen", &pic_tile3, 100, 130, 0},   // counted below
        {"cave1 fitting exactly", &pic_cave1, 195, 137, 963},
        {"stairwell of rooms 10 and 11", &pic_stairs1, 70, 70, 391},
        {"tile2 ending at the right edge", &pic_tile2, 220, 0, 393},
    };
    for (const auto& c : cases) {
        reset_host(sentinel);
        uint64_t n = writes_of([&] { draw_picture(*c.pic, offset_of(c.x, c.y)); });
        uint64_t want = c.writes;
        if (c.pic == &pic_tile3) {   // count the stored cells of frame rows 0 to 29
            want = 0;
            for (const stored_pixel& s : stored_pixels(pic_tile3))
                want += s.y < 30;
        }
        EXPECT_EQ(n, want) << c.name;
        if (c.y + c.pic->height > 160)   // nothing comes back at the top
            EXPECT_TRUE(area_is(0, 239, 0, c.y - 1, sentinel)) << c.name;
    }

    // A frame that passes the right edge goes on at the left edge one row
    // lower: the small cave mouth at (200, 10) puts its columns 40-44 at
    // x 0-4 of rows 11-33.
    reset_host(sentinel);
    draw_cave1(offset_of(200, 10));
    std::vector<int> f = frame(pic_cave1);
    for (int y = 0; y < 23; ++y)
        for (int x = 40; x < 45; ++x) {
            int want = f[x + 45 * y];
            EXPECT_EQ(screen_at(x - 40, 10 + y + 1), want < 0 ? sentinel : want) << x << "," << y;
        }
    EXPECT_TRUE(area_is(0, 4, 0, 10, sentinel));
}

// What a room's full draw leaves at the pieces' gaps: the room colour where
// a fill lies beneath, black where none does.
TEST(RockRooms, GapsShowTheFillOrBlack)
{
    int colour = 0;
    cells slit = open_cells(pic_tile2);

    reset_host();
    room_full_draw(10, &colour);
    for (auto [x, y] : slit)
        EXPECT_EQ(screen_at(60 + x, 40 + y), 0x050c) << "room 10 slit " << x << "," << y;
    for (int x = 71; x <= 191; x += 20)
        EXPECT_EQ(screen_at(x, 140), 0x050c) << "room 10 down piece at " << x - 11;
    for (auto [x, y] : open_cells(pic_stairs1))
        EXPECT_EQ(screen_at(70 + x, 70 + y), 0x050c) << "room 10 stairwell " << x << "," << y;

    reset_host();
    room_full_draw(11, &colour);
    for (auto [x, y] : slit)
        EXPECT_EQ(screen_at(20 + x, y), 0x0000) << "room 11 slit " << x << "," << y;

    reset_host();
    room_full_draw(12, &colour);
    for (int x = 11; x <= 231; x += 20)
        EXPECT_EQ(screen_at(x, 140), 0x0000) << "room 12 down piece at " << x - 11;

    reset_host();
    room_full_draw(8, &colour);
    for (int y = 8; y < 160; y += 20) {
        EXPECT_EQ(screen_at(119, y), 0x0000) << "room 8 left piece row " << y;
        EXPECT_EQ(screen_at(150, y), 0x0000) << "room 8 right piece row " << y;
    }
}

TEST(RockRooms, TheGnomeDoorInRoomNine)
{
    int colour = 0;
    reset_host();
    room_full_draw(9, &colour);
    std::vector<int> door = frame(pic_gnome_door);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 80; ++x)
            if (door[x + 80 * y] < 0)
                EXPECT_EQ(screen_at(80 + x, 20 + y), 0x0000) << "door gap " << x << "," << y;
    for (int x = 121; x <= 125; ++x)
        EXPECT_EQ(screen_at(x, 41), 0x050c) << "slot " << x;
    for (int y = 42; y <= 47; ++y)
        EXPECT_EQ(screen_at(123, y), 0x050c) << "slot row " << y;
    EXPECT_TRUE(area_is(120, 139, 140, 159, 0x0000));   // no piece under the way to room 8
    EXPECT_EQ(screen_at(0, 8), 0x4210);                        // the left piece under the right one
}

} // namespace
