// The scenery layers of every room: pictures at fixed anchors, drawn in
// order. The plain layer is drawn again after every hero step; the sprites
// layer only by the full draw (and in rooms 1 to 4 a few more times).
#include "picture_ops.h"
#include "room_data.h"

// (x, y) as a screen offset; anchors may lie off the screen.
static constexpr int at(int x, int y) { return x + 240 * y; }

// Room 1 has no plain layer, so its hero steps redraw no scenery; these four trees are drawn by
// the full draw and, room 1 being in the 1 to 4 range, also by kobold_step and end_sword_hold.
static constexpr placement bg_room1_docks_sprites[] = {
    {&pic_tree, at(0, 0)}, {&pic_tree, at(100, 100)}, {&pic_tree, at(50, 50)},
    {&pic_tree, at(130, 140)},
};

// Room 2's five grass tufts, redrawn after every hero step; at(105, 45) is 105 + 10800 = 10905.
static constexpr placement bg_room2_docks_plain[] = {
    {&pic_grass2, at(100, 100)}, {&pic_grass2, at(110, 100)}, {&pic_grass2, at(100, 130)},
    {&pic_grass2, at(105, 45)}, {&pic_grass2, at(45, 80)},
};
// Room 2's sprites: coast1 at at(10, 140) = 33610, three tree2, and a column at x 0 stepping 20
// rows, with one tree2 at row 60 among the plant1 pictures. Room 2 being in the 1 to 4 range,
// kobold_step and end_sword_hold redraw it too.
static constexpr placement bg_room2_docks_sprites[] = {
    {&pic_coast1, at(10, 140)}, {&pic_tree2, at(150, 40)}, {&pic_tree2, at(50, 100)},
    {&pic_tree2, at(150, 100)}, {&pic_plant1, at(0, 0)}, {&pic_plant1, at(0, 20)},
    {&pic_plant1, at(0, 40)}, {&pic_tree2, at(0, 60)}, {&pic_plant1, at(0, 100)},
    {&pic_plant1, at(0, 120)},
};

// Room 3 has no plain layer, so its hero steps redraw nothing. The tree2 column at x 0 steps 30
// rows from 0 to 180, and at(0, 180) = 43200 lies past row 159, the last row the dungeon fill
// paints.
static constexpr placement bg_room3_sprites[] = {
    {&pic_tree2, at(0, 0)}, {&pic_tree2, at(0, 30)}, {&pic_tree2, at(0, 60)},
    {&pic_tree2, at(0, 90)}, {&pic_tree2, at(0, 120)}, {&pic_tree2, at(0, 150)},
    {&pic_tree2, at(0, 180)}, {&pic_tree2, at(210, 0)}, {&pic_tree2, at(210, 30)},
    {&pic_tree2, at(210, 120)}, {&pic_tree2, at(210, 140)}, {&pic_tree2, at(30, 15)},
    {&pic_tree2, at(65, 65)}, {&pic_tree2, at(165, 35)},
};

// Room 4's grass; at(150, 205) = 150 + 49200 = 49350 and at(145, 180) = 43345 both lie below row
// 159, so draw_picture receives anchors past the painted area.
static constexpr placement bg_room4_plain[] = {
    {&pic_grass2, at(120, 80)}, {&pic_grass2, at(170, 55)}, {&pic_grass2, at(130, 130)},
    {&pic_grass2, at(150, 205)}, {&pic_grass2, at(145, 180)},
};
// Room 4's cliff row along y 0 out to x 220, then cave2 at at(100, 30) = 7300, drawn after the
// row.
static constexpr placement bg_room4_sprites[] = {
    {&pic_cliff3, at(0, 0)}, {&pic_cliff4, at(40, 0)}, {&pic_cliff3, at(60, 0)},
    {&pic_cliff4, at(40, 0)}, {&pic_cliff3, at(100, 0)}, {&pic_cliff4, at(120, 0)},
    {&pic_cliff3, at(140, 0)}, {&pic_cliff4, at(160, 0)}, {&pic_cliff3, at(180, 0)},
    {&pic_cliff4, at(200, 0)}, {&pic_cliff3, at(220, 0)}, {&pic_cave2, at(100, 30)},
};

// Room 5 is start_room, and the hero starts at 26530, which is (130, 110). Its last five entries
// repeat room 4's grass except at(170, 75) in place of at(170, 55).
static constexpr placement bg_room5_docks_plain[] = {
    {&pic_plant1, at(20, 90)}, {&pic_plant1, at(10, 110)}, {&pic_plant1, at(103, 110)},
    {&pic_grass2, at(120, 80)}, {&pic_grass2, at(170, 75)}, {&pic_grass2, at(130, 130)},
    {&pic_grass2, at(150, 205)}, {&pic_grass2, at(145, 180)},
};
// Room 4's cliff row with coast1 at at(10, 140) = 33610 in place of the cave. Rooms 5 to 31 are
// outside the 1 to 4 range, so only the full draw draws this layer.
static constexpr placement bg_room5_docks_sprites[] = {
    {&pic_cliff3, at(0, 0)}, {&pic_cliff4, at(40, 0)}, {&pic_cliff3, at(60, 0)},
    {&pic_cliff4, at(40, 0)}, {&pic_cliff3, at(100, 0)}, {&pic_cliff4, at(120, 0)},
    {&pic_cliff3, at(140, 0)}, {&pic_cliff4, at(160, 0)}, {&pic_cliff3, at(180, 0)},
    {&pic_cliff4, at(200, 0)}, {&pic_cliff3, at(220, 0)}, {&pic_coast1, at(10, 140)},
};

