// A long run of random keys, held in bursts so the hero really travels:
// the game keeps running, reaches rooms far from the start, and never
// writes outside the framebuffer. Run under the sanitizers too, where any
// stray access, overflow or undefined arithmetic stops it.
#include "key_script.h"
#include "key_script.h"
#include "screen_fixture.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <set>

namespace {

// A burst: which keys are held, for how many passes. Directions make up
// most of the run; B, A, a few pairs and idle stretches are mixed in. A is
// kept short, since each talk that finds someone redraws the whole room.
struct burst {
    const char* keys;
    long passes;
};

burst next_burst(std::mt19937& random)
{
    static const char* const directions[] = {"R", "L", "U", "D"};
    static const char* const pairs[] = {"RL", "UD", "RU", "LD", "RB", "UA", "RLUDAB"};
    uint32_t kind = random() % 100, length = 10 + random() % 291;
    if (kind < 80)
        return {directions[random() % 4], length};
    if (kind < 86)
        return {"B", (long)(1 + random() % 120)};
    if (kind < 90)
        return {"A", (long)(1 + random() % 3)};
    if (kind < 95)
        return {pairs[random() % 7], length};
    return {"-", length};
}

} // namespace

TEST(Soak, AMillionRandomPassesStayInsideTheFramebuffer)
{
    std::mt19937 random(20240611);
    game_state g;
    reset_host();
    game_start(&g);
    std::set<int> rooms = {g.room};
    long passes = 0, moves = 0;
    while (passes < 1000000) {
        burst b = next_burst(random);
        uint16_t keys = (uint16_t)keys_to_register(b.keys);
        host.keyinput = keys;
        for (long i = 0; i < b.passes; ++i) {
            uint16_t delta = g.elf_delta;
            int room = g.room;
            game_pass(&g);
            moves += g.elf_delta != delta || g.room != room;
            rooms.insert(g.room);
        }
        passes += b.passes;
        // The host's registers lie right after the framebuffer: a write past
        // its end would show here.
        ASSERT_EQ(host.keyinput, keys) << "after " << passes << " passes";
        ASSERT_EQ(host.dispcnt, 0x0403) << "after " << passes << " passes";
        ASSERT_GE(g.room, 1);
        ASSERT_LE(g.room, 31);
    }
    EXPECT_GE(rooms.size(), 15u) << "rooms visited: " << testing::PrintToString(rooms);
    std::printf("soak: %ld passes, %ld with a step, %zu rooms: %s\n", passes, moves, rooms.size(),
                testing::PrintToString(rooms).c_str());
}
