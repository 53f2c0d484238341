/*
 * Writes a game state as one ordered JSON line, and drives the game through key-script steps.
 * run_steps puts each step's keys into the shared host.keyinput and then calls game_pass that many
 * times. Its pass counter runs across all the steps and the idle tail, so the numbers given to
 * on_room_change and the one returned are cumulative.
 */
#include "run_report.h"
#include "screen.h"

#include <nlohmann/json.hpp>

std::string state_json(const game_state& g, long passes)
{
    const entity& e = g.entities;
    nlohmann::ordered_json j = {
        {"passes", passes},
        {"room", g.room},
        {"bg_colour", g.bg_colour},
        {"elf_base", g.elf_base},
        {"elf_delta", g.elf_delta},
        {"elf_pos", g.elf_pos},
        {"elf_direction", g.elf_direction},
        {"sword_active", g.sword_active},
        {"sword_timer", g.sword_timer},
        {"tick", g.tick},
        {"entity", {{"x", e.x}, {"y", e.y}, {"width", e.width}, {"height", e.height},
                    {"direction", e.direction}, {"kind", e.kind}, {"ai_counter", e.ai_counter},
                    {"anim_counter", e.anim_counter}, {"talk_counter", e.talk_counter},
                    {"talk_limit", e.talk_limit}}},
    };
    return j.dump();
}

long run_steps(game_state& g, const std::vector<key_step>& steps, long idle,
               const std::function<void(long, const game_state&)>& on_room_change)
{
    long pass = 0;
    auto run = [&](uint16_t keys, long count) {
        host.keyinput = keys;
        for (long i = 0; i < count; ++i) {
            // The room is read before the pass, so a change is reported with the number of the
            // pass that made it, counting from 1.
            int room = g.room;
            game_pass(&g);
            ++pass;
            if (g.room != room && on_room_change)
                on_room_change(pass, g);
        }
    };
    for (const key_step& s : steps)
        run(s.keyinput, s.passes);
    run(0x03ff, idle);
    return pass;
}
