// The record in which the console keeps the whole game state, and the
// offsets of the fields the emulator tests read from outside (the layout on
// the console's 32-bit ARM, checked where the record is compiled).
#pragma once

#include <stdint.h>

struct game_state;

namespace console_layout {
enum : uint32_t {
    room = 0,
    bg_colour = 4,
    elf_base = 8,       // uint16
    elf_delta = 10,     // uint16
    elf_pos = 12,       // uint16
    elf_direction = 16,
    sword_active = 20,
    sword_timer = 24,
    tick = 28,
    entity_x = 32,      // the working entity record
    entity_y = 36,
    entity_direction = 48,
    entity_kind = 52,
    passes = 144,       // console_record::passes
};
}

#ifdef __arm__
#include <stddef.h>
#include "game_state.h"

struct console_record {
    game_state game;
    volatile uint32_t passes;   // passes finished since start-up
};

static_assert(offsetof(game_state, room) == console_layout::room);
static_assert(offsetof(game_state, bg_colour) == console_layout::bg_colour);
static_assert(offsetof(game_state, elf_base) == console_layout::elf_base);
static_assert(offsetof(game_state, elf_delta) == console_layout::elf_delta);
static_assert(offsetof(game_state, elf_pos) == console_layout::elf_pos);
static_assert(offsetof(game_state, elf_direction) == console_layout::elf_direction);
static_assert(offsetof(game_state, sword_active) == console_layout::sword_active);
static_assert(offsetof(game_state, sword_timer) == console_layout::sword_timer);
static_assert(offsetof(game_state, tick) == console_layout::tick);
static_assert(offsetof(game_state, entities) + offsetof(entity, x) == console_layout::entity_x);
static_assert(offsetof(game_state, entities) + offsetof(entity, y) == console_layout::entity_y);
static_assert(offsetof(game_state, entities) + offsetof(entity, direction) == console_layout::entity_direction);
static_assert(offsetof(game_state, entities) + offsetof(entity, kind) == console_layout::entity_kind);
static_assert(offsetof(console_record, passes) == console_layout::passes);
#endif