// Room 6's four plant1 pictures, each redrawn after every hero step; at(172, 52) = 172 + 12480 =
// 12652.
static constexpr placement bg_room6_docks_plain[] = {
    {&pic_plant1, at(30, 60)}, {&pic_plant1, at(75, 55)}, {&pic_plant1, at(130, 65)},
    {&pic_plant1, at(172, 52)},
};
// Identical to room 5's sprites, entry for entry.
static constexpr placement bg_room6_docks_sprites[] = {
    {&pic_cliff3, at(0, 0)}, {&pic_cliff4, at(40, 0)}, {&pic_cliff3, at(60, 0)},
    {&pic_cliff4, at(40, 0)}, {&pic_cliff3, at(100, 0)}, {&pic_cliff4, at(120, 0)},
    {&pic_cliff3, at(140, 0)}, {&pic_cliff4, at(160, 0)}, {&pic_cliff3, at(180, 0)},
    {&pic_cliff4, at(200, 0)}, {&pic_cliff3, at(220, 0)}, {&pic_coast1, at(10, 140)},
};

// Room 7's three plant1 pictures, listed in the order x 130, 200, then 100 rather than left to
// right.
static constexpr placement bg_room7_docks_plain[] = {
    {&pic_plant1, at(130, 60)}, {&pic_plant1, at(200, 51)}, {&pic_plant1, at(100, 58)},
};
// Room 5's sprites plus coastright1 at at(200, 70) = 17000, drawn last. Room 7's one exit rule, x
// <= 4, leads back to room 6.
static constexpr placement bg_room7_docks_sprites[] = {
    {&pic_cliff3, at(0, 0)}, {&pic_cliff4, at(40, 0)}, {&pic_cliff3, at(60, 0)},
    {&pic_cliff4, at(40, 0)}, {&pic_cliff3, at(100, 0)}, {&pic_cliff4, at(120, 0)},
    {&pic_cliff3, at(140, 0)}, {&pic_cliff4, at(160, 0)}, {&pic_cliff3, at(180, 0)},
    {&pic_cliff4, at(200, 0)}, {&pic_cliff3, at(220, 0)}, {&pic_coast1, at(10, 140)},
    {&pic_coastright1, at(200, 70)},
};

// Room 8 has no plain layer. Two columns of eight tiles, tile2left at x 100 and tile2right at x
// 150, each from row 0 to row 140 every 20 rows; at(150, 140) = 33750.
static constexpr placement bg_room8_docks_sprites[] = {
    {&pic_tile2left, at(100, 0)}, {&pic_tile2left, at(100, 20)}, {&pic_tile2left, at(100, 40)},
    {&pic_tile2left, at(100, 60)}, {&pic_tile2left, at(100, 80)}, {&pic_tile2left, at(100, 100)},
    {&pic_tile2left, at(100, 120)}, {&pic_tile2left, at(100, 140)}, {&pic_tile2right, at(150, 0)},
    {&pic_tile2right, at(150, 20)}, {&pic_tile2right, at(150, 40)}, {&pic_tile2right, at(150, 60)},
    {&pic_tile2right, at(150, 80)}, {&pic_tile2right, at(150, 100)},
    {&pic_tile2right, at(150, 120)}, {&pic_tile2right, at(150, 140)},
};

// Room 9's 31 pictures: tiles along rows 40 and 140, a tile2right column at x 180 from row 40 to
// 140, and gnome_door at at(80, 20) = 4880, drawn last. There is no plain layer, so hero steps
// redraw none of them.
static constexpr placement bg_room9_docks_sprites[] = {
    {&pic_tile2left, at(0, 40)}, {&pic_tile2left, at(20, 40)}, {&pic_tile2left, at(40, 40)},
    {&pic_tile2left, at(0, 100)}, {&pic_tile2left, at(20, 100)}, {&pic_tile2left, at(40, 100)},
    {&pic_tile2left, at(0, 0)}, {&pic_tile2left, at(40, 40)}, {&pic_tile2left, at(40, 100)},
    {&pic_tile2left, at(40, 120)}, {&pic_tile2left, at(40, 140)}, {&pic_tile2right, at(0, 0)},
    {&pic_tile2right, at(180, 40)}, {&pic_tile2right, at(180, 60)}, {&pic_tile2right, at(180, 80)},
    {&pic_tile2right, at(180, 100)}, {&pic_tile2right, at(180, 120)},
    {&pic_tile2right, at(180, 140)}, {&pic_tile2, at(60, 40)}, {&pic_tile2, at(80, 40)},
    {&pic_tile2, at(100, 40)}, {&pic_tile2, at(140, 40)}, {&pic_tile2, at(160, 40)},
    {&pic_tile2, at(180, 40)}, {&pic_tile2down, at(60, 140)}, {&pic_tile2down, at(80, 140)},
    {&pic_tile2down, at(100, 140)}, {&pic_tile2down, at(140, 140)}, {&pic_tile2down, at(160, 140)},
    {&pic_tile2down, at(180, 140)}, {&pic_gnome_door, at(80, 20)},
};

// Room 10's stairs at at(70, 70) = 16870. The exit to room 11 tests 70 < x <= 89 and 70 < y <= 89,
// a box starting just past this anchor; being plain, the stairs are redrawn after every hero step.
static constexpr placement bg_room10_docks_plain[] = {
    {&pic_stairs1, at(70, 70)},
};
// Room 10's walls: a tile2left column at x 40 down to row 140, tile2 along row 40 and tile2down
// along row 140, each from x 60 to 180 every 20.
static constexpr placement bg_room10_docks_sprites[] = {
    {&pic_tile2left, at(40, 40)}, {&pic_tile2left, at(40, 40)}, {&pic_tile2left, at(40, 40)},
    {&pic_tile2left, at(40, 60)}, {&pic_tile2left, at(40, 80)}, {&pic_tile2left, at(40, 100)},
    {&pic_tile2left, at(40, 120)}, {&pic_tile2left, at(40, 140)}, {&pic_tile2, at(60, 40)},
    {&pic_tile2, at(80, 40)}, {&pic_tile2, at(100, 40)}, {&pic_tile2, at(120, 40)},
    {&pic_tile2, at(140, 40)}, {&pic_tile2, at(160, 40)}, {&pic_tile2, at(180, 40)},
    {&pic_tile2down, at(60, 140)}, {&pic_tile2down, at(80, 140)}, {&pic_tile2down, at(100, 140)},
    {&pic_tile2down, at(120, 140)}, {&pic_tile2down, at(140, 140)}, {&pic_tile2down, at(160, 140)},
    {&pic_tile2down, at(180, 140)},
};

