// Headless runs in rooms with creatures, standing figures and items: the
// state elfshore-headless reports after thousands of passes against a step
// by step computation of the creature rule written out here, and its
// screenshot against the pictures where that computation puts them; the bag
// taken for good and a creature struck down until its room is entered again.
#include "game_state.h"
#include "picture_ops.h"
#include "png_io.h"
#include "run_tool.h"
#include "screen_fixture.h"

#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

struct headless_run {
    nlohmann::json state;
    std::vector<uint16_t> screen;   // bit 15 does not survive the PNG
};

headless_run run_headless(const std::string& args, const std::string& shot)
{
    fs::path dir = fs::path(ELFSHORE_TEST_BUILD_DIR) / "creature_shots";
    fs::create_directories(dir);
    std::string png = (dir / shot).string();
    std::string cmd = std::string(HEADLESS_PATH) + " --state --png " + png + " " + args;
    tool_run ran = run_tool(cmd);
    if (ran.status != 0)
        throw std::runtime_error(cmd + " failed:\n" + ran.err);
    headless_run run;
    run.state = nlohmann::json::parse(ran.out);
    rgba_image image = read_png(png);
    for (int i = 0; i < 240 * 160; ++i) {
        const uint8_t* p = &image.pixels[4 * i];
        run.screen.push_back((uint16_t)rgb_to_bgr555(p[0], p[1], p[2]));
    }
    return run;
}

std::string keys(const char* script) { return std::string(" --keys ") + ELFSHORE_TEST_DIR + "/keys/" + script; }

// ---- the creature rule, written out again ------------------------------

struct creature {
    int x, y, direction, ai_counter, anim_counter;
    int drawn_phase = -1;                 // the phase the last step drew, -1 none
    int square_x = 0, square_y = 0;       // the last erase square
    bool moved = false;
};

bool inside(const obstacle* list, int px, int py)
{
    for (const obstacle* r = list; r; r = r->next)
        if (r->x < px && px < r->x + r->width && r->y < py && py < r->y + r->height)
            return true;
    return false;
}

int turned(int direction, int seed)
{
    if (seed % 40 == 0) return dir_south;
    if (seed % 43 == 0) return dir_west;
    if (seed % 42 == 0) return dir_north;
    if (seed % 41 == 0) return dir_east;
    return direction;
}

void step(creature& c, const obstacle* obstacles, int south_phases)
{
    int dx = 0, dy = 0, sx = 0, sy = 0;
    bool blocked = false;
    switch (c.direction) {
    case dir_north: dy = -1; sy = -1; break;
    case dir_east: dx = 1; sy = -1; break;
    case dir_south: dy = 1; sx = -1; break;
    case dir_west: dx = -1; sy = 1; break;
    }
    c.moved = dx || dy;
    c.x += dx;
    c.y += dy;
    c.square_x = c.x + sx;
    c.square_y = c.y + sy;
    ++c.ai_counter;
    int seed = c.ai_counter * c.x;
    if (c.moved) {
        blocked = (dy < 0 && c.y <= 20) || (dx > 0 && c.x > 219) || (dy > 0 && c.y > 139) || (dx < 0 && c.x <= 20) ||
                  inside(obstacles, c.x, c.y);
        if (blocked) {
            c.x -= dx;
            c.y -= dy;
            c.direction = turned(c.direction, seed);
        }
    }
    int phases = c.direction == dir_south ? south_phases : 2;
    c.drawn_phase = -1;
    if (c.direction == dir_stand)
        c.drawn_phase = 0;
    else if (c.anim_counter <= 10 * phases - 1)
        c.drawn_phase = c.anim_counter <= 9 ? 0 : c.anim_counter <= 19 ? 1 : 2, ++c.anim_counter;
    else
        c.anim_counter = 0;
}

// The creature of a room after `passes` idle passes from power-on there:
// it acts on the first pass and on every 400th after it.
creature expected(int room, long passes, int south_phases, int* turns)
{
    static game_state g;
    reset_host();
    game_start(&g, room);
    const entity* last = &g.entities;   // the list walk settles on the room's last record
    while (last->next)
        last = last->next;
    creature c{last->x, last->y, last->direction, last->ai_counter, last->anim_counter};
    *turns = 0;
    for (long p = 0; p < passes; p += 400) {
        int before = c.direction;
        step(c, &g.obstacles, south_phases);
        *turns += c.direction != before;
    }
    return c;
}

