// The shape of the room table: fixed data that room loading, the full
// draws, the layers and the exit rules read. The game never changes it.
#pragma once

#include <stdint.h>
#include "picture.h"

/// One entity record of the table; direction, ai_counter and anim_counter
/// always start as dir_south, 0 and 0.
struct room_entity_row {
    int kind;
    int x, y, width, height;
    int talk_counter, talk_limit;
};

struct room_rect {
    int x, y, width, height;
};

/// A fill rectangle, both bounds inclusive. `black` paints 0x0000 instead
/// of the room colour.
struct room_fill {
    int16_t x0, x1, y0, y1;
    bool black;
};

/// A scenery placement: a picture at a fixed anchor.
struct placement {
    const picture* pic;
    int anchor;
};

struct room_layer {
    const placement* items;
    int count;
};

struct room_row {
    const room_entity_row* entities;   // 1 record, 2 in room 2
    int entity_count;
    const room_rect* obstacles;        // 1..7 rectangles
    int obstacle_count;
    uint16_t colour;
    const room_fill* fills;
    int fill_count;
};

/// Rows 1..31; row 0 is unused.
extern const room_row room_table[32];

/// Each room's two scenery layers, rows 1..31; row 0 is unused.
extern const room_layer plain_layers[32];
extern const room_layer sprites_layers[32];

/// An exit rule: lower bounds strict, upper bounds inclusive, on the
/// anchor's column x, row y and offset pos. `relative` takes the new base
/// as pos + base instead of base.
struct exit_rule {
    int x_gt, x_le, y_gt, y_le, pos_gt, pos_le;
    int target;
    int base;
    bool relative;
};

struct room_exits {
    const exit_rule* rules;
    int count;
};

/// Rows 1..31 (room 1 has no rules); row 0 is unused.
extern const room_exits exit_table[32];