// Room 11 draws the same stairs at the same anchor, and its rule back to room 10 tests the same
// box, so the two rooms join at one spot.
static constexpr placement bg_room11_docks_plain[] = {
    {&pic_stairs1, at(70, 70)},
};
// Room 11's walls: a tile2left column at x 0, tile2 along row 0 from x 20 to 220, and tile2down
// along row 140 from x 0 to 200.
static constexpr placement bg_room11_docks_sprites[] = {
    {&pic_tile2left, at(0, 0)}, {&pic_tile2left, at(0, 20)}, {&pic_tile2left, at(0, 40)},
    {&pic_tile2left, at(0, 40)}, {&pic_tile2left, at(0, 40)}, {&pic_tile2left, at(0, 60)},
    {&pic_tile2left, at(0, 80)}, {&pic_tile2left, at(0, 100)}, {&pic_tile2left, at(0, 120)},
    {&pic_tile2left, at(0, 140)}, {&pic_tile2, at(20, 0)}, {&pic_tile2, at(40, 0)},
    {&pic_tile2, at(60, 0)}, {&pic_tile2, at(80, 0)}, {&pic_tile2, at(100, 0)},
    {&pic_tile2, at(120, 0)}, {&pic_tile2, at(140, 0)}, {&pic_tile2, at(160, 0)},
    {&pic_tile2, at(180, 0)}, {&pic_tile2, at(200, 0)}, {&pic_tile2, at(220, 0)},
    {&pic_tile2down, at(0, 140)}, {&pic_tile2down, at(20, 140)}, {&pic_tile2down, at(40, 140)},
    {&pic_tile2down, at(60, 140)}, {&pic_tile2down, at(80, 140)}, {&pic_tile2down, at(100, 140)},
    {&pic_tile2down, at(120, 140)}, {&pic_tile2down, at(140, 140)}, {&pic_tile2down, at(160, 140)},
    {&pic_tile2down, at(180, 140)}, {&pic_tile2down, at(200, 140)},
};

// Room 12's house2 at at(20, 0) = 20; the exit to room 13 tests 20 < x <= 119 and y <= 69,
// starting just right of this anchor's column.
static constexpr placement bg_room12_docks_plain[] = {
    {&pic_house2, at(20, 0)},
};
// Room 12 has no side columns: tile2 along row 0 from x 20 to 220 and tile2down along row 140 from
// x 0 to 220. The full draw draws the tile at at(20, 0) after the house; a hero step redraws the
// house alone.
static constexpr placement bg_room12_docks_sprites[] = {
    {&pic_tile2, at(20, 0)}, {&pic_tile2, at(40, 0)}, {&pic_tile2, at(60, 0)},
    {&pic_tile2, at(80, 0)}, {&pic_tile2, at(100, 0)}, {&pic_tile2, at(120, 0)},
    {&pic_tile2, at(140, 0)}, {&pic_tile2, at(160, 0)}, {&pic_tile2, at(180, 0)},
    {&pic_tile2, at(200, 0)}, {&pic_tile2, at(220, 0)}, {&pic_tile2down, at(0, 140)},
    {&pic_tile2down, at(20, 140)}, {&pic_tile2down, at(40, 140)}, {&pic_tile2down, at(60, 140)},
    {&pic_tile2down, at(80, 140)}, {&pic_tile2down, at(100, 140)}, {&pic_tile2down, at(120, 140)},
    {&pic_tile2down, at(140, 140)}, {&pic_tile2down, at(160, 140)}, {&pic_tile2down, at(180, 140)},
    {&pic_tile2down, at(200, 140)}, {&pic_tile2down, at(220, 140)},
};

// Room 13's chest1 picture at at(50, 50) = 12050 and door2 at at(85, 120) = 28885; the exit back
// to room 12 tests 90 < x <= 134 and y > 130, just right of and below the door's anchor.
static constexpr placement bg_room13_docks_plain[] = {
    {&pic_chest1, at(50, 50)}, {&pic_door2, at(85, 120)},
};
// The house walls: corner and north pieces along row 0 at x 0, 45, 89, 133 and 177, west and east
// pieces at rows 45 and 90, and a lower wall along row 112. Rooms 15 to 22 and 25 to 28 are built
// from the same pieces.
static constexpr placement bg_room13_docks_sprites[] = {
    {&pic_housewallleftcorner1, at(0, 0)}, {&pic_housewallnorth1, at(45, 0)},
    {&pic_housewallnorth1, at(89, 0)}, {&pic_housewallnorth1, at(133, 0)},
    {&pic_housewallrightcorner1, at(177, 0)}, {&pic_housewallwest1, at(0, 45)},
    {&pic_housewallwest1, at(0, 90)}, {&pic_housewalleast1, at(177, 45)},
    {&pic_housewalleast1, at(177, 90)}, {&pic_housewallleftlowercorner, at(0, 112)},
    {&pic_housewallnorth1, at(20, 112)}, {&pic_housewallnorth1, at(40, 112)},
    {&pic_housewallnorth1, at(130, 112)}, {&pic_housewallnorth1, at(175, 112)},
    {&pic_housewallrightlowercorner, at(170, 112)},
};

