// The mailbox through which the emulator harness drives the probe ROM, and
// the offsets of its fields as the harness sees them from outside.
#pragma once

#include <stdint.h>

enum : uint32_t {
    probe_draw_room = 1,      // clear the screen, draw room `argument` in full
    probe_play = 2,           // the game from room `argument`, hero at `anchor`
    probe_blit = 3,           // picture at address `argument`, anchor `anchor`, for ever
    probe_draw_picture = 4,   // the same, once, over what the screen shows
};

enum : int { probe_test_pictures = 3 };

struct probe_mailbox {
    uint32_t ready;           // 1 once the probe waits for commands
    uint32_t command;         // written last by the harness; 0 once taken
    int32_t argument;         // room number, or the address of a picture
    int32_t anchor;
    uint32_t done;            // commands finished, or drawings made
    uint32_t test_pictures[probe_test_pictures];   // block, lace, veil
};

namespace probe_layout {
enum : uint32_t { ready = 0, command = 4, argument = 8, anchor = 12, done = 16, test_pictures = 20 };
}

static_assert(sizeof(probe_mailbox) == 32, "the harness reads the mailbox by these offsets");
