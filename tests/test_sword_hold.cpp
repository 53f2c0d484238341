// What a sword stroke that hits nothing leaves on the screen, facing by
// facing: the sword pose, covered by the walking pose during the hold, then
// cut by the facing's erase box at its end.
#include "picture_ops.h"
#include "screen_fixture.h"
#include "screen_ops.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <tuple>
#include <vector>

namespace {

constexpr int ax = 100, ay = 60;   // the hero's anchor
constexpr int anchor = ax + 240 * ay;

struct region {
    int count = 0, x0 = 99, x1 = -1, y0 = 99, y1 = -1;
    int white = 0, gold = 0;
};

// The frame positions where `a` differs from `b`.
region difference(const std::vector<uint16_t>& a, const std::vector<uint16_t>& b)
{
    region r;
    for (int o = 0; o < 240 * 160; ++o) {
        if (a[o] == b[o])
            continue;
        int x = o % 240 - ax, y = o / 240 - ay;
        ++r.count;
        r.x0 = std::min(r.x0, x);
        r.x1 = std::max(r.x1, x);
        r.y0 = std::min(r.y0, y);
        r.y1 = std::max(r.y1, y);
        r.white += a[o] == 0x7fff;
        r.gold += a[o] == 0x03ff;
    }
    return r;
}

TEST(SwordHold, WhatStaysOnTheScreen)
{
    using draw = void (*)(int);
    using box = void (*)(int, const int*);
    struct {
        const char* facing;
        draw sword, walk;
        box erase;
        region during, after;
    } cases[] = {
        {"north", draw_elf_north_sword, draw_elf_north, draw_black_sword_north,
         {105, 7, 24, 3, 27, 13, 5}, {55, 7, 20, 15, 27, 0, 0}},
        {"east", draw_elf_east_sword, draw_elf_east, draw_black_sword_east,
         {41, 15, 26, 12, 22, 13, 5}, {41, 15, 26, 12, 22, 13, 5}},
        {"south", draw_elf_south_sword, draw_elf_south, draw_black_sword_south,
         {36, 4, 21, 3, 27, 13, 5}, {20, 7, 21, 3, 27, 13, 4}},
        {"west", draw_elf_west_sword, draw_elf_west, draw_black_sword_west,
         {42, 3, 14, 12, 22, 13, 5}, {29, 10, 14, 12, 22, 0, 5}},
    };
    const int black = 0;
    for (const auto& t : cases) {
        reset_host();
        t.walk(anchor);
        std::vector<uint16_t> walk_only = screen_copy();

        reset_host();
        t.sword(anchor);
        t.walk(anchor);   // the hold passes
        region during = difference(screen_copy(), walk_only);

        t.erase(anchor, &black);
        t.walk(anchor);   // the closing pass
        region after = difference(screen_copy(), walk_only);

        for (auto [got, want, when] : {std::tuple{during, t.during, "during"}, std::tuple{after, t.after, "after"}}) {
            EXPECT_EQ(got.count, want.count) << t.facing << " " << when;
            EXPECT_EQ(got.x0, want.x0) << t.facing << " " << when;
            EXPECT_EQ(got.x1, want.x1) << t.facing << " " << when;
            EXPECT_EQ(got.y0, want.y0) << t.facing << " " << when;
            EXPECT_EQ(got.y1, want.y1) << t.facing << " " << when;
            EXPECT_EQ(got.white, want.white) << t.facing << " " << when << ": blade pixels";
            EXPECT_EQ(got.gold, want.gold) << t.facing << " " << when << ": hilt pixels";
        }
    }
}

// Facing south the box leaves the blade, the hilt's bottom row and three
// more pixels of the pose.
TEST(SwordHold, SouthLeavesBladeHiltAndThreePixels)
{
    const int black = 0;
    reset_host();
    draw_elf_south(anchor);
    std::vector<uint16_t> walk_only = screen_copy();
    reset_host();
    draw_elf_south_sword(anchor);
    draw_elf_south(anchor);
    draw_black_sword_south(anchor, &black);
    draw_elf_south(anchor);
    std::vector<std::pair<int, int>> left, want = {{20, 3}, {7, 20}, {8, 20}, {18, 20}, {19, 20}, {20, 20}, {21, 20}};
    for (int y = 21; y <= 26; ++y) {
        want.push_back({19, y});
        want.push_back({20, y});
    }
    want.push_back({19, 27});
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) {
            int o = anchor + x + 240 * y;
            if (host.framebuffer[o] != walk_only[o])
                left.push_back({x, y});
        }
    std::sort(want.begin(), want.end(), [](auto a, auto b) { return std::pair{a.second, a.first} < std::pair{b.second, b.first}; });
    EXPECT_EQ(left, want);
}

// The south sword pose does not store the 2 x 2 patch of the right eye:
// the room colour shows through it.
TEST(SwordHold, SouthSwordPoseShowsTheRoomThroughTheEye)
{
    reset_host(0x050c);
    draw_elf_south_sword(anchor);
    for (int y = 6; y <= 7; ++y)
        for (int x = 13; x <= 14; ++x)
            EXPECT_EQ(host.framebuffer[anchor + x + 240 * y], 0x050c) << x << "," << y;
    EXPECT_NE(host.framebuffer[anchor + 12 + 240 * 6], 0x050c);
}

} // namespace