// Room 14's two houses, redrawn after every hero step. house2_east sits at at(146, 30) = 7346, and
// the exit to room 16 tests x > 146 and 80 < y <= 119, right of its anchor column.
static constexpr placement bg_room14_docks_plain[] = {
    {&pic_house2_east, at(146, 30)}, {&pic_house3, at(0, 0)},
};
// A tile2right column at x 220 from row 0 to 140 and tile2 along row 0 from x 20 to 220; the exit
// to room 12 tests x <= 19, left of where the tile row starts.
static constexpr placement bg_room14_docks_sprites[] = {
    {&pic_tile2right, at(220, 0)}, {&pic_tile2right, at(220, 20)}, {&pic_tile2right, at(220, 40)},
    {&pic_tile2right, at(220, 60)}, {&pic_tile2right, at(220, 80)},
    {&pic_tile2right, at(220, 100)}, {&pic_tile2right, at(220, 120)},
    {&pic_tile2right, at(220, 140)}, {&pic_tile2, at(20, 0)}, {&pic_tile2, at(40, 0)},
    {&pic_tile2, at(60, 0)}, {&pic_tile2, at(80, 0)}, {&pic_tile2, at(100, 0)},
    {&pic_tile2, at(120, 0)}, {&pic_tile2, at(140, 0)}, {&pic_tile2, at(160, 0)},
    {&pic_tile2, at(180, 0)}, {&pic_tile2, at(200, 0)}, {&pic_tile2, at(220, 0)},
};

// Room 15's door at room 13's door anchor, fireplacebig at at(125, 10) = 2525, table1 at at(70,
// 70) = 16870 and chair1 at at(125, 60) = 14525. The exit back to room 14 tests the same box below
// the door as room 13's.
static constexpr placement bg_room15_docks_plain[] = {
    {&pic_door2, at(85, 120)}, {&pic_fireplacebig, at(125, 10)}, {&pic_table1, at(70, 70)},
    {&pic_chair1, at(125, 60)},
};
// Room 13's wall set plus housewallleftcorner1 at x 197 on rows 0 and 112, and without the east
// piece at row 45; the exit to room 17 tests x > 180 and 45 < y <= 89.
static constexpr placement bg_room15_docks_sprites[] = {
    {&pic_housewallleftcorner1, at(0, 0)}, {&pic_housewallnorth1, at(45, 0)},
    {&pic_housewallnorth1, at(89, 0)}, {&pic_housewallnorth1, at(133, 0)},
    {&pic_housewallrightcorner1, at(177, 0)}, {&pic_housewallleftcorner1, at(197, 0)},
    {&pic_housewallwest1, at(0, 45)}, {&pic_housewallwest1, at(0, 90)},
    {&pic_housewalleast1, at(177, 90)}, {&pic_housewallleftlowercorner, at(0, 112)},
    {&pic_housewallleftcorner1, at(197, 112)}, {&pic_housewallnorth1, at(20, 112)},
    {&pic_housewallnorth1, at(40, 112)}, {&pic_housewallnorth1, at(130, 112)},
    {&pic_housewallnorth1, at(175, 112)}, {&pic_housewallrightlowercorner, at(170, 112)},
};

// Room 16's table3 at at(130, 50) = 12130, with two chair2 at x 105 on rows 50 and 80.
static constexpr placement bg_room16_docks_plain[] = {
    {&pic_table3, at(130, 50)}, {&pic_chair2, at(105, 50)}, {&pic_chair2, at(105, 80)},
};
// The wall set without a west piece at row 45, plus stairs2 at at(25, 70) = 16825 in this sprites
// layer, so hero steps do not redraw the stairs. Rule order matters here: (30, 80) matches x <= 45
// with 45 < y <= 89 and goes to room 14 before the room 19 rule is tested.
static constexpr placement bg_room16_docks_sprites[] = {
    {&pic_housewallleftcorner1, at(0, 0)}, {&pic_housewallnorth1, at(45, 0)},
    {&pic_housewallnorth1, at(89, 0)}, {&pic_housewallnorth1, at(133, 0)},
    {&pic_housewallrightcorner1, at(177, 0)}, {&pic_housewallwest1, at(0, 90)},
    {&pic_housewallleftcorner1, at(177, 0)}, {&pic_housewalleast1, at(177, 45)},
    {&pic_housewalleast1, at(177, 90)}, {&pic_housewallleftlowercorner, at(0, 112)},
    {&pic_housewallnorth1, at(20, 112)}, {&pic_housewallnorth1, at(40, 112)},
    {&pic_housewallnorth1, at(85, 112)}, {&pic_housewallnorth1, at(130, 112)},
    {&pic_housewallnorth1, at(175, 112)}, {&pic_housewallrightlowercorner, at(170, 112)},
    {&pic_stairs2, at(25, 70)},
};

// Room 17's table2 at at(100, 40) = 9700 and stairs at at(150, 70) = 16950; the exit to room 18
// tests x > 150 and y > 80, right of and below the stairs' anchor. load_room hides this room's
// head entity once a bag is recorded as taken.
static constexpr placement bg_room17_docks_plain[] = {
    {&pic_table2, at(100, 40)}, {&pic_stairs, at(150, 70)},
};
// The wall set with a west piece only at row 90; the exit to room 15 tests x <= 45 and 45 < y <=
// 89.
static constexpr placement bg_room17_docks_sprites[] = {
    {&pic_housewallleftcorner1, at(0, 0)}, {&pic_housewallnorth1, at(45, 0)},
    {&pic_housewallnorth1, at(89, 0)}, {&pic_housewallnorth1, at(133, 0)},
    {&pic_housewallrightcorner1, at(177, 0)}, {&pic_housewallwest1, at(0, 90)},
    {&pic_housewalleast1, at(177, 45)}, {&pic_housewalleast1, at(177, 90)},
    {&pic_housewallleftlowercorner, at(0, 112)}, {&pic_housewallnorth1, at(20, 112)},
    {&pic_housewallnorth1, at(40, 112)}, {&pic_housewallnorth1, at(85, 112)},
    {&pic_housewallnorth1, at(130, 112)}, {&pic_housewallnorth1, at(175, 112)},
    {&pic_housewallrightlowercorner, at(170, 112)},
};

