// The game loop's state and its entry points. The loop owns every piece of
// game state for the whole run and lends it to callees by address.
//
// A port runs game_start once and then game_pass for ever (the console's
// main), or as many passes as it likes (the host runner, tools and tests).
#pragma once

#include <stdint.h>
#include "records.h"

enum : int {
    start_room = 5,
    start_elf_base = 26530,   // the anchor (130, 110)
};

struct game_state {
    int room;
    int bg_colour;
    uint16_t elf_base;
    uint16_t elf_delta;
    uint16_t elf_pos;
    int elf_direction;
    int sword_active;
    int sword_timer;
    int tick;
    entity entities;          // the working record, head of the room's list
    obstacle obstacles;       // head of the room's obstacle list
    entity erased_entities;   // the taken-items record
};

/// Start-up: display mode, hero at the start anchor facing south inside a
/// sword hold, room start_room loaded. Loads `first_room` instead of
/// start_room when given (host tests and benchmarks only).
void game_start(game_state* g, int first_room = start_room);

/// One pass of the main loop.
void game_pass(game_state* g);

/// Records `kind` in the taken-items record `record`.
void add_erasedentity(int kind, entity* record);

/// 1 when a record of the list starting at `record` holds `kind`, else 0.
int access_erasedentity(int kind, const entity* record);
