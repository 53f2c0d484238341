// How the outdoor pictures meet in rooms 1 to 7: the coast strip along the
// bottom edge, the shore closing room 7, the cliff row with its wrapped
// right-hand columns, what the row hides of the bushes and tufts beneath it,
// and the trees partly off the screen or over one another.
#include "picture_index.h"
#include "picture_pixels.h"
#include "rooms.h"
#include "screen_fixture.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <map>

namespace {

struct art {
    std::map<std::pair<int, int>, uint16_t> px;   // frame position -> colour
    std::vector<stored_pixel> list;

    uint16_t operator()(int x, int y) const { return px.at({x, y}); }
    bool stores(int x, int y) const { return px.count({x, y}) != 0; }
};

const art& outdoor_art(const char* name)
{
    static std::map<std::string, art> cache;
    auto it = cache.find(name);
    if (it != cache.end())
        return it->second;
    const picture_info* info = find_picture(name);
    art& a = cache[name];
    if (info && info->present) {
        a.list = stored_pixels(*info->pic);
        for (const stored_pixel& p : a.list)
            a.px[{p.x, p.y}] = p.value;
    }
    return a;
}


// Room n drawn as on entry: a black screen, then the room's full draw.
uint16_t enter(int room)
{
    reset_host(0x0000);
    int colour = 0;
    room_full_draw(room, &colour);
    return (uint16_t)colour;
}

// The cliff row's placements, and where each frame pixel lands by plain
// offset arithmetic: a frame column past 239 continues one row lower.
const std::pair<const char*, int> cliff_row[] = {
    {"draw_cliff3", 0},   {"draw_cliff4", 40},  {"draw_cliff3", 60},  {"draw_cliff4", 40},
    {"draw_cliff3", 100}, {"draw_cliff4", 120}, {"draw_cliff3", 140}, {"draw_cliff4", 160},
    {"draw_cliff3", 180}, {"draw_cliff4", 200}, {"draw_cliff3", 220},
};

// The band as the row alone leaves it: offset -> placement and colour,
// later placements over earlier ones; `skip` leaves one placement out, and
// `clip` drops what passes the screen's side edges instead of wrapping it.
struct band_pixel {
    int placement;
    uint16_t colour;
    bool operator==(const band_pixel& o) const { return placement == o.placement && colour == o.colour; }
};

std::map<int, band_pixel> cliff_band(int skip = -1, bool clip = false)
{
    std::map<int, band_pixel> band;
    for (int i = 0; i < 11; ++i) {
        if (i == skip)
            continue;
        for (const stored_pixel& p : outdoor_art(cliff_row[i].first).list) {
            int x = cliff_row[i].second + p.x, o = x + 240 * p.y;
            if (clip && (x < 0 || x >= 240))
                continue;
            if (o >= 0 && o < 240 * 160)
                band[o] = {i, p.value};
        }
    }
    return band;
}

// Screen offsets whose colour differs between two drawings of the band.
std::vector<int> colour_differences(const std::map<int, band_pixel>& a, const std::map<int, band_pixel>& b)
{
    std::vector<int> out;
    for (int o = 0; o < 240 * 160; ++o) {
        auto i = a.find(o), j = b.find(o);
        bool in_a = i != a.end(), in_b = j != b.end();
        if (in_a != in_b || (in_a && i->second.colour != j->second.colour))
            out.push_back(o);
    }
    return out;
}

TEST(OutdoorRooms, CoastStripTakesTheBottomRowsAndWrapsItsLastColumns)
{
    const art& strip = outdoor_art("draw_coast1");
    for (int room : {2, 5, 6, 7}) {
        uint16_t ground = enter(room);
        int right = room == 7 ? 199 : 239;   // room 7's shore covers the rest
        for (int y = 140; y < 160; ++y)
            for (int x = 10; x <= right; ++x)
                ASSERT_EQ(screen_at(x, y), strip(x - 10, y - 140)) << "room " << room << " at " << x << "," << y;
        // Frame columns 230..239 land at x 0..9 one row lower; row 140
        // keeps the ground, and the last frame row's ten fall off the end.
        for (int x = 0; x < 10; ++x) {
            EXPECT_EQ(screen_at(x, 140), ground) << "room " << room << " column " << x;
            for (int y = 141; y < 160; ++y)
                ASSERT_EQ(screen_at(x, y), strip(230 + x, y - 141)) << "room " << room << " at " << x << "," << y;
        }
    }
    // In room 2 the strip's own ground colour stands out from the room's.
    enter(2);
    for (int x = 10; x <= 17; ++x)
        EXPECT_EQ(screen_at(x, 140), 0x06b5) << x;
    EXPECT_EQ(screen_at(18, 140), 0x01ad);
}

TEST(OutdoorRooms, ShoreClosesRoom7AndTheBushBeneathComesBackOverIt)
{
    const art& shore = outdoor_art("draw_coastright1");
    uint16_t ground = enter(7);
    for (int y = 70; y < 160; ++y)
        for (int x = 200; x < 240; ++x)
            ASSERT_EQ(screen_at(x, y), shore(x - 200, y - 70)) << x << "," << y;
    for (int y = 90; y < 140; ++y)
        EXPECT_EQ(screen_at(199, y), ground) << y;
    // The bush at (200, 51) reaches row 70 with 13 dark pixels; the shore,
    // drawn later, hides them until the plain layer is drawn again.
    int colour = ground;
    draw_plain_layer(7, &colour);
    for (int x = 200; x < 240; ++x) {
        bool bush = x >= 203 && x <= 215;
        EXPECT_EQ(screen_at(x, 70), bush ? 0x00c0 : shore(x - 200, 0)) << x;
    }
    for (int x = 200; x < 240; ++x)
        EXPECT_EQ(screen_at(x, 71), shore(x - 200, 1)) << x;
}

TEST(OutdoorRooms, CliffRowLaysItsPlacementsInOrderAndWrapsTheRightHandOnes)
{
    std::map<int, band_pixel> band = cliff_band();
    for (int room : {5, 6, 7}) {
        uint16_t ground = enter(room);
        for (auto [o, px] : band) {
            uint16_t colour = px.colour;
            int x = o % 240, y = o / 240;
            if (room == 7 && x >= 200 && y >= 70)
                continue;   // under the shore
            ASSERT_EQ(host.framebuffer[o], colour) << "room " << room << " at " << x << "," << y;
        }
        for (int y = 0; y <= 34; ++y)
            for (int x = 0; x < 240; ++x)
                ASSERT_NE(screen_at(x, y), ground) << "room " << room << ": gap in the wall at " << x << "," << y;
    }
    // The last cliff's columns past the right edge show at the left, one
    // row lower, over the start of the row.
    enter(6);
    int wrapped = 0;
    for (const stored_pixel& p : outdoor_art("draw_cliff3").list)
        if (220 + p.x >= 240) {
            ASSERT_EQ(screen_at(220 + p.x - 240, p.y + 1), p.value) << p.x << "," << p.y;
            ++wrapped;
        }
    EXPECT_GT(wrapped, 0);
    // Only those wrapped pixels reach row 90, and nothing of the row lies below.
    int row90 = 0;
    for (int x = 0; x < 240; ++x)
        row90 += screen_at(x, 90) != 0x06b5;
    EXPECT_EQ(row90, 18);
    for (int y = 91; y < 140; ++y)
        for (int x = 0; x < 240; ++x)
            ASSERT_EQ(screen_at(x, y), 0x06b5) << x << "," << y;
}

TEST(OutdoorRooms, CliffRowPlacementsShareTheBandAsDrawn)
{
    // Who shows where, with nothing drawn past the side edges.
    std::map<int, band_pixel> clipped = cliff_band(-1, true);
    int shows[11] = {};
    for (auto [o, px] : clipped)
        ++shows[px.placement];
    const int want[11] = {2306, 0, 1125, 4499, 998, 2508, 998, 2508, 917, 2485, 910};
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(shows[i], want[i]) << "placement " << i + 1;
    EXPECT_EQ(240 * 90 - (int)clipped.size(), 2346);
    // Wrapping the frames past the right edge changes 4839 pixels, 18 of
    // them in row 90.
    auto wrapped = colour_differences(clipped, cliff_band());
    EXPECT_EQ(wrapped.size(), 4839u);
    EXPECT_EQ(std::count_if(wrapped.begin(), wrapped.end(), [](int o) { return o / 240 == 90; }), 18);
    // The second placement is drawn again later, so leaving it out changes
    // nothing; leaving out its repeat changes the overlap with the third.
    EXPECT_TRUE(colour_differences(cliff_band(), cliff_band(1)).empty());
    auto without4 = colour_differences(cliff_band(), cliff_band(3));
    EXPECT_EQ(without4.size(), 1869u);
    for (int o : without4) {
        EXPECT_GE(o % 240, 59);
        EXPECT_LE(o % 240, 115);
        EXPECT_LE(o / 240, 62);
    }
}

TEST(OutdoorRooms, CliffRowShowsItsPlacementsInBandsAndARaggedFoot)
{
    std::map<int, band_pixel> band = cliff_band(-1, true);
    auto shown = [&](int x, int y) { return band.count(x + 240 * y) != 0; };
    // Which placement (1 to 11, 0 for none) shows in most rows of each column.
    struct { int y0, y1, x0, x1, placement; } bands[] = {
        {0, 33, 0, 39, 1},     {0, 33, 40, 99, 4},    {0, 33, 100, 119, 5},  {0, 33, 120, 139, 6},
        {0, 33, 140, 159, 7},  {0, 33, 160, 179, 8},  {0, 33, 180, 199, 9},  {0, 33, 200, 219, 10},
        {0, 33, 220, 239, 11}, {34, 59, 0, 11, 0},    {34, 59, 12, 39, 1},   {34, 59, 40, 98, 4},
        {34, 59, 99, 111, 3},  {34, 59, 112, 119, 5}, {34, 59, 120, 151, 6}, {34, 59, 152, 159, 7},
        {34, 59, 160, 191, 8}, {34, 59, 192, 199, 9}, {34, 59, 200, 231, 10}, {34, 59, 232, 239, 11},
        {60, 89, 0, 36, 0},    {60, 89, 37, 39, 1},   {60, 89, 40, 80, 4},   {60, 89, 81, 96, 0},
        {60, 89, 97, 119, 3},  {60, 89, 120, 159, 6}, {60, 89, 160, 199, 8}, {60, 89, 200, 239, 10},
    };
    for (auto b : bands)
        for (int x = b.x0; x <= b.x1; ++x) {
            std::map<int, int> rows;
            for (int y = b.y0; y <= b.y1; ++y) {
                auto it = band.find(x + 240 * y);
                ++rows[it == band.end() ? 0 : it->second.placement + 1];
            }
            auto most = std::max_element(rows.begin(), rows.end(),
                                         [](auto a, auto c) { return a.second < c.second; });
            EXPECT_EQ(most->first, b.placement) << "column " << x << ", rows " << b.y0 << " to " << b.y1;
        }
    // The foot: the gap where the corners of placements 3 to 5 meet opens
    // with one pixel in row 58; right of column 104 only small gaps in rows
    // 60 to 81; row 89 open in these runs.
    EXPECT_FALSE(shown(85, 58));
    EXPECT_TRUE(shown(84, 58) && shown(86, 58) && shown(85, 57));
    for (int y = 0; y <= 81; ++y)
        for (int x = 105, run = 0; x < 240; ++x) {
            run = shown(x, y) ? 0 : run + 1;
            ASSERT_LE(run, y >= 60 ? 4 : 0) << x << "," << y;
        }
    std::vector<std::pair<int, int>> open89, want89 = {{0, 67}, {80, 130}, {140, 147}, {151, 170},
                                                       {180, 187}, {191, 210}, {220, 227}, {231, 239}};
    for (int x = 0; x < 240; ++x)
        if (!shown(x, 89)) {
            if (!open89.empty() && open89.back().second == x - 1)
                open89.back().second = x;
            else
                open89.push_back({x, x});
        }
    EXPECT_EQ(open89, want89);
}

TEST(OutdoorRooms, CliffRowHidesThePlantsBeneathUntilThePlainLayerComesBack)
{
    struct { int room; const char* pic; int x, y, hidden; } cases[] = {
        {5, "draw_grass2", 120, 80, 28}, {5, "draw_grass2", 170, 75, 30},
        {6, "draw_plant1", 30, 60, 222}, {6, "draw_plant1", 75, 55, 110},
        {6, "draw_plant1", 130, 65, 217}, {6, "draw_plant1", 172, 52, 223},
        {7, "draw_plant1", 130, 60, 223}, {7, "draw_plant1", 200, 51, 223},
        {7, "draw_plant1", 100, 58, 209},
    };
    for (auto c : cases) {
        const art& a = outdoor_art(c.pic);
        uint16_t ground = enter(c.room);
        auto showing = [&] {
            int n = 0;
            for (const stored_pixel& p : a.list)
                n += screen_at(c.x + p.x, c.y + p.y) == p.value;
            return n;
        };
        EXPECT_EQ((int)a.list.size() - showing(), c.hidden) << c.pic << " at " << c.x << "," << c.y;
        int colour = ground;
        draw_plain_layer(c.room, &colour);
        EXPECT_EQ(showing(), (int)a.list.size()) << c.pic << " at " << c.x << "," << c.y;
    }
}

TEST(OutdoorRooms, TwoTuftsSideBySideReadAsOnePatch)
{
    enter(2);
    int patch = 0;
    for (int y = 100; y < 106; ++y)
        for (int x = 100; x < 124; ++x)
            patch += screen_at(x, y) == 0x1561;
    EXPECT_EQ(patch, 56);
}

TEST(OutdoorRooms, TreesPartlyOffTheScreen)
{
    const art& tree = outdoor_art("draw_tree");
    const art& tree2 = outdoor_art("draw_tree2");
    // Room 1: the tree at (0, 0) has two pixels left of its frame; they
    // land in the last column of the row above.
    uint16_t ground = enter(1);
    EXPECT_EQ(screen_at(239, 22), tree(-1, 23));
    EXPECT_EQ(screen_at(239, 23), tree(-1, 24));
    // The tree at (130, 140) shows frame rows 5 to 19 only.
    int shown = 0;
    for (int y = 140; y < 160; ++y)
        for (int x = 129; x <= 159; ++x)
            shown += screen_at(x, y) != ground;
    EXPECT_EQ(shown, 314);

    // Room 3: the tree at (0, 150) shows its rows 3..9, the one at
    // (210, 140) its rows 3..19, the one at (0, 180) nothing.
    ground = enter(3);
    auto showing = [&](int ax, int ay) {
        int n = 0;
        for (const stored_pixel& p : tree2.list)
            n += ay + p.y < 160 && screen_at(ax + p.x, ay + p.y) == p.value;
        return n;
    };
    EXPECT_EQ(showing(0, 150), 105);
    EXPECT_EQ(showing(210, 140), 344);
    for (int y = 0; y < 160; ++y)
        ASSERT_EQ(screen_at(239, y), ground) << y;
}

TEST(OutdoorRooms, LowerTreesCoverTheShadowsOfTheTreesAbove)
{
    const art& t = outdoor_art("draw_tree2");
    enter(3);
    // (0, 30) over (0, 0), and so on down the left edge; (210, 30) over
    // (210, 0) and (210, 140) over (210, 120) on the right.
    struct { int x, upper, lower, shared; } pairs[] = {
        {0, 0, 30, 63}, {0, 30, 60, 63}, {0, 60, 90, 63}, {0, 90, 120, 63}, {0, 120, 150, 63},
        {210, 0, 30, 63}, {210, 120, 140, 204},
    };
    for (auto p : pairs) {
        int shared = 0, upper_visible = 0;
        for (const stored_pixel& q : t.list) {
            int y = p.upper + q.y;
            if (y >= 160)
                continue;
            int ly = y - p.lower;
            if (t.stores(q.x, ly)) {
                ++shared;
                EXPECT_EQ(screen_at(p.x + q.x, y), t(q.x, ly)) << p.x << "," << y;
            } else if (q.y >= 33 && q.y <= 37 && p.lower - p.upper == 30) {
                upper_visible += screen_at(p.x + q.x, y) == q.value;
            }
        }
        EXPECT_EQ(shared, p.shared) << p.x << ": " << p.upper << " and " << p.lower;
        if (p.lower - p.upper == 30)
            EXPECT_EQ(upper_visible, 22) << p.x << ": " << p.upper;
    }
}

} // namespace
