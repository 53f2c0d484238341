// The exit rules: first match wins, lower bounds strict and upper bounds
// inclusive, and the rules and obstacles of the rooms fit together.
#include "room_data.h"
#include "rooms.h"
#include "screen_fixture.h"
#include "screen_ops.h"

#include <gtest/gtest.h>
#include <set>
#include <utility>

namespace {

struct exit_case {
    int room, x, y;
    int target;   // 0: no rule matches
    int base_x, base_y;
};

} // namespace

TEST(ExitRules, FirstMatchAndBounds)
{
    const exit_case cases[] = {
        // room 2: rows 0..4 lead to room 3 even where x > 220
        {2, 230, 2, 3, 126, 138}, {2, 239, 4, 3, 126, 138}, {2, 230, 5, 5, 25, 109},
        {2, 0, 5, 0}, {2, 220, 50, 0}, {2, 221, 50, 5, 25, 109},
        // pos > 33600 holds from (1, 140) on, not at (0, 140)
        {3, 0, 140, 0}, {3, 1, 140, 2, 110, 7}, {3, 0, 4, 4, 126, 138},
        {4, 0, 140, 0}, {4, 1, 140, 3, 110, 7}, {4, 200, 99, 8, 120, 135}, {4, 200, 100, 0},
        // room 5 keeps the row into room 6; x <= 4 leads to room 2
        {5, 221, 100, 6, 6, 100}, {5, 221, 200, 6, 6, 200}, {5, 220, 100, 0},
        {5, 4, 100, 2, 215, 110}, {5, 5, 100, 0},
        {6, 4, 90, 5, 215, 110}, {6, 221, 90, 7, 50, 110}, {7, 4, 50, 6, 215, 110}, {7, 221, 100, 0},
        {8, 120, 4, 9, 109, 109}, {8, 120, 5, 0}, {8, 120, 140, 4, 110, 110}, {8, 0, 140, 0},
        // room 9's door rule lies inside an obstacle but still matches
        {9, 116, 119, 8, 121, 21}, {9, 144, 119, 8, 121, 21}, {9, 115, 119, 0}, {9, 145, 119, 0},
        {9, 19, 99, 10, 150, 80}, {9, 19, 100, 0}, {9, 20, 50, 0},
        // the stairwells of rooms 10 and 11
        {10, 71, 71, 11, 110, 70}, {10, 89, 89, 11, 110, 70}, {10, 70, 71, 0}, {10, 90, 89, 0},
        {10, 71, 90, 0}, {10, 181, 0, 9, 41, 80}, {10, 180, 0, 0},
        {11, 189, 80, 12, 21, 100}, {11, 171, 0, 12, 21, 100}, {11, 170, 80, 0}, {11, 80, 80, 10, 110, 70},
        {12, 20, 100, 11, 189, 80}, {12, 21, 69, 13, 110, 79}, {12, 21, 70, 0}, {12, 119, 69, 13, 110, 79},
        {12, 120, 69, 0}, {12, 221, 100, 14, 30, 120}, {12, 21, 100, 0},
        {13, 91, 131, 12, 80, 105}, {13, 134, 131, 12, 80, 105}, {13, 90, 131, 0}, {13, 135, 131, 0},
        {13, 91, 130, 0},
        // room 14: x <= 19 wins over y > 140
        {14, 10, 150, 12, 200, 105}, {14, 20, 150, 20, 120, 70}, {14, 19, 10, 12, 200, 105},
        {14, 147, 81, 16, 47, 50}, {14, 147, 119, 16, 47, 50}, {14, 146, 81, 0}, {14, 147, 80, 0},
        {14, 147, 120, 0}, {14, 81, 49, 15, 100, 130}, {14, 81, 50, 0}, {14, 20, 140, 0},
        {15, 91, 131, 14, 100, 105}, {15, 181, 46, 17, 46, 55}, {15, 181, 45, 0}, {15, 181, 90, 0},
        // room 16: x <= 45 and 70 < y <= 89 leads to room 14, not 19
        {16, 45, 71, 14, 100, 105}, {16, 45, 89, 14, 100, 105}, {16, 45, 90, 19, 100, 80},
        {16, 46, 71, 19, 100, 80}, {16, 79, 71, 19, 100, 80}, {16, 80, 71, 0}, {16, 45, 45, 0},
        {16, 45, 46, 14, 100, 105},
        {17, 45, 46, 15, 170, 46}, {17, 151, 81, 18, 120, 70}, {17, 150, 81, 0}, {17, 151, 80, 0},
        {18, 151, 81, 17, 120, 70}, {19, 69, 71, 16, 120, 70}, {19, 70, 71, 0}, {19, 69, 70, 0},
        {20, 46, 69, 21, 120, 70}, {20, 45, 69, 0}, {20, 69, 70, 0}, {20, 29, 150, 24, 200, 110},
        {20, 30, 150, 0},
        {21, 91, 131, 20, 80, 105}, {21, 29, 0, 22, 130, 80}, {21, 30, 0, 0}, {22, 211, 0, 21, 35, 80},
        {22, 210, 0, 0},
        {23, 0, 141, 29, 110, 30}, {23, 0, 140, 0}, {23, 0, 20, 20, 109, 109}, {23, 0, 21, 0},
        {24, 211, 0, 20, 30, 110}, {24, 156, 99, 25, 90, 120}, {24, 184, 0, 25, 90, 120}, {24, 155, 99, 0},
        {24, 185, 99, 0}, {24, 156, 100, 0}, {24, 69, 159, 28, 170, 80}, {24, 70, 159, 0},
        {25, 91, 111, 24, 180, 110}, {25, 91, 110, 0}, {25, 0, 29, 26, 80, 105}, {25, 0, 30, 0},
        {26, 0, 111, 25, 80, 35}, {26, 0, 29, 27, 80, 125}, {26, 0, 110, 0},
        {27, 0, 131, 26, 80, 35}, {27, 0, 130, 0}, {28, 201, 0, 24, 80, 60}, {28, 200, 0, 0},
        {29, 99, 81, 30, 170, 70}, {29, 100, 81, 0}, {29, 99, 80, 0}, {29, 100, 20, 23, 109, 109},
        // room 30: x > 200 wins over y <= 19
        {30, 201, 19, 29, 110, 110}, {30, 200, 19, 31, 110, 80}, {30, 200, 20, 0},
        {31, 0, 49, 30, 139, 60}, {31, 0, 50, 0},
        // room 1 has no rules, and there are no rooms 0 and 32
        {1, 0, 0, 0}, {1, 239, 159, 0}, {0, 0, 0, 0}, {32, 0, 0, 0},
    };
    for (const exit_case& c : cases) {
        int room = -7;
        uint16_t base = 4321;
        int matched = do_exit(c.room, offset_of(c.x, c.y), &room, &base);
        EXPECT_EQ(matched, c.target != 0) << "room " << c.room << " at " << c.x << "," << c.y;
        if (c.target) {
            EXPECT_EQ(room, c.target) << "room " << c.room << " at " << c.x << "," << c.y;
            EXPECT_EQ(base, offset_of(c.base_x, c.base_y)) << "room " << c.room << " at " << c.x << "," << c.y;
        } else {
            EXPECT_EQ(room, -7) << "a miss stores nothing";
            EXPECT_EQ(base, 4321) << "a miss stores nothing";
        }
    }
}

