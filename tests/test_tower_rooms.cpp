// How the tower top and the stone doorways meet the screen in rooms 30 and
// 31: the tower's stored area on the screen, the arched doorway laid over
// it with the tower showing only through the tile's gaps, the doorway of
// room 30's border column, and the long joints that are as long as the
// tower's row step; the wizard's house of room 29 against the left wall.
#include "picture_ops.h"
#include "picture_pixels.h"
#include "rooms.h"
#include "screen_fixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Pixels of columns x0..x1, rows y0..y1 that differ from `colour`.
int differing(int x0, int x1, int y0, int y1, uint16_t colour)
{
    int n = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            n += screen_at(x, y) != colour;
    return n;
}

TEST(TowerRoom, TheRoomPaintsOnlyTheTowersArea)
{
    reset_host(0x0000);
    int colour = 0x7fff;
    room_full_draw(31, &colour);
    EXPECT_EQ(colour, 0x0000);
    struct area { const char* name; int x0, x1, y0, y1; };
    const area black[] = {
        {"screen row 0", 0, 239, 0, 0},       {"rows 155-159", 0, 239, 155, 159},
        {"columns 0-15", 0, 15, 0, 159},       {"columns 197-239", 197, 239, 0, 159},
    };
    for (const auto& a : black)
        EXPECT_EQ(differing(a.x0, a.x1, a.y0, a.y1, 0x0000), 0) << a.name;
    // the floor is near-black, so the key chest and the hero stand on it
    EXPECT_EQ(screen_at(110, 80), 0x0421);
    EXPECT_EQ(screen_at(100, 70), 0x0421);
}

TEST(TowerRoom, TheTowerShowsOnlyThroughTheDoorwaysGaps)
{
    reset_host(sentinel);
    draw_tower1(0);
    std::vector<uint16_t> tower(host.framebuffer, host.framebuffer + 240 * 160);
    reset_host(sentinel);
    int colour = 0;   // the room paints no fill: where neither stores, the sentinel stays
    room_full_draw(31, &colour);
    std::vector<int> tile(40 * 40, -1);
    for (const stored_pixel& s : stored_pixels(pic_tile5updoor))
        tile[s.x + 40 * s.y] = s.value;
    int shows = 0, covered = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            uint16_t under = tower[80 + x + 240 * y];
            int want = tile[x + 40 * y] >= 0 ? tile[x + 40 * y] : under;
            ASSERT_EQ(screen_at(80 + x, y), want) << "at " << 80 + x << "," << y;
            if (under != sentinel)
                (tile[x + 40 * y] >= 0 ? covered : shows) += 1;
        }
    EXPECT_EQ(covered, 1157);
    EXPECT_EQ(shows, 65);
    struct cell { int x, y; bool tower; };
    const cell cases[] = {
        {91, 1, true}, {94, 1, true}, {106, 1, true}, {110, 1, true},
        {80, 11, true}, {80, 16, true}, {80, 17, false}, {80, 19, false}, {80, 20, true}, {80, 39, true},
    };
    for (const auto& c : cases) {
        uint16_t want = c.tower ? tower[c.x + 240 * c.y] : (uint16_t)sentinel;
        EXPECT_EQ(screen_at(c.x, c.y), want) << c.x << "," << c.y;
        EXPECT_EQ(tower[c.x + 240 * c.y] != sentinel, c.tower) << c.x << "," << c.y;
    }
}

TEST(TowerRoom, DoorwayTilesStayInsideTheirBoxes)
{
    struct placement {
        const char* name;
        const picture* pic;
        int x, y;
        int x0, x1, y0, y1;   // the box its pixels fill
    };
    const placement cases[] = {
        {"room 30 doorway", &pic_tile5rightdoor, 200, 60, 200, 238, 60, 99},
        {"room 31 doorway", &pic_tile5updoor, 80, 0, 80, 119, 1, 39},
    };
    for (const auto& c : cases) {
        reset_host(0x0000);
        uint64_t n = writes_of([&] { draw_picture(*c.pic, offset_of(c.x, c.y)); });
        EXPECT_EQ(n, 1485u) << c.name;
        EXPECT_EQ(differing(c.x0, c.x1, c.y0, c.y1, 0x0000), 1485) << c.name;
        EXPECT_EQ(count_colour(0x0421), 826) << c.name;
    }
    // the up doorway: column 80 only in rows 1-10, column 119 but for the joints
    reset_host(0x0000);
    draw_tile5updoor(80);
    for (int y = 0; y < 40; ++y) {
        EXPECT_EQ(screen_at(80, y) != 0, y >= 1 && y <= 10) << "column 80 row " << y;
        bool joint = y == 0 || y == 11 || y == 16 || y == 26 || y == 36;
        EXPECT_EQ(screen_at(119, y) != 0, !joint) << "column 119 row " << y;
    }
}

TEST(TowerRoom, AJointAsLongAsTheRowStepStaysInItsRow)
{
    reset_host(sentinel);
    draw_tower1(0);
    struct joint { int y, first, last; };
    const joint cases[] = {{136, 137, 158}, {137, 136, 157}};
    for (const auto& j : cases) {
        EXPECT_NE(screen_at(j.first - 1, j.y), sentinel) << j.y;
        EXPECT_EQ(differing(j.first, j.last, j.y, j.y, sentinel), 0) << j.y;
        EXPECT_NE(screen_at(j.last + 1, j.y), sentinel) << j.y;
    }
    // drawing again changes nothing
    std::vector<uint16_t> once(host.framebuffer, host.framebuffer + 240 * 160);
    draw_tower1(0);
    EXPECT_TRUE(std::equal(once.begin(), once.end(), host.framebuffer));
}