// Room 18's stairsdown at room 17's stairs anchor, and its rule back tests the same box, x > 150
// and y > 80; bed1 sits at at(50, 40) = 9650.
static constexpr placement bg_room18_docks_plain[] = {
    {&pic_stairsdown, at(150, 70)}, {&pic_bed1, at(50, 40)},
};
// The full wall set: west and east pieces at rows 45 and 90, and a lower wall that also has a
// north piece at x 85. Room 19's list is identical.
static constexpr placement bg_room18_docks_sprites[] = {
    {&pic_housewallleftcorner1, at(0, 0)}, {&pic_housewallnorth1, at(45, 0)},
    {&pic_housewallnorth1, at(89, 0)}, {&pic_housewallnorth1, at(133, 0)},
    {&pic_housewallrightcorner1, at(177, 0)}, {&pic_housewallwest1, at(0, 45)},
    {&pic_housewallwest1, at(0, 90)}, {&pic_housewalleast1, at(177, 45)},
    {&pic_housewalleast1, at(177, 90)}, {&pic_housewallleftlowercorner, at(0, 112)},
    {&pic_housewallnorth1, at(20, 112)}, {&pic_housewallnorth1, at(40, 112)},
    {&pic_housewallnorth1, at(85, 112)}, {&pic_housewallnorth1, at(130, 112)},
    {&pic_housewallnorth1, at(175, 112)}, {&pic_housewallrightlowercorner, at(170, 112)},
};

// Room 19's stairsdown2 at at(25, 70) = 16825, the anchor of room 16's stairs2, and the exit back
// to room 16 tests x <= 69 and y > 70; bed2 sits at at(150, 40) = 9750.
static constexpr placement bg_room19_docks_plain[] = {
    {&pic_stairsdown2, at(25, 70)}, {&pic_bed2, at(150, 40)},
};
// Identical to room 18's sprites, entry for entry.
static constexpr placement bg_room19_docks_sprites[] = {
    {&pic_housewallleftcorner1, at(0, 0)}, {&pic_housewallnorth1, at(45, 0)},
    {&pic_housewallnorth1, at(89, 0)}, {&pic_housewallnorth1, at(133, 0)},
    {&pic_housewallrightcorner1, at(177, 0)}, {&pic_housewallwest1, at(0, 45)},
    {&pic_housewallwest1, at(0, 90)}, {&pic_housewalleast1, at(177, 45)},
    {&pic_housewalleast1, at(177, 90)}, {&pic_housewallleftlowercorner, at(0, 112)},
    {&pic_housewallnorth1, at(20, 112)}, {&pic_housewallnorth1, at(40, 112)},
    {&pic_housewallnorth1, at(85, 112)}, {&pic_housewallnorth1, at(130, 112)},
    {&pic_housewallnorth1, at(175, 112)}, {&pic_housewallrightlowercorner, at(170, 112)},
};

// Room 20's house4 at at(0, 0) = 0, redrawn after every hero step. Of its two rules, 45 < x <= 69
// with y <= 69 to room 21 is tested before x <= 29 to room 24.
static constexpr placement bg_room20_docks_plain[] = {
    {&pic_house4, at(0, 0)},
};
// tile2down along row 140 from x 0 to 200 and a tile2right column at x 220 from row 0 to 140;
// at(220, 140) = 33820.
static constexpr placement bg_room20_docks_sprites[] = {
    {&pic_tile2down, at(0, 140)}, {&pic_tile2down, at(20, 140)}, {&pic_tile2down, at(40, 140)},
    {&pic_tile2down, at(60, 140)}, {&pic_tile2down, at(80, 140)}, {&pic_tile2down, at(100, 140)},
    {&pic_tile2down, at(120, 140)}, {&pic_tile2down, at(140, 140)}, {&pic_tile2down, at(160, 140)},
    {&pic_tile2down, at(180, 140)}, {&pic_tile2down, at(200, 140)}, {&pic_tile2right, at(220, 0)},
    {&pic_tile2right, at(220, 20)}, {&pic_tile2right, at(220, 40)}, {&pic_tile2right, at(220, 60)},
    {&pic_tile2right, at(220, 80)}, {&pic_tile2right, at(220, 100)},
    {&pic_tile2right, at(220, 120)}, {&pic_tile2right, at(220, 140)},
};

// Room 21's door at the anchor rooms 13, 15 and 25 use; the exit back to room 20 tests the box
// right of and below it.
static constexpr placement bg_room21_docks_plain[] = {
    {&pic_door2, at(85, 120)},
};
// The wall set with no west pieces at all; the exit to room 22 tests x <= 29.
static constexpr placement bg_room21_docks_sprites[] = {
    {&pic_housewallleftcorner1, at(0, 0)}, {&pic_housewallnorth1, at(45, 0)},
    {&pic_housewallnorth1, at(89, 0)}, {&pic_housewallnorth1, at(133, 0)},
    {&pic_housewallrightcorner1, at(177, 0)}, {&pic_housewalleast1, at(177, 45)},
    {&pic_housewalleast1, at(177, 90)}, {&pic_housewallleftlowercorner, at(0, 112)},
    {&pic_housewallnorth1, at(20, 112)}, {&pic_housewallnorth1, at(40, 112)},
    {&pic_housewallnorth1, at(130, 112)}, {&pic_housewallnorth1, at(175, 112)},
    {&pic_housewallrightlowercorner, at(170, 112)},
};

