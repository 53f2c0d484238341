// What the host build of the same game shows and knows, for comparison with
// the console: screens after the same inputs, room draws, and which rooms
// the hero can reach from the start room.
#pragma once

#include "game_state.h"

#include <cstdint>
#include <vector>

using screen_pixels_t = std::vector<uint16_t>;

/// The host's framebuffer.
screen_pixels_t host_screen();

/// Start-up and the passes of the opening sword hold, on the host.
void host_start_and_open(game_state& g);

/// One host pass with `keys` held (key register value, held keys as 0).
void host_pass(game_state& g, uint16_t keys);

/// Room `room`'s full draw on a black screen, as elfshore-pictures --room.
screen_pixels_t host_room_draw(int room);

/// Where the hero first enters a room and a straight walk it can take there.
struct room_entry {
    int room;
    uint16_t base;        // the anchor it enters at
    uint16_t walk_key;    // the direction key of the longest straight walk
    int walk_steps;       // pixels it can walk that way before a wall or an exit
};

/// Every room the hero can walk into from `start` (entering at `base`),
/// following the game's obstacle test and exit rules; in the order found.
std::vector<room_entry> rooms_reachable_from(int start, uint16_t base);

/// True when the picture named `name` has stored pixels in this build.
bool picture_has_art(const char* name);
