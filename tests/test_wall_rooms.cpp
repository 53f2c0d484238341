// The timber frame of the house rooms where its side posts and lower
// corners meet the rest: what each room's full draw leaves visible of the
// posts, of the lower corners and under their open positions, and what the
// plain layer puts back over them when it is drawn by itself.
#include "picture_index.h"
#include "rooms.h"
#include "screen_fixture.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <map>
#include <set>
#include <utility>

namespace {

constexpr uint16_t room_colour = 0x050c;

bool have_all(std::initializer_list<const char*> names)
{
    for (const char* n : names)
        if (!present_art(n))
            return false;
    return true;
}

using wall_cells = std::map<std::pair<int, int>, uint16_t>;

// The screen positions a picture stores when drawn at (x, y), with their
// colours (what lies off the screen is not drawn).
wall_cells drawn(const char* name, int x, int y)
{
    reset_host(sentinel);
    draw_picture(*present_art(name), x + 240 * y);
    wall_cells out;
    for (int sy = 0; sy < 160; ++sy)
        for (int sx = 0; sx < 240; ++sx)
            if (screen_at(sx, sy) != sentinel)
                out[{sx, sy}] = screen_at(sx, sy);
    return out;
}

void full_draw(int room)
{
    reset_host(0x0000);
    int colour = 0;
    room_full_draw(room, &colour);
}

// How many of the picture's positions the screen shows in the picture's
// colour, within the rows y0..y1.
int showing(const wall_cells& pic, int y0 = 0, int y1 = 159)
{
    int n = 0;
    for (auto [p, c] : pic)
        n += p.second >= y0 && p.second <= y1 && screen_at(p.first, p.second) == c;
    return n;
}

// Of `under`'s positions, those the picture `over` leaves open that show
// `under`'s colour.
int showing_beside(const wall_cells& under, const wall_cells& over)
{
    int n = 0;
    for (auto [p, c] : under)
        n += !over.count(p) && screen_at(p.first, p.second) == c;
    return n;
}

int rows_in(const wall_cells& pic, int y0, int y1)
{
    int n = 0;
    for (auto [p, c] : pic)
        n += p.second >= y0 && p.second <= y1;
    return n;
}

const char* const west = "draw_housewallwest1";
const char* const east = "draw_housewalleast1";
const char* const lower_left = "draw_housewallleftlowercorner";
const char* const lower_right = "draw_housewallrightlowercorner";

// A post that a room's full draw shows whole over a stretch of screen rows.
struct post_case {
    int room;
    bool west_side;
    int y;        // the post's anchor row
    int y0, y1;   // screen rows where every pixel of the post shows
    int pixels;   // the post's pixels in those rows
};

class WallPostsShow : public ::testing::TestWithParam<post_case> {};

TEST_P(WallPostsShow, WholeOverTheirRows)
{
    const post_case& c = GetParam();
    const char* name = c.west_side ? west : east;
    ASSERT_TRUE(have_all({west, east, lower_left, lower_right})) << "no art";
    wall_cells post = drawn(name, c.west_side ? 0 : 177, c.y);
    EXPECT_EQ(rows_in(post, c.y0, c.y1), c.pixels);
    full_draw(c.room);
    EXPECT_EQ(showing(post, c.y0, c.y1), c.pixels) << "room " << c.room << " post at y " << c.y;
}

INSTANTIATE_TEST_SUITE_P(
    Rooms, WallPostsShow,
    ::testing::Values(
        // stacked posts at y 45 and 90 run as one post from row 45 to row 111
        post_case{13, true, 45, 45, 89, 546}, post_case{13, true, 90, 90, 111, 12 * 22},
        post_case{13, false, 45, 45, 89, 546}, post_case{19, false, 90, 90, 111, 12 * 22},
        // free tops: nothing stands above these posts
        post_case{15, false, 90, 90, 111, 12 * 22}, post_case{16, true, 90, 90, 111, 12 * 22},
        post_case{17, true, 90, 90, 111, 12 * 22}, post_case{16, false, 45, 45, 89, 546},
        // rooms 25 and 26 have no top wall: their posts start at screen row 0
        post_case{25, true, 0, 0, 44, 546}, post_case{26, false, 0, 0, 44, 546},
        // rooms 27 and 28 draw their posts at y 0 through the corner block
        post_case{27, true, 0, 0, 44, 546}, post_case{27, false, 0, 0, 44, 546},
        post_case{28, true, 0, 0, 44, 546},
        // room 27 has no lower-left corner: its west posts at y 90 and 135 show whole
        post_case{27, true, 90, 90, 134, 546}, post_case{27, true, 135, 135, 159, 300},
        // room 28's east post at y 45 has nothing below it
        post_case{28, false, 45, 45, 89, 546}),
    [](const auto& info) {
        const post_case& c = info.param;
        return "Room" + std::to_string(c.room) + (c.west_side ? "West" : "East") + "At" + std::to_string(c.y);
    });

TEST(WallRooms, StackedPostsShareTheirColumnsWithoutAGap)
{
    ASSERT_TRUE(have_all({west, east, lower_left, lower_right})) << "no art";
    full_draw(18);
    // screen rows 45..134 of the post columns are all post, on both sides
    for (bool west_side : {true, false}) {
        const char* name = west_side ? west : east;
        wall_cells upper = drawn(name, west_side ? 0 : 177, 45), lower = drawn(name, west_side ? 0 : 177, 90);
        full_draw(18);
        for (int y = 45; y <= 111; ++y)
            for (int x = west_side ? 8 : 202; x <= (west_side ? 19 : 213); ++x) {
                const wall_cells& p = y < 90 ? upper : lower;
                ASSERT_EQ(screen_at(x, y), p.at({x, y})) << x << "," << y;
            }
        // the extra shadow column is filled only in the posts' last six rows
        int extra = west_side ? 20 : 201;
        int filled = 0;
        for (int y = 45; y <= 134; ++y)
            filled += upper.count({extra, y}) + lower.count({extra, y});
        EXPECT_EQ(filled, 12);
        EXPECT_TRUE(upper.count({extra, 84}) && upper.count({extra, 89}) && lower.count({extra, 129}));
    }
}

TEST(WallRooms, PostsAtRow45CoverTheUpperCornersLowestRows)
{
    ASSERT_TRUE(have_all({west, east}) && present_art("draw_housewallleftcorner1") && present_art("draw_housewallrightcorner1")) << "no art";
    struct side {
        const char* corner;
        int corner_x;
        const char* post;
        int post_x;
        int covered;
        int keep0, keep1;   // screen columns of the corner that stay in rows 45..50
    } sides[] = {{"draw_housewallleftcorner1", 0, west, 0, 72, 20, 44},
                 {"draw_housewallrightcorner1", 177, east, 177, 70, 177, 201}};
    for (const side& s : sides) {
        wall_cells corner = drawn(s.corner, s.corner_x, 0), post = drawn(s.post, s.post_x, 45);
        int covered = 0;
        for (auto [p, c] : corner)
            covered += post.count(p) > 0;
        EXPECT_EQ(covered, s.covered) << s.corner;
        reset_host(sentinel);
        draw_picture(*present_art(s.corner), s.corner_x);
        draw_picture(*present_art(s.post), s.post_x + 240 * 45);
        for (int y = 45; y <= 50; ++y)
            for (int x = s.keep0; x <= s.keep1; ++x)
                EXPECT_EQ(screen_at(x, y), corner.count({x, y}) ? corner.at({x, y}) : uint16_t(sentinel)) << x << "," << y;
    }
}

TEST(WallRooms, LowerLeftCornerBesideTheWestPostAndUnderTheBottomWall)
{
    ASSERT_TRUE(have_all({west, lower_left})) << "no art";
    wall_cells corner = drawn(lower_left, 0, 112), post = drawn(west, 0, 90), wall = drawn("draw_housewallnorth1", 20, 112);
    int under_wall = 0;
    for (auto [p, c] : corner)
        under_wall += wall.count(p) > 0;
    EXPECT_EQ(976 - under_wall, 755);
    struct room_case {
        int room;
        int corner_visible;
        bool post_beside;   // the west post's column 19 at screen rows 112..118
    } rooms[] = {{13, 755, true}, {21, 755, false}, {26, 976, true}, {28, 755, true}};
    for (const room_case& r : rooms) {
        full_draw(r.room);
        int visible = 0;
        for (auto [p, c] : corner)
            visible += screen_at(p.first, p.second) == c && (r.room == 26 || !wall.count(p));
        EXPECT_EQ(visible, r.corner_visible) << "room " << r.room;
        for (int y = 112; y <= 118; ++y)
            EXPECT_EQ(screen_at(19, y), r.post_beside ? post.at({19, y}) : room_colour) << "room " << r.room << " row " << y;
        EXPECT_TRUE(area_is(26, 26, 112, 156, room_colour) || r.room != 26);
    }
    // room 28: of the west post at (0, 135) the corner leaves screen rows 157..159 and its two holes
    wall_cells low = drawn(west, 0, 135);
    full_draw(28);
    EXPECT_EQ(showing_beside(low, corner), 40);
    for (auto p : {std::pair{13, 152}, {14, 152}, {17, 154}, {18, 154}})
        EXPECT_EQ(screen_at(p.first, p.second), low.at(p)) << p.first << "," << p.second;
}

TEST(WallRooms, LowerRightCornerOpenPositionsShowWhatLayBeneath)
{
    ASSERT_TRUE(have_all({east, lower_right})) << "no art";
    wall_cells corner = drawn(lower_right, 170, 112), post = drawn(east, 177, 90), wall = drawn("draw_housewallnorth1", 175, 112);
    std::vector<std::pair<int, int>> open;
    for (int y = 112; y <= 156; ++y)
        for (int x = 193; x <= 214; ++x)
            if (!corner.count({x, y}))
                open.push_back({x, y});
    ASSERT_EQ(open.size(), 74u);
    struct room_case {
        int room;
        int post, wall, background;
    } rooms[] = {{13, 5, 23, 46}, {26, 6, 0, 68}};
    for (const room_case& r : rooms) {
        full_draw(r.room);
        int n_post = 0, n_wall = 0, n_bg = 0;
        for (auto p : open) {
            uint16_t c = screen_at(p.first, p.second);
            if (r.wall && wall.count(p) && c == wall.at(p))
                ++n_wall;
            else if (post.count(p) && c == post.at(p))
                ++n_post;
            else if (c == room_colour)
                ++n_bg;
        }
        EXPECT_EQ(n_post, r.post) << "room " << r.room;
        EXPECT_EQ(n_wall, r.wall) << "room " << r.room;
        EXPECT_EQ(n_bg, r.background) << "room " << r.room;
    }
    // room 27: 36 pixels of the east post at (177, 135) below the corner
    wall_cells low = drawn(east, 177, 135);
    full_draw(27);
    EXPECT_EQ(showing_beside(low, corner), 36);
    // room 15: its upper-left corner piece at (197, 112) leaves the east post only row 112 of column 213
    full_draw(15);
    EXPECT_EQ(screen_at(213, 112), post.at({213, 112}));
    for (int y = 113; y <= 116; ++y)
        EXPECT_NE(screen_at(213, y), post.at({213, y})) << y;
}

TEST(WallRooms, PlainLayerRedrawPutsTheStaircaseBackOverPostAndCorner)
{
    ASSERT_TRUE(have_all({east, lower_right})) << "no art";
    wall_cells post = drawn(east, 177, 45), corner = drawn(lower_right, 170, 112);
    std::set<std::pair<int, int>> shared;
    for (int y = 74; y <= 81; ++y)
        shared.insert({202, y});
    shared.insert({201, 84});
    shared.insert({201, 85});
    for (int room : {17, 18}) {
        // what the plain layer stores, drawn alone
        reset_host(sentinel);
        int colour = room_colour;
        draw_plain_layer(room, &colour);
        wall_cells plain;
        for (int y = 0; y < 160; ++y)
            for (int x = 0; x < 240; ++x)
                if (screen_at(x, y) != sentinel)
                    plain[{x, y}] = screen_at(x, y);
        std::set<std::pair<int, int>> on_post, on_corner;
        for (auto [p, c] : post)
            if (plain.count(p))
                on_post.insert(p);
        for (auto [p, c] : corner)
            if (plain.count(p))
                on_corner.insert(p);
        EXPECT_EQ(on_post, shared) << "room " << room;
        EXPECT_EQ(on_corner.size(), 92u) << "room " << room;
        full_draw(room);
        for (auto p : shared)
            EXPECT_EQ(screen_at(p.first, p.second), post.at(p)) << "room " << room;
        draw_plain_layer(room, &colour);
        for (auto p : on_post)
            EXPECT_EQ(screen_at(p.first, p.second), plain.at(p)) << "room " << room;
        for (auto p : on_corner)
            EXPECT_EQ(screen_at(p.first, p.second), plain.at(p)) << "room " << room;
    }
}

// The lone beam no room draws: what it changes at anchors near the foot of
// the screen, where the clipping rule cuts it.
TEST(WallRooms, LoneBeamClippedAtTheFootOfTheScreen)
{
    ASSERT_TRUE(present_art("draw_housewallsouth1")) << "no art";
    struct anchor_case {
        int y;
        int changed;
        int first_row, last_row;
    } cases[] = {{0, 769, 24, 41}, {119, 765, 143, 159}, {135, 45, 159, 159}};
    for (const anchor_case& c : cases) {
        wall_cells beam = drawn("draw_housewallsouth1", 0, c.y);
        EXPECT_EQ(beam.size(), size_t(c.changed)) << "anchor row " << c.y;
        int top = 160, bottom = -1;
        for (auto [p, colour] : beam)
            top = std::min(top, p.second), bottom = std::max(bottom, p.second);
        EXPECT_EQ(top, c.first_row) << "anchor row " << c.y;
        EXPECT_EQ(bottom, c.last_row) << "anchor row " << c.y;
    }
    // two copies 45 columns apart make one beam 90 columns long
    reset_host(sentinel);
    draw_picture(*present_art("draw_housewallsouth1"), 0);
    draw_picture(*present_art("draw_housewallsouth1"), 45);
    for (int y = 24; y <= 40; ++y)
        for (int x = 0; x < 90; ++x)
            ASSERT_NE(screen_at(x, y), sentinel) << x << "," << y;
}

// The corner joint no room draws: anchored at screen row 135 the foot of the
// screen cuts it after its frame row 24, and its twin name stores the very
// same pixels, so one drawn over the other changes nothing.
TEST(WallRooms, CornerJointClippedAtRow135AndItsTwinChangesNothing)
{
    const char* const joint = "draw_housewallleftcorner2";
    const char* const twin = "draw_housewallrightcorner2";
    ASSERT_TRUE(have_all({joint, twin})) << "no art";
    wall_cells whole = drawn(joint, 0, 0);
    ASSERT_EQ(whole.size(), size_t(849));
    wall_cells clipped = drawn(joint, 0, 135);
    EXPECT_EQ(clipped.size(), size_t(408));
    for (auto [p, colour] : whole) {
        auto it = clipped.find({p.first, p.second + 135});
        if (p.second <= 24) {
            ASSERT_NE(it, clipped.end()) << p.first << "," << p.second;
            EXPECT_EQ(it->second, colour) << p.first << "," << p.second;
        } else {
            EXPECT_EQ(it, clipped.end()) << p.first << "," << p.second;
        }
    }
    for (auto [p, colour] : clipped)
        EXPECT_LE(p.second, 159);

    // either name drawn over the other, at anchors inside and cut by the
    // screen's edges, leaves the screen as one of them drawn once
    for (auto [first, second] : {std::pair{joint, twin}, std::pair{twin, joint}})
        for (auto [x, y] : {std::pair{0, 0}, std::pair{150, 135}, std::pair{60, 40}}) {
            wall_cells once = drawn(first, x, y);
            draw_picture(*present_art(second), x + 240 * y);
            for (int sy = 0; sy < 160; ++sy)
                for (int sx = 0; sx < 240; ++sx) {
                    auto it = once.find({sx, sy});
                    ASSERT_EQ(screen_at(sx, sy), it == once.end() ? sentinel : it->second)
                        << second << " over " << first << " at " << sx << "," << sy;
                }
        }
}

} // namespace
