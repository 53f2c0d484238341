// The corner house's art in rooms 20 and 24: the house front of room 20 with
// its open ground and gaps, and the turned corner house of room 24 beside
// the tall house, over each room's ground colour.
#include "picture_index.h"
#include "picture_pixels.h"
#include "rooms.h"
#include "screen_fixture.h"

#include <gtest/gtest.h>

namespace {

constexpr uint16_t ground = 0x050c;

bool have(const char* name)
{
    const picture_info* info = find_picture(name);
    return info && info->present;
}

// The plain layer of `room` alone, over the room's ground colour.
void plain_over_ground(int room)
{
    reset_host(ground);
    int colour = ground;
    draw_plain_layer(room, &colour);
}

int changed_pixels()
{
    return 240 * 160 - count_colour(ground);
}

TEST(TownFrontRooms, Room20FrontKeepsTheGroundRightOfItsOutlineAndInItsGaps)
{
    ASSERT_TRUE(have("draw_house4")) << "no art";
    plain_over_ground(20);
    EXPECT_EQ(changed_pixels(), 6402);
    for (int y = 0; y < 70; ++y)
        EXPECT_EQ(screen_at(0, y), ground) << "left column, row " << y;
    for (int x = 0; x < 240; ++x)
        EXPECT_EQ(screen_at(x, 69), ground) << "row 69, column " << x;
    // The last stored column of some rows of the stepped lower-right edge.
    struct row_end { int y, last; };
    const row_end ends[] = {{0, 99}, {37, 99}, {38, 97}, {41, 95}, {44, 91}, {50, 90},
                            {57, 87}, {58, 86}, {61, 76}, {62, 77}, {66, 76}, {67, 75}, {68, 41}};
    for (const row_end& r : ends) {
        EXPECT_NE(screen_at(r.last, r.y), ground) << "row " << r.y;
        EXPECT_TRUE(area_is(r.last + 1, 239, r.y, r.y, ground)) << "right of row " << r.y;
    }
    // Gaps inside the outline, and the short piece of joint standing apart.
    const int gaps[][2] = {{48, 59}, {71, 59}, {74, 59}, {77, 60}, {78, 60}, {79, 60}, {80, 60}, {81, 60}, {43, 67}};
    for (const auto& g : gaps)
        EXPECT_EQ(screen_at(g[0], g[1]), ground) << g[0] << "," << g[1];
    for (int x = 82; x <= 84; ++x)
        EXPECT_NE(screen_at(x, 60), ground) << x;
    EXPECT_EQ(screen_at(85, 60), ground);
}

TEST(TownFrontRooms, Room20FullDrawLeavesTheFrontUncovered)
{
    ASSERT_TRUE(have("draw_house4")) << "no art";
    plain_over_ground(20);
    std::vector<uint16_t> front(host.framebuffer, host.framebuffer + 240 * 70);
    reset_host(0x0000);
    int colour = 0;
    room_full_draw(20, &colour);
    for (int y = 0; y < 70; ++y)
        for (int x = 0; x < 100; ++x)
            ASSERT_EQ(screen_at(x, y), front[x + 240 * y]) << x << "," << y;
}

TEST(TownFrontRooms, Room24TurnedHouseLiesLeftOfColumn113AndKeepsItsEnclosedGaps)
{
    ASSERT_TRUE(have("draw_house5")) << "no art";
    reset_host(ground);
    const picture_info* info = find_picture("draw_house5");
    draw_picture(*info->pic, 2400);
    EXPECT_EQ(changed_pixels(), 10712);
    EXPECT_TRUE(area_is(0, 239, 0, 28, ground));
    EXPECT_TRUE(area_is(113, 239, 0, 159, ground));
    EXPECT_EQ(count_colour(ground), 240 * 160 - 10712);
    for (int y = 112; y < 160; ++y)
        for (int x = 0; x <= 112; ++x)
            ASSERT_NE(screen_at(x, y), ground) << x << "," << y;
    for (int y : {56, 59, 82}) {
        EXPECT_EQ(screen_at(47, y), ground) << "enclosed gap on screen row " << y;
        EXPECT_NE(screen_at(46, y), ground);
        EXPECT_NE(screen_at(48, y), ground);
    }
    // The tall house drawn after it writes nothing over it.
    std::vector<uint16_t> before(host.framebuffer, host.framebuffer + 240 * 160);
    if (have("draw_house6")) {
        draw_picture(*find_picture("draw_house6")->pic, 140 - 40 * 240);
        for (int y = 0; y < 160; ++y)
            for (int x = 0; x < 140; ++x)
                ASSERT_EQ(screen_at(x, y), before[x + 240 * y]) << x << "," << y;
    }
    // The whole layer as room 24 draws it gives the same left part.
    plain_over_ground(24);
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 140; ++x)
            ASSERT_EQ(screen_at(x, y), before[x + 240 * y]) << x << "," << y;
}

}  // namespace