using draw_fn = void (*)(int);

// The screen positions a picture stores at `anchor` and what it puts there
// over the colour `under`.
std::vector<std::pair<int, uint16_t>> drawn_over(draw_fn draw, int anchor, uint16_t under)
{
    reset_host(under);
    draw(anchor);
    std::vector<std::pair<int, uint16_t>> out;
    for (int o = 0; o < 240 * 160; ++o)
        if (host.framebuffer[o] != under)
            out.push_back({o, host.framebuffer[o]});
    return out;
}

TEST(CreatureRooms, HeadlessStateAndScreenFollowTheRule)
{
    struct {
        int room;
        long passes;
        int south_phases;
        draw_fn pictures[3];
        bool subtract;
        int turns;   // how often the computation turned: the case's point
    } cases[] = {
        {2, 4401, 2, {draw_brownie1, draw_brownie2, nullptr}, false, 0},
        {2, 20001, 2, {draw_brownie1, draw_brownie2, nullptr}, false, 1},   // meets the rocks, turns east
        {10, 3601, 3, {draw_skeleton1, draw_skeleton1, draw_skeleton1}, false, 0},
        {10, 10001, 3, {draw_skeleton1, draw_skeleton1, draw_skeleton1}, false, 1},   // presses, turns north
        {11, 16001, 3, {draw_skeleton1, draw_skeleton1, draw_skeleton1}, false, 1},
        {13, 2001, 3, {draw_ghost1, draw_ghost1, draw_ghost1}, true, 0},
        {13, 12001, 3, {draw_ghost1, draw_ghost1, draw_ghost1}, true, 0},   // the blank step ending a cycle
        {13, 12401, 3, {draw_ghost1, draw_ghost1, draw_ghost1}, true, 0},
    };
    for (const auto& t : cases) {
        std::string name = "room" + std::to_string(t.room) + "_" + std::to_string(t.passes);
        int turns = 0;
        creature want = expected(t.room, t.passes, t.south_phases, &turns);
        headless_run run = run_headless("--start-room " + std::to_string(t.room) + " --passes " +
                                            std::to_string(t.passes),
                                        name + ".png");
        const auto& e = run.state["entity"];
        EXPECT_EQ(e["x"], want.x) << name;
        EXPECT_EQ(e["y"], want.y) << name;
        EXPECT_EQ(e["direction"], want.direction) << name;
        EXPECT_EQ(e["ai_counter"], want.ai_counter) << name;
        EXPECT_EQ(e["anim_counter"], want.anim_counter) << name;
        EXPECT_EQ(turns, t.turns) << name;

        uint16_t bg = (uint16_t)run.state["bg_colour"].get<int>();
        if (want.drawn_phase < 0) {
            // A blank step: its square wiped the creature and nothing came after.
            int off = 0;
            for (int r = 0; r < 30; ++r)
                for (int c = 0; c < 30; ++c) {
                    int o = want.square_x + c + 240 * (want.square_y + r);
                    off += o >= 0 && o < 240 * 160 && run.screen[o] != bg;
                }
            EXPECT_EQ(off, 0) << name << ": the blank step's square is not all room colour";
            continue;
        }
        // The last step's picture stands at the computed anchor: opaque
        // pictures in their colours, the ghost subtracted from the room
        // colour its square had just painted.
        auto picture = drawn_over(t.pictures[want.drawn_phase], want.x + 240 * want.y, bg);
        ASSERT_FALSE(picture.empty()) << name << ": phase " << want.drawn_phase << " has no art";
        int covered = 0, wrong = 0;
        for (auto [o, v] : picture) {
            int sx = o % 240 - want.square_x, sy = o / 240 - want.square_y;
            if (t.subtract && !(want.moved && sx >= 0 && sx < 30 && sy >= 0 && sy < 30))
                continue;
            ++covered;
            wrong += run.screen[o] != (v & 0x7fff);
        }
        EXPECT_GT(covered, 0) << name;
        EXPECT_EQ(wrong, 0) << name << ": pixels of the picture not on the screen at (" << want.x << ", " << want.y
                            << ")";
    }
}

