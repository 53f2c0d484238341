// Small shared operations of the game loop: the obstacle test, the hit tests
// of the sword and talk actions, the background-colour erase boxes and the
// screen clear before a talk.
#pragma once

#include "records.h"

enum : int { hit_margin = 20 };

/// 1 when `offset` lies strictly inside a rectangle of the list, else 0.
/// A null list holds nothing.
int collision(int offset, const obstacle* list);

/// Hit tests: the first record of the list whose box, widened by
/// hit_margin, holds the point `pos`, or null. Bounds are inclusive.
const entity* collision_north_sword(int pos, const entity* list);
const entity* collision_east_sword(int pos, const entity* list);
const entity* collision_south_sword(int pos, const entity* list);
const entity* collision_west_sword(int pos, const entity* list);

/// Paints the 30 x 30 erase square at `anchor` in the colour behind `colour`.
void draw_black(int anchor, const int* colour);

/// Paint the part of the hero's frame that each sword pose reaches out to.
void draw_black_sword_north(int anchor, const int* colour);
void draw_black_sword_south(int anchor, const int* colour);
void draw_black_sword_west(int anchor, const int* colour);
void draw_black_sword_east(int anchor, const int* colour);

/// Paints the rectangle of columns x0..x1, rows y0..y1 relative to
/// `anchor` (plain offset arithmetic, nothing outside the screen).
void paint_box(int anchor, int x0, int x1, int y0, int y1, int colour);

/// Paints every pixel of the screen black, in increasing offset order.
void clear_screen_black();

/// Clears the screen and draws room `room` in full, with a colour variable
/// of its own; `bg_colour` of the caller is not changed.
void clearscreen_full(int room, int colour);