TEST(ExitRules, EveryAnchorBelowRow140LeavesTheseRooms)
{
    for (int room : {3, 4, 8, 14, 23, 26, 27})
        for (int pos = offset_of(0, 141); pos <= 65535; ++pos) {
            int target = 0;
            uint16_t base = 0;
            ASSERT_EQ(do_exit(room, pos, &target, &base), 1) << room << " " << pos;
            if (room == 14)
                ASSERT_EQ(target, pos % 240 <= 19 ? 12 : 20) << pos;
        }
}

namespace {

// Every rule as (from, to, base); room 5's first rule is tried for the rows
// of its corridor, 90 to 110, where the hero meets it at column 221.
struct arrival {
    int from, to, base;
};

std::vector<arrival> all_arrivals()
{
    std::vector<arrival> out;
    for (int room = 2; room <= 31; ++room)
        for (int i = 0; i < exit_table[room].count; ++i) {
            const exit_rule& r = exit_table[room].rules[i];
            if (!r.relative) {
                out.push_back({room, r.target, r.base});
                continue;
            }
            for (int y = 90; y <= 110; ++y)
                out.push_back({room, r.target, offset_of(221, y) + r.base});
        }
    return out;
}

} // namespace

TEST(ExitRules, ArrivalsAreFreeAndOutsideTheNewRoomsRules)
{
    // Known exceptions: room 8 entered from 9 and room 23 entered from 29
    // arrive inside an obstacle; room 11 entered from 12 arrives inside its
    // own rule back to room 12.
    for (const arrival& a : all_arrivals()) {
        game_state g;
        start_in_room(g, a.to);
        bool inside = collision(a.base, &g.obstacles) != 0;
        EXPECT_EQ(inside, (a.from == 9 && a.to == 8) || (a.from == 29 && a.to == 23))
            << a.from << " -> " << a.to;
        int target = 0;
        uint16_t base = 0;
        bool again = do_exit(a.to, a.base, &target, &base) != 0;
        EXPECT_EQ(again, a.from == 12 && a.to == 11) << a.from << " -> " << a.to;
    }
}

TEST(ExitRules, ArrivalsInsideObstaclesLeaveOneWayOut)
{
    struct { int room, x, y; const char* free; } cases[] = {
        {8, 121, 21, "L"},    // from room 9: only west, to (120, 21)
        {23, 109, 109, "R"},  // from room 29: only east
    };
    for (auto c : cases) {
        game_state g;
        start_in_room(g, c.room);
        for (const char* key : {"R", "L", "U", "D"}) {
            place_hero(g, c.x, c.y);
            run_passes(g, key, 1);
            bool moved = g.elf_delta != 0 || g.room != c.room;
            EXPECT_EQ(moved, key[0] == c.free[0]) << c.room << " " << key;
        }
    }
}

TEST(ExitRules, EveryRuleHasOneBackButTwo)
{
    std::set<std::pair<int, int>> links;
    for (const arrival& a : all_arrivals())
        links.insert({a.from, a.to});
    std::set<std::pair<int, int>> one_way;
    for (auto [from, to] : links)
        if (!links.count({to, from}))
            one_way.insert({from, to});
    EXPECT_EQ(one_way, (std::set<std::pair<int, int>>{{14, 20}, {23, 20}}));
}

TEST(ExitRules, ReachableRoomsFromTheStart)
{
    std::set<std::pair<int, int>> links;
    for (const arrival& a : all_arrivals())
        links.insert({a.from, a.to});
    std::set<int> seen = {start_room};
    for (bool grew = true; grew;) {
        grew = false;
        for (auto [from, to] : links)
            if (seen.count(from) && seen.insert(to).second)
                grew = true;
    }
    std::set<int> want;
    for (int r = 2; r <= 28; ++r)
        if (r != 23)
            want.insert(r);
    EXPECT_EQ(seen, want);
}
