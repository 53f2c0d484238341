// The small house front and the fairy statue: pictures no room places. Each
// is drawn at the anchors that matter (the screen's corners, the largest
// anchors that keep it whole, one past them, and one whose frame crosses the
// right edge and so continues one row lower) over a sentinel screen, and the
// whole screen is compared with where the picture model puts the pixels
// its PNG stores.
#include "assets.h"
#include "picture_index.h"
#include "picture_pixels.h"
#include "screen_fixture.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <map>
#include <vector>

namespace {

const picture_info* present(const char* name)
{
    const picture_info* info = find_picture(name);
    return info && info->present ? info : nullptr;
}

picture_entry entry_of(const char* name)
{
    for (const picture_entry& e : load_manifests(ELFSHORE_SOURCE_DIR "/assets"))
        if (e.name == name)
            return e;
    ADD_FAILURE() << "no manifest entry " << name;
    return {};
}

// The screen the picture model promises: each stored pixel of the PNG at
// anchor + x + 240 * y, when that offset lies on the screen.
std::map<int, uint16_t> expected_screen(const picture_pixels& png, int anchor)
{
    std::map<int, uint16_t> want;
    for (int y = png.min_y; y <= png.max_y; ++y)
        for (int x = png.min_x; x <= png.max_x; ++x) {
            int v = png.at(x, y);
            long o = (long)anchor + x + 240L * y;
            if (v >= 0 && o >= 0 && o < 240 * 160)
                want[(int)o] = (uint16_t)v;
        }
    return want;
}

TEST(House1Statue, BuiltPicturesHoldExactlyTheirPngs)
{
    for (const char* name : {"draw_house1", "draw_fairystatue"}) {
        const picture_info* info = present(name);
        ASSERT_TRUE(info) << "no art";
        picture_pixels png = load_pixels(entry_of(name));
        std::vector<stored_pixel> pixels = stored_pixels(*info->pic);
        int stored = 0;
        for (int v : png.value)
            stored += v >= 0;
        ASSERT_EQ((int)pixels.size(), stored) << name;
        int last = -1;
        for (const stored_pixel& p : pixels) {
            EXPECT_EQ(png.at(p.x, p.y), p.value) << name << " at " << p.x << "," << p.y;
            int walk = p.x + 240 * p.y;   // drawing order: strictly rising offsets
            EXPECT_GT(walk, last) << name << " at " << p.x << "," << p.y;
            last = walk;
        }
    }
}

TEST(House1Statue, DrawsLandWhereThePictureModelPutsThem)
{
    struct Case {
        const char* name;
        int x, y;          // anchor
        int writes;        // pixels that land on the screen
        int first, last;   // lowest and highest screen offset changed
    };
    const Case cases[] = {
        // the house front stores all 7,000 pixels of its frame
        {"draw_house1", 0, 0, 7000, 0, 99 + 240 * 69},
        {"draw_house1", 140, 90, 7000, 21740, 38399},
        // crossing the right edge: columns 40..99 go on one row lower
        {"draw_house1", 200, 20, 7000, 200 + 240 * 20, 59 + 240 * 90},
        // one row lower still, the bottom row falls off the screen
        {"draw_house1", 140, 91, 6900, 140 + 240 * 91, 239 + 240 * 159},
        {"draw_fairystatue", 0, 0, 3310, 971, 16147},
        // the largest anchor that keeps every stored pixel on the screen
        {"draw_fairystatue", 172, 92, 3310, 183 + 240 * 96, 38399},
        // one column further, (67,67) lands at offset 38400 and is dropped;
        // (67,66) goes on at (0,159)
        {"draw_fairystatue", 173, 92, 3309, 184 + 240 * 96, 38399},
        // one row further, the bottom rim row (66 pixels) is dropped
        {"draw_fairystatue", 172, 93, 3244, 183 + 240 * 97, 38399},
        // crossing the right edge: the rims and the right wing go on one row lower
        {"draw_fairystatue", 200, 50, 3310, 211 + 240 * 54, 27 + 240 * 118},
    };
    for (const Case& c : cases) {
        const picture_info* info = present(c.name);
        ASSERT_TRUE(info) << "no art";
        const int anchor = c.x + 240 * c.y;
        std::map<int, uint16_t> want = expected_screen(load_pixels(entry_of(c.name)), anchor);
        ASSERT_EQ((int)want.size(), c.writes) << c.name << " at " << c.x << "," << c.y;
        reset_host(sentinel);
        EXPECT_EQ(writes_of([&] { draw_picture(*info->pic, anchor); }), (uint64_t)c.writes)
            << c.name << " at " << c.x << "," << c.y;
        EXPECT_EQ(host.stray_writes, (uint64_t)(info->stored - c.writes)) << c.name << " at " << c.x << "," << c.y;
        int first = -1, last = -1, bad = 0;
        for (int o = 0; o < 240 * 160; ++o) {
            auto it = want.find(o);
            uint16_t expect = it == want.end() ? (uint16_t)sentinel : it->second;
            if (host.framebuffer[o] != expect && bad++ < 3)
                ADD_FAILURE() << c.name << " at " << c.x << "," << c.y << ": screen " << o % 240 << ","
                              << o / 240 << " holds " << std::hex << host.framebuffer[o] << ", want " << expect;
            if (host.framebuffer[o] != sentinel) {
                if (first < 0)
                    first = o;
                last = o;
            }
        }
        EXPECT_EQ(bad, 0) << c.name << " at " << c.x << "," << c.y;
        EXPECT_EQ(first, c.first) << c.name << " at " << c.x << "," << c.y;
        EXPECT_EQ(last, c.last) << c.name << " at " << c.x << "," << c.y;
    }
}

TEST(House1Statue, CrossingTheRightEdgeContinuesOneRowLower)
{
    const picture_info* house = present("draw_house1");
    const picture_info* statue = present("draw_fairystatue");
    ASSERT_TRUE(house && statue) << "no art";
    struct { const picture* pic; int anchor, x, y; uint16_t want; } cases[] = {
        // house at (200,20): frame (40,0) is the first column past the edge
        {house->pic, 200 + 240 * 20, 200, 20, 0x14ac},   // frame (0,0)
        {house->pic, 200 + 240 * 20, 239, 20, 0x108d},   // frame (39,0)
        {house->pic, 200 + 240 * 20, 0, 21, 0x14ac},     // frame (40,0)
        {house->pic, 200 + 240 * 20, 2, 21, 0x108d},     // frame (42,0)
        {house->pic, 200 + 240 * 20, 239, 89, 0x08a7},   // frame (39,69), the door's foot
        {house->pic, 200 + 240 * 20, 59, 90, 0x19f8},    // frame (99,69)
        {house->pic, 200 + 240 * 20, 60, 90, sentinel},
        {house->pic, 200 + 240 * 20, 0, 20, sentinel},
        // statue at (200,50): the right wing's tip (55..58,4) lands at 15..18 of row 55
        {statue->pic, 200 + 240 * 50, 15, 55, 0x0421},
        {statue->pic, 200 + 240 * 50, 16, 55, 0x4e49},
        {statue->pic, 200 + 240 * 50, 17, 55, 0x4e49},
        {statue->pic, 200 + 240 * 50, 18, 55, 0x0421},
        {statue->pic, 200 + 240 * 50, 15, 54, sentinel},
        {statue->pic, 200 + 240 * 50, 202, 117, 0x0421},  // frame (2,67), left of the edge
        {statue->pic, 200 + 240 * 50, 27, 118, 0x0421},   // frame (67,67)
    };
    for (const auto& c : cases) {
        reset_host(sentinel);
        draw_picture(*c.pic, c.anchor);
        EXPECT_EQ(screen_at(c.x, c.y), c.want) << c.x << "," << c.y << " with anchor " << c.anchor;
    }
}

TEST(House1Statue, StatedPixelsOnTheScreen)
{
    const picture_info* house = present("draw_house1");
    const picture_info* statue = present("draw_fairystatue");
    ASSERT_TRUE(house && statue) << "no art";
    reset_host(sentinel);
    draw_picture(*house->pic, 140 + 240 * 90);
    struct { int x, y; uint16_t want; } house_cells[] = {
        {0, 0, 0x14ac}, {1, 0, 0x108d}, {47, 12, 0x1e5d}, {93, 63, 0x1400}, {31, 64, 0x32df},
        {48, 32, 0x19f9}, {48, 33, 0x08a7}, {0, 69, 0x19f8}, {99, 69, 0x19f8}, {42, 69, 0x0421},
    };
    for (auto c : house_cells)
        EXPECT_EQ(screen_at(140 + c.x, 90 + c.y), c.want) << "house frame " << c.x << "," << c.y;

    reset_host(sentinel);
    draw_picture(*statue->pic, 0);
    struct { int x, y; uint16_t want; } statue_cells[] = {
        {11, 4, 0x0421}, {56, 4, 0x4e49}, {57, 4, 0x4e49}, {27, 9, 0x0421}, {41, 9, 0x0421},
        {26, 45, 0x35ad}, {43, 45, 0x35ad}, {67, 67, 0x0421}, {8, 63, 0x18a4}, {61, 63, 0x18a4},
        // transparent: between the antennae, in the opening under the body,
        // between the water and the right rim, and outside the stored extent
        {34, 8, sentinel}, {34, 46, sentinel}, {61, 33, sentinel}, {62, 33, sentinel},
        {10, 4, sentinel}, {68, 67, sentinel}, {1, 40, sentinel}, {34, 3, sentinel}, {34, 68, sentinel},
    };
    for (auto c : statue_cells)
        EXPECT_EQ(screen_at(c.x, c.y), c.want) << "statue frame " << c.x << "," << c.y;
}

TEST(House1Statue, OverAnyScreenTheSamePictureAndDrawingTwiceChangesNothing)
{
    struct { const char* name; int x, y; } cases[] = {{"draw_house1", 140, 90}, {"draw_fairystatue", 60, 40}};
    for (auto c : cases) {
        const picture_info* info = present(c.name);
        ASSERT_TRUE(info) << "no art";
        std::vector<uint16_t> screens[2];
        const uint16_t backgrounds[2] = {0x0000, 0x7fff};
        for (int i = 0; i < 2; ++i) {
            reset_host(backgrounds[i]);
            draw_picture(*info->pic, c.x + 240 * c.y);
            std::vector<uint16_t> once(std::begin(host.framebuffer), std::end(host.framebuffer));
            draw_picture(*info->pic, c.x + 240 * c.y);
            EXPECT_TRUE(std::equal(once.begin(), once.end(), std::begin(host.framebuffer))) << c.name;
            screens[i] = once;
        }
        // A pixel differs between the two drawings exactly where the
        // background shows through: nowhere for the house, at the
        // statue's transparent positions.
        int differ = 0;
        for (int o = 0; o < 240 * 160; ++o)
            differ += screens[0][o] != screens[1][o];
        EXPECT_EQ(differ, 240 * 160 - info->stored) << c.name;
    }
}

} // namespace
