// Rooms: the room table, room loading, the full draws with their scenery
// layers, and the exit rules that join the rooms.
#pragma once

#include <stdint.h>
#include "records.h"

enum : int { room_count = 31 };

/// Clears the screen, fills the two list heads from the room table (room
/// 17's bag is placed as kind_none once taken) and draws the room in full.
/// A room number outside 1..31 leaves only the black screen.
void load_room(const int* room, int* bg_colour, entity* entities,
               obstacle* obstacles, const entity* erased_entities);

/// Room `room`'s full draw: stores the room colour into *colour, paints the
/// fills, then the plain and the sprites layer. Nothing for rooms outside
/// 1..31.
void room_full_draw(int room, int* colour);

/// The extra full draw that no room uses.
void draw_bg_room_dungeon1(int* colour);

/// The room's plain layer (every room 1..31; nothing otherwise).
void draw_plain_layer(int room, int* colour);

/// The room's sprites layer (every room 1..31; nothing otherwise).
void draw_sprites_layer(int room, int* colour);

/// The sprites layers other code calls by name.
void draw_bg_room1_docks_sprites(int* colour);
void draw_bg_room2_docks_sprites(int* colour);
void draw_bg_room3_sprites(int* colour);
void draw_bg_room4_sprites(int* colour);

/// Tests room `room`'s exit rules in order with the hero's anchor `pos`.
/// On the first match stores the target room and the hero's new base and
/// returns 1; otherwise stores nothing and returns 0. Room 1 and numbers
/// outside 2..31 have no rules.
int do_exit(int room, int pos, int* room_out, uint16_t* elf_base);