// Room 22's bed1 at at(150, 40) = 9750, the anchor of room 19's bed2.
static constexpr placement bg_room22_docks_plain[] = {
    {&pic_bed1, at(150, 40)},
};
// The wall set with no east pieces; the exit back to room 21 tests x > 210.
static constexpr placement bg_room22_docks_sprites[] = {
    {&pic_housewallleftcorner1, at(0, 0)}, {&pic_housewallnorth1, at(45, 0)},
    {&pic_housewallnorth1, at(89, 0)}, {&pic_housewallnorth1, at(133, 0)},
    {&pic_housewallrightcorner1, at(177, 0)}, {&pic_housewallwest1, at(0, 45)},
    {&pic_housewallwest1, at(0, 90)}, {&pic_housewallleftlowercorner, at(0, 112)},
    {&pic_housewallnorth1, at(20, 112)}, {&pic_housewallnorth1, at(40, 112)},
    {&pic_housewallnorth1, at(85, 112)}, {&pic_housewallnorth1, at(130, 112)},
    {&pic_housewallnorth1, at(175, 112)}, {&pic_housewallrightlowercorner, at(170, 112)},
};

// Room 23 has no plain layer: tile2left at x 80 and tile2right at x 160, each from row 0 to 140
// every 20 rows. Its exits are y > 140 to room 29 and y <= 20 to room 20.
static constexpr placement bg_room23_docks_sprites[] = {
    {&pic_tile2left, at(80, 0)}, {&pic_tile2left, at(80, 20)}, {&pic_tile2left, at(80, 40)},
    {&pic_tile2left, at(80, 60)}, {&pic_tile2left, at(80, 80)}, {&pic_tile2left, at(80, 100)},
    {&pic_tile2left, at(80, 120)}, {&pic_tile2left, at(80, 140)}, {&pic_tile2right, at(160, 0)},
    {&pic_tile2right, at(160, 20)}, {&pic_tile2right, at(160, 40)}, {&pic_tile2right, at(160, 60)},
    {&pic_tile2right, at(160, 80)}, {&pic_tile2right, at(160, 100)},
    {&pic_tile2right, at(160, 120)}, {&pic_tile2right, at(160, 140)},
};

// Room 24's houses: house5 at at(0, 10) = 2400, and house6 at at(140, -40) = 140 - 9600 = -9460, a
// negative anchor above row 0.
static constexpr placement bg_room24_docks_plain[] = {
    {&pic_house5, at(0, 10)}, {&pic_house6, at(140, -40)},
};
// A tile2left column at x 0 and tile2down along row 140 from x 0 to 220; both lists include at(0,
// 140) = 33600.
static constexpr placement bg_room24_docks_sprites[] = {
    {&pic_tile2left, at(0, 0)}, {&pic_tile2left, at(0, 20)}, {&pic_tile2left, at(0, 40)},
    {&pic_tile2left, at(0, 60)}, {&pic_tile2left, at(0, 80)}, {&pic_tile2left, at(0, 100)},
    {&pic_tile2left, at(0, 120)}, {&pic_tile2left, at(0, 140)}, {&pic_tile2down, at(0, 140)},
    {&pic_tile2down, at(20, 140)}, {&pic_tile2down, at(40, 140)}, {&pic_tile2down, at(60, 140)},
    {&pic_tile2down, at(80, 140)}, {&pic_tile2down, at(100, 140)}, {&pic_tile2down, at(120, 140)},
    {&pic_tile2down, at(140, 140)}, {&pic_tile2down, at(160, 140)}, {&pic_tile2down, at(180, 140)},
    {&pic_tile2down, at(200, 140)}, {&pic_tile2down, at(220, 140)},
};

// Room 25's door at (85, 120) and two table1 sets, each with two chairup1 twenty rows below. The
// exit back to room 24 tests 90 < x <= 134 and y > 110, a lower bound of 110 rather than the 130
// of rooms 13, 15 and 21.
static constexpr placement bg_room25_docks_plain[] = {
    {&pic_door2, at(85, 120)}, {&pic_table1, at(30, 40)}, {&pic_chairup1, at(30, 60)},
    {&pic_chairup1, at(50, 60)}, {&pic_table1, at(100, 40)}, {&pic_chairup1, at(100, 60)},
    {&pic_chairup1, at(120, 60)},
};
// Side walls only, west at x 0 and east at x 177 on rows 0, 45 and 90, plus the lower wall; there
// is no north row, and the exit to room 26 tests y <= 29.
static constexpr placement bg_room25_docks_sprites[] = {
    {&pic_housewallwest1, at(0, 0)}, {&pic_housewallwest1, at(0, 45)},
    {&pic_housewallwest1, at(0, 90)}, {&pic_housewalleast1, at(177, 0)},
    {&pic_housewalleast1, at(177, 45)}, {&pic_housewalleast1, at(177, 90)},
    {&pic_housewallleftlowercorner, at(0, 112)}, {&pic_housewallnorth1, at(20, 112)},
    {&pic_housewallnorth1, at(40, 112)}, {&pic_housewallnorth1, at(130, 112)},
    {&pic_housewallnorth1, at(175, 112)}, {&pic_housewallrightlowercorner, at(170, 112)},
};

