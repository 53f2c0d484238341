// The tall gabled house of room 24: drawn with its top 40 rows above the
// screen, what lands where, and the open doorway that shows the room's
// ground colour where the exit into the house lies.
#include "picture_index.h"
#include "picture_pixels.h"
#include "rooms.h"
#include "screen_fixture.h"

#include <gtest/gtest.h>
#include <map>

namespace {

const picture_info* house6()
{
    const picture_info* info = find_picture("draw_house6");
    return info && info->present ? info : nullptr;
}

constexpr int room24_anchor = 140 - 40 * 240;   // (140, -40)

TEST(House6Rooms, TopRowsAboveTheScreenAreDroppedAndTheRestLandsInPlace)
{
    const picture_info* info = house6();
    ASSERT_TRUE(info) << "no art";
    std::map<int, uint16_t> want;   // screen offset -> colour
    int above = 0;
    for (const stored_pixel& p : stored_pixels(*info->pic)) {
        if (p.y < 40)
            ++above;
        else
            want[140 + p.x + 240 * (p.y - 40)] = p.value;
    }
    EXPECT_EQ(above, 2706);
    EXPECT_EQ(want.size(), 8010u);
    reset_host(sentinel);
    draw_picture(*info->pic, room24_anchor);
    int changed = 0;
    for (int o = 0; o < 240 * 160; ++o) {
        auto it = want.find(o);
        uint16_t expect = it == want.end() ? (uint16_t)sentinel : it->second;
        ASSERT_EQ(host.framebuffer[o], expect) << "at " << o % 240 << "," << o / 240;
        if (host.framebuffer[o] != sentinel) {
            ++changed;
            EXPECT_TRUE(o % 240 >= 140 && o % 240 <= 233 && o / 240 <= 106) << o % 240 << "," << o / 240;
        }
    }
    EXPECT_EQ(changed, 8010);
}

TEST(House6Rooms, DoorwayShowsTheGroundOfRoom24)
{
    ASSERT_TRUE(house6()) << "no art";
    reset_host(0x0000);
    int colour = 0;
    room_full_draw(24, &colour);
    ASSERT_EQ(colour, 0x050c);
    // Screen rows of the opening and the columns where the ground shows.
    struct row_case { int y, x0, x1; };
    const row_case open[] = {
        {80, 184, 190}, {81, 183, 191}, {82, 180, 193},
        {83, 180, 194}, {88, 180, 194}, {89, 179, 194}, {90, 179, 194},
        {91, 180, 194}, {94, 180, 194},
    };
    for (const row_case& r : open) {
        for (int x = r.x0; x <= r.x1; ++x)
            EXPECT_EQ(screen_at(x, r.y), 0x050c) << x << "," << r.y;
        EXPECT_NE(screen_at(r.x0 - 1, r.y), 0x050c) << "left of the opening on row " << r.y;
        EXPECT_NE(screen_at(r.x1 + 1, r.y), 0x050c) << "right of the opening on row " << r.y;
    }
    // The bottom row of the opening holds one stone, on the threshold.
    for (int x = 180; x <= 194; ++x)
        EXPECT_EQ(screen_at(x, 95), x == 183 ? 0x0421 : 0x050c) << x;
    // Above the arch and on the threshold the house is solid.
    for (int x = 180; x <= 194; ++x) {
        EXPECT_NE(screen_at(x, 79), 0x050c) << x;
        EXPECT_NE(screen_at(x, 96), 0x050c) << x;
    }
}

}  // namespace
