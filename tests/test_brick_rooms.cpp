// How the brick floor pictures meet in room 30: the small brick border with
// its corner pieces (later pieces covering earlier ones at shared anchors),
// the stairwell over the way up, whose open cells show the black of the
// cleared screen, and what the hero's steps in the passage leave of it.
#include "picture_index.h"
#include "picture_pixels.h"
#include "rooms.h"
#include "screen_fixture.h"

#include <gtest/gtest.h>
#include <map>

namespace {

// Frame position -> colour of a picture's stored pixels.
std::map<std::pair<int, int>, uint16_t> pixels_of(const char* name)
{
    std::map<std::pair<int, int>, uint16_t> px;
    const picture_info* info = find_picture(name);
    if (info && info->present)
        for (const stored_pixel& p : stored_pixels(*info->pic))
            px[{p.x, p.y}] = p.value;
    return px;
}

void enter_room30()
{
    reset_host(0x0000);
    int colour = 0;
    room_full_draw(30, &colour);
}

// Cells of the 40 x 40 stairwell at (80, 0) whose screen pixel differs from
// the picture (a stored cell) or from `open` (a transparent one), rows y0..y1.
int stairwell_mismatches(int y0, int y1, uint16_t open)
{
    static const auto art = pixels_of("draw_tile4stairs");
    int bad = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = 0; x < 40; ++x) {
            auto it = art.find({x, y});
            bad += screen_at(80 + x, y) != (it == art.end() ? open : it->second);
        }
    return bad;
}

TEST(BrickRooms, Room30ShowsTheWholeStairwellWithItsOpenCellsBlack)
{
    enter_room30();
    EXPECT_EQ(stairwell_mismatches(0, 39, 0x0000), 0);
}

TEST(BrickRooms, Room30BorderShowsThePieceDrawnLastAtEachAnchor)
{
    enter_room30();
    struct placement {
        const char* shown;
        int x, y;
    } const cases[] = {
        {"draw_tile5leftupcorner", 20, 20},     // nothing later covers it
        {"draw_tile5", 200, 20},                // covers the corner piece drawn there first
        {"draw_tile5leftdowncorner", 20, 120},  // covers the side tile drawn there first
        {"draw_tile5rightdowncorner", 200, 120},
        {"draw_tile5left", 20, 40},
        {"draw_tile5left", 20, 100},
        {"draw_tile5right", 200, 40},
        {"draw_tile5right", 200, 100},
        {"draw_tile5", 40, 20},
        {"draw_tile5", 180, 120},
    };
    for (const placement& c : cases) {
        auto art = pixels_of(c.shown);
        ASSERT_EQ(art.size(), 400u) << c.shown;
        int bad = 0;
        for (const auto& [pos, colour] : art)
            bad += screen_at(c.x + pos.first, c.y + pos.second) != colour;
        EXPECT_EQ(bad, 0) << c.shown << " at (" << c.x << ", " << c.y << ")";
    }
}

TEST(BrickRooms, WalkingUpThePassageLeavesTheStairwellTopAsDrawn)
{
    game_state g{};
    start_in_room(g, 30, 90, 50);
    ASSERT_EQ(stairwell_mismatches(0, 39, 0x0000), 0);
    auto anchor_row = [&] { return (uint16_t)(g.elf_base + g.elf_delta) / 240; };
    int passes = 0;
    while (g.room == 30 && anchor_row() > 20 && passes++ < 400)
        run_passes(g, "U", 1);
    ASSERT_EQ(g.room, 30);
    ASSERT_EQ(anchor_row(), 20);
    run_passes(g, "D", 30);
    EXPECT_EQ(stairwell_mismatches(0, 19, 0x0000), 0);   // the hero never covers these rows
    EXPECT_GT(stairwell_mismatches(20, 39, 0x0000), 0);   // its steps and erase squares did
}

}  // namespace