// Room 25's furniture at the same anchors, without the door.
static constexpr placement bg_room26_docks_plain[] = {
    {&pic_table1, at(30, 40)}, {&pic_chairup1, at(30, 60)}, {&pic_chairup1, at(50, 60)},
    {&pic_table1, at(100, 40)}, {&pic_chairup1, at(100, 60)}, {&pic_chairup1, at(120, 60)},
};
// Room 25's side walls with only the two lower corners on row 112; its exits are y > 110 to room
// 25 and y <= 29 to room 27.
static constexpr placement bg_room26_docks_sprites[] = {
    {&pic_housewallwest1, at(0, 0)}, {&pic_housewallwest1, at(0, 45)},
    {&pic_housewallwest1, at(0, 90)}, {&pic_housewalleast1, at(177, 0)},
    {&pic_housewalleast1, at(177, 45)}, {&pic_housewalleast1, at(177, 90)},
    {&pic_housewallleftlowercorner, at(0, 112)}, {&pic_housewallrightlowercorner, at(170, 112)},
};

// Room 27's tables moved down to row 120 with chairs at row 140, and bar at at(40, 60) = 14440.
static constexpr placement bg_room27_docks_plain[] = {
    {&pic_table1, at(30, 120)}, {&pic_chairup1, at(30, 140)}, {&pic_chairup1, at(50, 140)},
    {&pic_table1, at(100, 120)}, {&pic_chairup1, at(100, 140)}, {&pic_chairup1, at(120, 140)},
    {&pic_bar, at(40, 60)},
};
// Here door2 is part of the north wall at at(133, 0) = 133, in the sprites layer, so hero steps do
// not redraw it; the only exit, y > 130, leads back to room 26.
static constexpr placement bg_room27_docks_sprites[] = {
    {&pic_housewallleftcorner1, at(0, 0)}, {&pic_housewallnorth1, at(45, 0)},
    {&pic_housewallnorth1, at(89, 0)}, {&pic_door2, at(133, 0)},
    {&pic_housewallrightcorner1, at(177, 0)}, {&pic_housewallwest1, at(0, 0)},
    {&pic_housewallwest1, at(0, 45)}, {&pic_housewallwest1, at(0, 90)},
    {&pic_housewallwest1, at(0, 135)}, {&pic_housewalleast1, at(177, 0)},
    {&pic_housewalleast1, at(177, 45)}, {&pic_housewalleast1, at(177, 90)},
    {&pic_housewalleast1, at(177, 135)}, {&pic_housewallrightlowercorner, at(170, 112)},
};

// Room 28's two bed2 on row 40, at x 40 and 90.
static constexpr placement bg_room28_docks_plain[] = {
    {&pic_bed2, at(40, 40)}, {&pic_bed2, at(90, 40)},
};
// A north wall, a west column from row 0 to 135, one east piece at row 45 and a lower wall without
// lower corners; the exit back to room 24 tests x > 200.
static constexpr placement bg_room28_docks_sprites[] = {
    {&pic_housewallleftcorner1, at(0, 0)}, {&pic_housewallnorth1, at(45, 0)},
    {&pic_housewallnorth1, at(89, 0)}, {&pic_housewallnorth1, at(133, 0)},
    {&pic_housewallrightcorner1, at(177, 0)}, {&pic_housewallwest1, at(0, 0)},
    {&pic_housewallwest1, at(0, 45)}, {&pic_housewallwest1, at(0, 90)},
    {&pic_housewallwest1, at(0, 135)}, {&pic_housewalleast1, at(177, 45)},
    {&pic_housewallleftlowercorner, at(0, 112)}, {&pic_housewallnorth1, at(20, 112)},
    {&pic_housewallnorth1, at(40, 112)}, {&pic_housewallnorth1, at(85, 112)},
    {&pic_housewallnorth1, at(130, 112)}, {&pic_housewallnorth1, at(175, 112)},
};

// Room 29's 36 pictures: tile2left at x 0 and tile2right at x 220 down the sides, tile2 along row
// 0 with x 100 to 140 left open, tile2down along row 140, and wizardhouse1 at at(20, 0) = 20,
// drawn last. The exit to room 30 tests x <= 99 and y > 80.
static constexpr placement bg_room29_docks_sprites[] = {
    {&pic_tile2left, at(0, 0)}, {&pic_tile2left, at(0, 20)}, {&pic_tile2left, at(0, 40)},
    {&pic_tile2left, at(0, 60)}, {&pic_tile2left, at(0, 80)}, {&pic_tile2left, at(0, 100)},
    {&pic_tile2left, at(0, 120)}, {&pic_tile2left, at(0, 140)}, {&pic_tile2right, at(220, 0)},
    {&pic_tile2right, at(220, 20)}, {&pic_tile2right, at(220, 40)}, {&pic_tile2right, at(220, 60)},
    {&pic_tile2right, at(220, 80)}, {&pic_tile2right, at(220, 100)},
    {&pic_tile2right, at(220, 120)}, {&pic_tile2right, at(220, 140)}, {&pic_tile2, at(20, 0)},
    {&pic_tile2, at(40, 0)}, {&pic_tile2, at(60, 0)}, {&pic_tile2, at(80, 0)},
    {&pic_tile2, at(160, 0)}, {&pic_tile2, at(180, 0)}, {&pic_tile2, at(200, 0)},
    {&pic_tile2, at(220, 0)}, {&pic_tile2down, at(0, 140)}, {&pic_tile2down, at(20, 140)},
    {&pic_tile2down, at(40, 140)}, {&pic_tile2down, at(60, 140)}, {&pic_tile2down, at(80, 140)},
    {&pic_tile2down, at(100, 140)}, {&pic_tile2down, at(120, 140)}, {&pic_tile2down, at(140, 140)},
    {&pic_tile2down, at(160, 140)}, {&pic_tile2down, at(180, 140)}, {&pic_tile2down, at(200, 140)},
    {&pic_wizardhouse1, at(20, 0)},
};