// Sizes of the side-connected pieces of a picture's stored pixels, largest first.
std::vector<int> pieces(const picture& p)
{
    std::vector<int> f(p.width * p.height, 0);
    for (const stored_pixel& s : stored_pixels(p))
        f[s.x + p.width * s.y] = 1;
    std::vector<int> sizes;
    for (int start = 0; start < (int)f.size(); ++start) {
        if (f[start] != 1)
            continue;
        int n = 0;
        std::vector<int> todo{start};
        f[start] = 2;
        while (!todo.empty()) {
            int i = todo.back();
            todo.pop_back();
            ++n;
            int x = i % p.width, y = i / p.width;
            const int next[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
            for (const auto& q : next)
                if (q[0] >= 0 && q[0] < p.width && q[1] >= 0 && q[1] < p.height && f[q[0] + p.width * q[1]] == 1) {
                    f[q[0] + p.width * q[1]] = 2;
                    todo.push_back(q[0] + p.width * q[1]);
                }
        }
        sizes.push_back(n);
    }
    std::sort(sizes.rbegin(), sizes.rend());
    return sizes;
}

TEST(TowerRoom, TheMarksOutsideTheRingTouchNothingElse)
{
    std::vector<int> sizes = pieces(pic_tower1);
    ASSERT_EQ(sizes.size(), 89u) << "the ring and 88 marks";
    int marks = 0;
    for (size_t i = 1; i < sizes.size(); ++i)
        marks += sizes[i];
    EXPECT_EQ(marks, 1130);
    EXPECT_EQ(sizes[0], 19233 - 1130);
}

TEST(TowerRoom, TheLowerHalfRepeatsTheUpperTurnedOver)
{
    // rows 61-120 take the colours of rows 60-1, two columns further right
    std::vector<int> f(218 * 160, -1);
    for (const stored_pixel& s : stored_pixels(pic_tower1))
        f[s.x + 218 * s.y] = s.value;
    int same = 0;
    for (int y = 61; y <= 120; ++y)
        for (int x = 0; x + 2 < 218; ++x) {
            int c = f[x + 218 * y];
            same += c >= 0 && c != 0x0421 && f[x + 2 + 218 * (121 - y)] == c;
        }
    EXPECT_EQ(same, 2520);
}

TEST(TowerRoom, ARedrawCoversTheKeyChestButItsFoot)
{
    // the chest takes its turn before the plain layer draws the tower again
    reset_host(sentinel);
    draw_tower1(0);
    std::vector<uint16_t> tower(host.framebuffer, host.framebuffer + 240 * 160);
    reset_host(sentinel);
    draw_chest1(offset_of(100, 70));
    std::vector<uint16_t> chest(host.framebuffer, host.framebuffer + 240 * 160);
    draw_tower1(0);
    int stored = 0, covered = 0, outside_foot = 0;
    for (int i = 0; i < 240 * 160; ++i) {
        if (chest[i] == sentinel)
            continue;
        ++stored;
        if (tower[i] != sentinel) {
            ++covered;
            EXPECT_EQ(host.framebuffer[i], tower[i]);
        } else {
            EXPECT_EQ(host.framebuffer[i], chest[i]);
            int y = i / 240;
            outside_foot += y < 94 || y > 96;
        }
    }
    EXPECT_EQ(stored, 534);
    EXPECT_EQ(covered, 495);
    EXPECT_EQ(outside_foot, 0) << "only the chest's rows 94-96, below the interior, stay";
}

TEST(WizardHouse, ItsEdgeColumnsLandWhereTheRoomPutsThem)
{
    reset_host(sentinel);
    draw_wizardhouse1(offset_of(20, 0));
    struct column { int x; std::vector<int> rows; };
    const column cases[] = {{19, {25, 26, 27}}, {99, {20, 21, 22, 23, 28}}};
    for (const auto& c : cases)
        for (int y = 0; y < 160; ++y) {
            bool want = std::find(c.rows.begin(), c.rows.end(), y) != c.rows.end();
            EXPECT_EQ(screen_at(c.x, y) != sentinel, want) << "column " << c.x << " row " << y;
        }
    EXPECT_EQ(differing(0, 239, 0, 5, sentinel), 0);
    EXPECT_EQ(differing(0, 239, 159, 159, sentinel), 27);
    EXPECT_EQ(differing(0, 18, 0, 159, sentinel) + differing(100, 239, 0, 159, sentinel), 0);
}

TEST(WizardHouse, EveryPixelLandsAtTheAnchorsThatKeepItOnScreen)
{
    const int anchors[][2] = {{1, 0}, {160, 0}, {20, -6}, {1, -6}, {160, -6}};
    for (const auto& a : anchors) {
        reset_host(sentinel);
        draw_wizardhouse1(offset_of(a[0], a[1]));
        EXPECT_EQ(240 * 160 - count_colour(sentinel), 7491) << a[0] << "," << a[1];
    }
}

}  // namespace
