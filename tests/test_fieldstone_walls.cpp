// The two fieldstone walls, which no room places: drawn at the anchors that
// matter, each frame pixel lands where the offset arithmetic puts it, in the
// PNG's colour, and nothing else on the screen changes.
#include "assets.h"
#include "picture_index.h"
#include "screen_fixture.h"

#include <gtest/gtest.h>
#include <map>

namespace {

const picture_pixels* art_of(const char* name)
{
    static std::vector<picture_entry> all = load_manifests(ELFSHORE_SOURCE_DIR "/assets");
    static std::map<std::string, picture_pixels> cache;
    auto it = cache.find(name);
    if (it != cache.end())
        return &it->second;
    for (const picture_entry& e : all)
        if (e.name == name && png_present(e))
            return &(cache[name] = load_pixels(e));
    return nullptr;
}

struct anchor_case {
    const char* name;
    int x, y;         // the anchor
    int written;      // pixels that land on the screen
};

class FieldstoneWall : public testing::TestWithParam<anchor_case> {};

TEST_P(FieldstoneWall, DrawsEveryPixelWhereItsOffsetFalls)
{
    const anchor_case& c = GetParam();
    const picture_info* info = find_picture(c.name);
    const picture_pixels* art = art_of(c.name);
    ASSERT_NE(info, nullptr);
    ASSERT_TRUE(info->present && art) << "no art";
    ASSERT_EQ(art->max_x - art->min_x + 1, 40);
    ASSERT_EQ(art->max_y - art->min_y + 1, 70);

    reset_host(sentinel);
    int anchor = c.x + 240 * c.y;
    uint64_t writes = writes_of([&] { draw_picture(*info->pic, anchor); });
    EXPECT_EQ(writes, (uint64_t)c.written);

    // what each screen pixel should hold: the frame pixel whose offset
    // lands there, or the sentinel
    std::vector<int> want(240 * 160, sentinel);
    int landed = 0;
    for (int y = 0; y < 70; ++y)
        for (int x = 0; x < 40; ++x) {
            int o = anchor + x + 240 * y;
            if (o >= 0 && o < 240 * 160) {
                want[o] = art->at(x, y);
                ++landed;
            }
        }
    EXPECT_EQ(landed, c.written);
    int wrong = 0;
    for (int o = 0; o < 240 * 160; ++o)
        if (host.framebuffer[o] != want[o] && ++wrong <= 5)
            ADD_FAILURE() << "screen (" << o % 240 << ", " << o / 240 << "): " << std::hex << host.framebuffer[o]
                          << ", want " << want[o];

    // drawn twice it leaves the same screen
    draw_picture(*info->pic, anchor);
    for (int o = 0; o < 240 * 160; ++o)
        ASSERT_EQ(host.framebuffer[o], want[o]) << o;
}

const anchor_case cases[] = {
    {"draw_cliff1", 0, 0, 2800},
    {"draw_cliff1", 200, 90, 2800},    // fills the bottom-right corner exactly
    {"draw_cliff1", 215, 20, 2800},    // crosses the right edge: the rest one row lower
    {"draw_cliff1", 205, 95, 64 * 40 + 35},   // past the bottom too: frame row 64 keeps columns 0..34, rows 65..69 are lost
    {"draw_cliff2", 0, 0, 2800},
    {"draw_cliff2", 200, 90, 2800},
    {"draw_cliff2", 230, 60, 2800},
    {"draw_cliff2", 120, 100, 2800 - 40 * 10},   // cut at the bottom
};

INSTANTIATE_TEST_SUITE_P(Anchors, FieldstoneWall, testing::ValuesIn(cases),
                         [](const auto& info) {
                             return std::string(info.param.name + 5) + "_" + std::to_string(info.param.x) + "_" +
                                    std::to_string(info.param.y);
                         });

TEST(FieldstoneWall, CornerPixelsLandOnTheScreenCorners)
{
    struct { const char* name; int fx, fy, anchor_x, anchor_y; uint16_t colour; } cases[] = {
        {"draw_cliff1", 0, 0, 0, 0, 0x2d8b},
        {"draw_cliff1", 39, 69, 0, 0, 0x0842},
        {"draw_cliff1", 39, 69, 200, 90, 0x0842},
        {"draw_cliff2", 0, 0, 0, 0, 0x0842},
        {"draw_cliff2", 15, 0, 0, 0, 0x3def},
        {"draw_cliff2", 39, 69, 200, 90, 0x0842},
    };
    for (auto c : cases) {
        const picture_info* info = find_picture(c.name);
        ASSERT_NE(info, nullptr);
        ASSERT_TRUE(info->present) << "no art";
        reset_host(sentinel);
        draw_picture(*info->pic, c.anchor_x + 240 * c.anchor_y);
        EXPECT_EQ(host.framebuffer[c.anchor_x + c.fx + 240 * (c.anchor_y + c.fy)], c.colour) << c.name;
    }
}

} // namespace