// Room 30's table6 at at(40, 60) = 14440, the only picture hero steps redraw in this room.
static constexpr placement bg_room30_docks_plain[] = {
    {&pic_table6, at(40, 60)},
};
// A tile5 frame from x 20 to 200 on rows 20 and 120, with tile5rightdoor at at(200, 60) = 14600 on
// the right side. The top row skips x 80 and 100, where tile4stairs sits at at(80, 0) = 80, and
// the exit to room 31 tests y <= 19.
static constexpr placement bg_room30_docks_sprites[] = {
    {&pic_tile5leftupcorner, at(20, 20)}, {&pic_tile5left, at(20, 40)},
    {&pic_tile5left, at(20, 60)}, {&pic_tile5left, at(20, 80)}, {&pic_tile5left, at(20, 100)},
    {&pic_tile5left, at(20, 120)}, {&pic_tile5rightdowncorner, at(200, 20)},
    {&pic_tile5right, at(200, 40)}, {&pic_tile5rightdoor, at(200, 60)},
    {&pic_tile5right, at(200, 100)}, {&pic_tile5right, at(200, 120)}, {&pic_tile5, at(40, 20)},
    {&pic_tile5, at(60, 20)}, {&pic_tile5, at(120, 20)}, {&pic_tile5, at(140, 20)},
    {&pic_tile5, at(160, 20)}, {&pic_tile5, at(180, 20)}, {&pic_tile5, at(200, 20)},
    {&pic_tile4stairs, at(80, 0)}, {&pic_tile5leftdowncorner, at(20, 120)},
    {&pic_tile5, at(40, 120)}, {&pic_tile5, at(60, 120)}, {&pic_tile5, at(80, 120)},
    {&pic_tile5, at(100, 120)}, {&pic_tile5, at(120, 120)}, {&pic_tile5, at(140, 120)},
    {&pic_tile5, at(160, 120)}, {&pic_tile5, at(180, 120)},
    {&pic_tile5rightdowncorner, at(200, 120)},
};

// Room 31 has only this plain layer, so tower1 at at(0, 0) and tile5updoor at at(80, 0) = 80, both
// redrawn after every hero step, are its whole scenery. Its sole exit, y <= 49, leads to room 30.
static constexpr placement bg_room31_docks_plain[] = {
    {&pic_tower1, at(0, 0)}, {&pic_tile5updoor, at(80, 0)},
};

// The count comes from sizeof, so adding a placement updates it; the argument must be an array
// rather than a pointer for the division to give the element count.
#define LAYER(name) {name, sizeof name / sizeof *name}
// Rows 0, 1, 3, 8, 9, 23 and 29 are empty, with null items and count 0, so draw_plain_layer draws
// nothing for those rooms.
constexpr room_layer plain_layers[32] = {
    {},
    {},
    LAYER(bg_room2_docks_plain),
    {},
    LAYER(bg_room4_plain),
    LAYER(bg_room5_docks_plain),
    LAYER(bg_room6_docks_plain),
    LAYER(bg_room7_docks_plain),
    {},
    {},
    LAYER(bg_room10_docks_plain),
    LAYER(bg_room11_docks_plain),
    LAYER(bg_room12_docks_plain),
    LAYER(bg_room13_docks_plain),
    LAYER(bg_room14_docks_plain),
    LAYER(bg_room15_docks_plain),
    LAYER(bg_room16_docks_plain),
    LAYER(bg_room17_docks_plain),
    LAYER(bg_room18_docks_plain),
    LAYER(bg_room19_docks_plain),
    LAYER(bg_room20_docks_plain),
    LAYER(bg_room21_docks_plain),
    LAYER(bg_room22_docks_plain),
    {},
    LAYER(bg_room24_docks_plain),
    LAYER(bg_room25_docks_plain),
    LAYER(bg_room26_docks_plain),
    LAYER(bg_room27_docks_plain),
    LAYER(bg_room28_docks_plain),
    {},
    LAYER(bg_room30_docks_plain),
    LAYER(bg_room31_docks_plain),
};
// Row 31 is empty here and row 0 is unused; every room from 1 to 30 has a sprites layer.
constexpr room_layer sprites_layers[32] = {
    {},
    LAYER(bg_room1_docks_sprites),
    LAYER(bg_room2_docks_sprites),
    LAYER(bg_room3_sprites),
    LAYER(bg_room4_sprites),
    LAYER(bg_room5_docks_sprites),
    LAYER(bg_room6_docks_sprites),
    LAYER(bg_room7_docks_sprites),
    LAYER(bg_room8_docks_sprites),
    LAYER(bg_room9_docks_sprites),
    LAYER(bg_room10_docks_sprites),
    LAYER(bg_room11_docks_sprites),
    LAYER(bg_room12_docks_sprites),
    LAYER(bg_room13_docks_sprites),
    LAYER(bg_room14_docks_sprites),
    LAYER(bg_room15_docks_sprites),
    LAYER(bg_room16_docks_sprites),
    LAYER(bg_room17_docks_sprites),
    LAYER(bg_room18_docks_sprites),
    LAYER(bg_room19_docks_sprites),
    LAYER(bg_room20_docks_sprites),
    LAYER(bg_room21_docks_sprites),
    LAYER(bg_room22_docks_sprites),
    LAYER(bg_room23_docks_sprites),
    LAYER(bg_room24_docks_sprites),
    LAYER(bg_room25_docks_sprites),
    LAYER(bg_room26_docks_sprites),
    LAYER(bg_room27_docks_sprites),
    LAYER(bg_room28_docks_sprites),
    LAYER(bg_room29_docks_sprites),
    LAYER(bg_room30_docks_sprites),
    {},
};