// Standing figures and items stay where the room table puts them and are
// drawn there on the entity's turn, over the hero's opening poses.
TEST(CreatureRooms, StandingFiguresAndItemsAreDrawnWhereTheyStand)
{
    struct {
        int room;
        int kind, x, y;
        draw_fn picture;
    } cases[] = {
        {27, kind_bartendergnome, 60, 30, draw_bartendergnome1},
        {12, kind_redgnome, 130, 120, draw_gnome1},
        {17, kind_bag, 50, 80, draw_bag1},
        {31, kind_chest2, 100, 70, draw_chest1},
    };
    for (const auto& t : cases) {
        std::string name = "room" + std::to_string(t.room) + "_standing";
        headless_run run = run_headless("--start-room " + std::to_string(t.room) + " --passes 4401", name + ".png");
        const auto& e = run.state["entity"];
        EXPECT_EQ(e["kind"], t.kind) << name;
        EXPECT_EQ(e["x"], t.x) << name;
        EXPECT_EQ(e["y"], t.y) << name;
        EXPECT_EQ(e["ai_counter"], 0) << name;
        EXPECT_EQ(e["anim_counter"], 0) << name;
        auto picture = drawn_over(t.picture, t.x + 240 * t.y, 0x0000);
        int wrong = 0;
        for (auto [o, v] : picture)
            wrong += run.screen[o] != v;
        EXPECT_EQ(wrong, 0) << name << ": pixels of the picture not on the screen";
    }
}

// Whether any pixel of the frame at (x, y) shows what `draw` puts there.
bool shows(const headless_run& run, draw_fn draw, int x, int y)
{
    auto picture = drawn_over(draw, x + 240 * y, 0x0000);
    int same = 0;
    for (auto [o, v] : picture)
        same += run.screen[o] == v;
    return !picture.empty() && same * 2 > (int)picture.size();
}

TEST(CreatureRooms, TakenBagNeverComesBack)
{
    headless_run before = run_headless(keys("to_bag17.keys"), "bag17_before.png");
    ASSERT_EQ(before.state["room"], 17);
    EXPECT_EQ(before.state["entity"]["kind"], kind_bag);
    EXPECT_TRUE(shows(before, draw_bag1, 50, 80));

    headless_run back = run_headless(keys("to_bag17.keys") + keys("talk.keys") +
                                         keys("bag17_to_room18_and_back.keys") + " --passes 2000",
                                     "bag17_taken_and_back.png");
    ASSERT_EQ(back.state["room"], 17);
    EXPECT_EQ(back.state["elf_base"], 16920) << "the hero came back through the door";
    EXPECT_EQ(back.state["entity"]["kind"], kind_none);
    EXPECT_FALSE(shows(back, draw_bag1, 50, 80));
}

TEST(CreatureRooms, StruckCreatureStaysDownUntilTheRoomIsEnteredAgain)
{
    headless_run struck = run_headless(keys("to_brownie2.keys") + keys("strike.keys") + " --passes 2000",
                                       "brownie2_struck.png");
    ASSERT_EQ(struck.state["room"], 2);
    const auto& e = struck.state["entity"];
    EXPECT_EQ(e["kind"], kind_none);
    EXPECT_EQ(struck.state["sword_active"], 0) << "a hit starts no sword hold";
    int x = e["x"], y = e["y"], ai = e["ai_counter"];
    EXPECT_FALSE(shows(struck, draw_brownie1, x, y)) << "the stroke's square took the brownie off";

    headless_run later = run_headless(keys("to_brownie2.keys") + keys("strike.keys") + " --passes 6000",
                                      "brownie2_struck_later.png");
    EXPECT_EQ(later.state["entity"]["x"], x) << "a struck creature does not move";
    EXPECT_EQ(later.state["entity"]["y"], y);
    EXPECT_EQ(later.state["entity"]["ai_counter"], ai);

    headless_run again = run_headless(keys("to_brownie2.keys") + keys("strike.keys") +
                                          keys("brownie2_to_room3_and_back.keys") + " --passes 1",
                                      "brownie2_back.png");
    ASSERT_EQ(again.state["room"], 2);
    EXPECT_EQ(again.state["elf_base"], 1790) << "the hero came back from room 3";
    EXPECT_EQ(again.state["entity"]["kind"], kind_brownie);
    EXPECT_GE(again.state["entity"]["ai_counter"], 1) << "the brownie walks again";
}

}  // namespace
