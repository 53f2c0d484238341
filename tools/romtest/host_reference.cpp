// The host side of the console comparisons: the same game code run on the
// host machine, and a walk over the rooms through the exit rules.
#include "host_reference.h"

#include "picture_index.h"
#include "rooms.h"
#include "screen.h"
#include "screen_ops.h"

#include <algorithm>
#include <bitset>
#include <deque>
#include <memory>

// Copies all screen_pixels halfwords of host.framebuffer, so later host passes do not change the
// returned screen.
screen_pixels_t host_screen() { return {host.framebuffer, host.framebuffer + screen_pixels}; }

void host_start_and_open(game_state& g)
{
    // Every bit of the ten-key register set means no key is held, since held keys read as 0.
    host.keyinput = 0x03ff;
    game_start(&g);
    while (g.sword_active)
        game_pass(&g);
}

void host_pass(game_state& g, uint16_t keys)
{
    host.keyinput = keys;
    game_pass(&g);
    // Releases the keys again, so that code running after this pass sees none held.
    host.keyinput = 0x03ff;
}

screen_pixels_t host_room_draw(int room)
{
    int colour = 0;
    clear_screen_black();
    room_full_draw(room, &colour);
    return host_screen();
}

bool picture_has_art(const char* name)
{
    const picture_info* info = find_picture(name);
    return info && info->present && info->stored > 0;
}

namespace {

// One entry for every uint16_t value, so any anchor, including one wrapped by the cast below,
// indexes the bitsets directly.
enum : int { anchors = 65536 };

struct move {
    uint16_t key;
    int change;
};
// A vertical step is 240 anchors, one screen row; a horizontal step is one pixel.
constexpr move moves[] = {{key_right, 1}, {key_left, -1}, {key_up, -240}, {key_down, 240}};

// Each room's obstacle test over every anchor the hero can have.
std::vector<std::bitset<anchors>> blocked_anchors()
{
    std::vector<std::bitset<anchors>> blocked(room_count + 1);
    uint16_t saved[screen_pixels];
    // The framebuffer is saved before the room loads and copied back after them, so the walk
    // leaves the host screen as it found it.
    std::copy(host.framebuffer, host.framebuffer + screen_pixels, saved);
    for (int room = 1; room <= room_count; ++room) {
        game_state g{};
        g.room = room;
        g.erased_entities.kind = kind_none;
        load_room(&g.room, &g.bg_colour, &g.entities, &g.obstacles, &g.erased_entities);
        for (int pos = 0; pos < anchors; ++pos)
            blocked[room][pos] = collision(pos, &g.obstacles) != 0;
    }
    std::copy(saved, saved + screen_pixels, host.framebuffer);
    return blocked;
}

}

std::vector<room_entry> rooms_reachable_from(int start, uint16_t base)
{
    auto blocked = blocked_anchors();
    // Allocated on the heap because it holds (room_count + 1) * 65536 bits.
    auto seen = std::make_unique<std::bitset<(room_count + 1) * anchors>>();
    std::vector<room_entry> found;
    std::deque<std::pair<int, uint16_t>> queue;
    // Each (room, anchor) pair is queued once. Only the first entry into a room is recorded, so
    // rooms appear in breadth-first order with the anchor of the first exit found into them.
    auto visit = [&](int room, uint16_t pos, bool entry) {
        if (seen->test((std::size_t)room * anchors + pos))
            return;
        seen->set((std::size_t)room * anchors + pos);
        queue.emplace_back(room, pos);
        bool known = std::any_of(found.begin(), found.end(), [&](const room_entry& e) { return e.room == room; });
        if (entry && !known)
            found.push_back({room, pos, 0, 0});
    };
    visit(start, base, true);
    while (!queue.empty()) {
        auto [room, pos] = queue.front();
        queue.pop_front();
        for (const move& m : moves) {
            // The cast wraps, so anchor 0 moved left becomes 65535.
            uint16_t next = (uint16_t)(pos + m.change);
            if (blocked[room][next])
                continue;
            int target = 0;
            uint16_t new_base = 0;
            if (do_exit(room, next, &target, &new_base))
                visit(target, new_base, true);
            else
                visit(room, next, false);
        }
    }
    // For each entry, tries every direction for up to 1000 steps, stopping before a wall or an
    // exit. Only a strictly longer walk replaces the best one, so ties keep the earlier key in
    // `moves`. If every direction is blocked at once, walk_key stays 0.
    for (room_entry& e : found) {
        for (const move& m : moves) {
            uint16_t pos = e.base;
            int steps = 0;
            int target = 0;
            uint16_t new_base = 0;
            while (steps < 1000) {
                uint16_t next = (uint16_t)(pos + m.change);
                if (blocked[e.room][next] || do_exit(e.room, next, &target, &new_base))
                    break;
                pos = next;
                ++steps;
            }
            if (steps > e.walk_steps) {
                e.walk_steps = steps;
                e.walk_key = m.key;
            }
        }
    }
    return found;
}
