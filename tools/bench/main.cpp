// elfshore-bench: how fast the host runs the game, and how much drawing a
// pass does. Prints figures; asserts nothing.
//
// For rooms 5, 12 and 31: passes per second with no key held, and with the
// hero walking left and right (20 passes each way), and the pixel writes
// of one moving pass.
#include "game_state.h"
#include "screen.h"

#include <chrono>
#include <cstdio>

static double seconds_since(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Runs `passes` passes, walking when `walk` is set; returns passes per second.
static double run(game_state& g, long passes, bool walk)
{
    auto t0 = std::chrono::steady_clock::now();
    for (long i = 0; i < passes; ++i) {
        host.keyinput = !walk ? 0x03ff : (i / 20) % 2 == 0 ? (uint16_t)(0x03ff & ~key_left) : (uint16_t)(0x03ff & ~key_right);
        game_pass(&g);
    }
    return passes / seconds_since(t0);
}

int main()
{
    const long idle_passes = 2000000, moving_passes = 20000;
    std::printf("%-6s %18s %20s %24s\n", "room", "idle passes/s", "moving passes/s", "pixel writes/moving pass");
    for (int room : {5, 12, 31}) {
        static game_state g;
        game_start(&g, room);
        host.keyinput = 0x03ff;
        for (int i = 0; i < 52; ++i)   // the opening sword hold
            game_pass(&g);
        double idle = run(g, idle_passes, false);
        uint64_t writes0 = host.pixel_writes;
        double moving = run(g, moving_passes, true);
        double writes = (double)(host.pixel_writes - writes0) / moving_passes;
        if (g.room != room)
            std::printf("(left room %d for %d while walking)\n", room, g.room);
        std::printf("%-6d %18.0f %20.0f %24.1f\n", room, idle, moving, writes);
    }
    return 0;
}
