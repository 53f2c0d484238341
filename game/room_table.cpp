// The room table: each room's entity records, obstacle rectangles, colour
// and fill rectangles.
#include "room_data.h"
#include "records.h"

// Each room N needs arrays named roomN_entities and roomN_obstacles, because ROOM builds those two
// names by token pasting. The fill array is passed to ROOM by name, so it only needs to exist when
// ROOM is given a non-null fills pointer.
static constexpr room_entity_row room1_entities[] = {
    {kind_ooze, 220, 20, 20, 20, 0, 0},
};
// Obstacles read as x, y, width and height, the fields collision tests with strict comparisons, so
// origins may be negative. For example, {-20, -20, 50, 60} holds -20 < px < 30 and -20 < py < 40,
// which blocks columns 0..29 and rows 0..39.
static constexpr room_rect room1_obstacles[] = {
    {90, 90, 50, 90}, {30, 30, 50, 60}, {120, 110, 50, 60}, {-20, -20, 50, 60},
};
// In every fill here the first pair of numbers stays within 0..239 and the second within 0..159.
// That matches the 240-column width collision divides by and the 160-row height the full-height
// obstacles use.
static constexpr room_fill room1_fills[] = {
    {0, 239, 0, 159, false},
};
// Entity counts come from sizeof in ROOM, so rows like room 2's second brownie can be added or
// removed here without touching the table.
static constexpr room_entity_row room2_entities[] = {
    {kind_brownie, 100, 100, 20, 20, 0, 0},
    {kind_brownie, 30, 30, 20, 20, 0, 0},
};
// A {0, 0, 0, 0} slot has zero width, so collision's test x < px < x + 0 can never hold and the
// slot never blocks. Rooms 2, 12, 16–18, 20–22, 25 and 28 keep such slots.
static constexpr room_rect room2_obstacles[] = {
    {0, 0, 0, 0}, {120, 10, 60, 70}, {20, 70, 60, 70}, {120, 70, 60, 70}, {0, 0, 20, 160}, {0, 30, 30, 70}, {0, 110, 240, 20},
};
static constexpr room_fill room2_fills[] = {
    {0, 239, 0, 159, false},
};
static constexpr room_entity_row room3_entities[] = {
    {kind_none, 130, 100, 20, 20, 0, 0},
};
// With y at -15 and height 70 this rectangle blocks rows 0..54, since -15 < py < 55.
static constexpr room_rect room3_obstacles[] = {
    {0, 0, 30, 160}, {180, 0, 60, 80}, {180, 90, 60, 70}, {0, -15, 60, 70}, {35, 35, 60, 70}, {135, 5, 60, 70},
};
static constexpr room_fill room3_fills[] = {
    {0, 239, 0, 159, false},
};
// Rooms 3 through 8 share the same single kind_none row at 130, 100. Each room has its own array,
// so editing one room leaves the others as they are.
static constexpr room_entity_row room4_entities[] = {
    {kind_none, 130, 100, 20, 20, 0, 0},
};
static constexpr room_rect room4_obstacles[] = {
    {0, 0, 240, 90},
};
static constexpr room_fill room4_fills[] = {
    {0, 239, 0, 159, false},
};
static constexpr room_entity_row room5_entities[] = {
    {kind_none, 130, 100, 20, 20, 0, 0},
};
// Rooms 5 and 6 have identical obstacles, and room 7 adds a third rectangle to the same pair.
static constexpr room_rect room5_obstacles[] = {
    {0, 0, 240, 90}, {0, 110, 240, 20},
};
static constexpr room_fill room5_fills[] = {
    {0, 239, 0, 159, false},
};
static constexpr room_entity_row room6_entities[] = {
    {kind_none, 130, 100, 20, 20, 0, 0},
};
static constexpr room_rect room6_obstacles[] = {
    {0, 0, 240, 90}, {0, 110, 240, 20},
};
static constexpr room_fill room6_fills[] = {
    {0, 239, 0, 159, false},
};
static constexpr room_entity_row room7_entities[] = {
    {kind_none, 130, 100, 20, 20, 0, 0},
};
static constexpr room_rect room7_obstacles[] = {
    {0, 0, 240, 90}, {0, 110, 240, 20}, {170, 40, 70, 120},
};
static constexpr room_fill room7_fills[] = {
    {0, 239, 0, 159, false},
};
static constexpr room_entity_row room8_entities[] = {
    {kind_none, 130, 100, 20, 20, 0, 0},
};
static constexpr room_rect room8_obstacles[] = {
    {0, 0, 120, 160}, {120, 0, 20, 160},
};
// Room 8 has three fills and room 9 has two. The count beside each fills name in the table is
// written by hand, so adding or dropping a fill row here means changing that number too.
static constexpr room_fill room8_fills[] = {
    {120, 149, 0, 159, false},
    {0, 99, 0, 159, true},
    {170, 239, 0, 159, true},
};
static constexpr room_entity_row room9_entities[] = {
    {kind_brownie, 130, 100, 20, 20, 0, 2},
};
static constexpr room_rect room9_obstacles[] = {
    {0, 0, 150, 70}, {120, 0, 100, 70}, {40, 100, 20, 60}, {160, 0, 70, 160}, {0, 110, 240, 50},
};
static constexpr room_fill room9_fills[] = {
    {60, 179, 40, 139, false},
    {0, 79, 40, 99, false},
};
static constexpr room_entity_row room10_entities[] = {
    {kind_skeleton, 130, 100, 20, 20, 0, 0},
};
static constexpr room_rect room10_obstacles[] = {
    {0, 0, 150, 70}, {120, 0, 100, 70}, {0, 0, 70, 160}, {0, 110, 240, 20},
};
static constexpr room_fill room10_fills[] = {
    {60, 199, 40, 159, false},
};
static constexpr room_entity_row room11_entities[] = {
    {kind_skeleton, 130, 100, 20, 20, 0, 0},
};
static constexpr room_rect room11_obstacles[] = {
    {0, 0, 20, 160}, {190, 0, 50, 160}, {0, 0, 240, 20}, {0, 110, 240, 50},
};
static constexpr room_fill room11_fills[] = {
    {20, 239, 20, 139, false},
};
static constexpr room_entity_row room12_entities[] = {
    {kind_redgnome, 130, 120, 20, 20, 0, 2},
};
static constexpr room_rect room12_obstacles[] = {
    {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 240, 20}, {0, 110, 240, 50}, {20, 0, 50, 94}, {110, 0, 50, 94},
};
static constexpr room_fill room12_fills[] = {
    {0, 239, 20, 139, false},
};
static constexpr room_entity_row room13_entities[] = {
    {kind_ghost, 120, 80, 25, 25, 0, 2},
};
static constexpr room_rect room13_obstacles[] = {
    {0, 0, 25, 160}, {170, 0, 75, 160}, {0, 0, 240, 45}, {0, 85, 90, 75}, {105, 85, 105, 75},
};
static constexpr room_fill room13_fills[] = {
    {0, 219, 20, 159, false},
};
// The kind column holds bare numbers (-10, -11, -14, -15) instead of named kinds in rooms 14–16,
// 19–26 and 29.
static constexpr room_entity_row room14_entities[] = {
    {-11, 120, 80, 25, 25, 0, 2},
};
static constexpr room_rect room14_obstacles[] = {
    {0, 0, 80, 113}, {170, 0, 75, 160}, {0, 0, 240, 45}, {120, 0, 30, 30}, {196, 30, 44, 94},
};
static constexpr room_fill room14_fills[] = {
    {0, 219, 20, 159, false},
};
static constexpr room_entity_row room15_entities[] = {
    {-11, 120, 80, 25, 25, 0, 2},
};
static constexpr room_rect room15_obstacles[] = {
    {0, 0, 25, 160}, {170, 0, 75, 45}, {0, 0, 240, 45}, {0, 85, 90, 75}, {105, 85, 105, 75}, {170, 90, 75, 70},
};
static constexpr room_fill room15_fills[] = {
    {0, 239, 20, 159, false},
};
static constexpr room_entity_row room16_entities[] = {
    {-11, 120, 80, 25, 25, 0, 2},
};
// Rooms 16, 17 and 18 share these four obstacles. Because collision's bounds are strict, {0, 0,
// 240, 45} blocks rows 1..44 and columns 1..239, leaving row 0 and column 0 open, and {0, 85, 240,
// 75} blocks rows 86..159.
static constexpr room_rect room16_obstacles[] = {
    {0, 0, 0, 0}, {170, 0, 75, 160}, {0, 0, 240, 45}, {0, 85, 240, 75},
};
static constexpr room_fill room16_fills[] = {
    {0, 219, 20, 159, false},
};
static constexpr room_entity_row room17_entities[] = {
    {kind_bag, 50, 80, 25, 25, 0, 1},
};
static constexpr room_rect room17_obstacles[] = {
    {0, 0, 0, 0}, {170, 0, 75, 160}, {0, 0, 240, 45}, {0, 85, 240, 75},
};
static constexpr room_fill room17_fills[] = {
    {0, 219, 20, 159, false},
};
static constexpr room_entity_row room18_entities[] = {
    {kind_greengnome, 80, 80, 20, 2, 0, 1},
};
static constexpr room_rect room18_obstacles[] = {
    {0, 0, 0, 0}, {170, 0, 75, 160}, {0, 0, 240, 45}, {0, 85, 240, 75},
};
static constexpr room_fill room18_fills[] = {
    {0, 219, 20, 159, false},
};
static constexpr room_entity_row room19_entities[] = {
    {-14, 80, 80, 20, 2, 0, 1},
};
static constexpr room_rect room19_obstacles[] = {
    {0, 0, 35, 160}, {170, 0, 75, 160}, {0, 0, 240, 45}, {0, 85, 240, 75},
};
static constexpr room_fill room19_fills[] = {
    {0, 219, 20, 159, false},
};
static constexpr room_entity_row room20_entities[] = {
    {-10, 130, 120, 20, 20, 0, 2},
};
static constexpr room_rect room20_obstacles[] = {
    {0, 0, 0, 0}, {190, 0, 50, 160}, {0, 0, 240, 20}, {0, 110, 100, 50}, {0, 0, 45, 70}, {70, 0, 30, 70}, {140, 110, 100, 50},
};
static constexpr room_fill room20_fills[] = {
    {0, 239, 0, 159, false},
};
static constexpr room_entity_row room21_entities[] = {
    {-15, 80, 80, 20, 2, 0, 1},
};
static constexpr room_rect room21_obstacles[] = {
    {0, 0, 0, 0}, {170, 0, 75, 160}, {0, 0, 240, 45}, {0, 85, 90, 75}, {105, 85, 105, 75},
};
static constexpr room_fill room21_fills[] = {
    {0, 219, 20, 159, false},
};
static constexpr room_entity_row room22_entities[] = {
    {-14, 80, 80, 20, 2, 0, 1},
};
static constexpr room_rect room22_obstacles[] = {
    {0, 0, 25, 160}, {0, 0, 0, 0}, {0, 0, 240, 45}, {0, 85, 90, 75}, {105, 85, 105, 75},
};
static constexpr room_fill room22_fills[] = {
    {0, 239, 20, 159, false},
};
static constexpr room_entity_row room23_entities[] = {
    {-15, 130, 100, 20, 20, 0, 0},
};
// Room 23's two rectangles block columns 1..109 and 131..239 over rows 1..159, leaving column 0
// and columns 110..130 open. Its fill spans the wider range 80..159.
static constexpr room_rect room23_obstacles[] = {
    {0, 0, 110, 160}, {130, 0, 110, 160},
};
static constexpr room_fill room23_fills[] = {
    {80, 159, 0, 159, false},
};
static constexpr room_entity_row room24_entities[] = {
    {-15, 130, 100, 20, 20, 0, 0},
};
static constexpr room_rect room24_obstacles[] = {
    {0, 0, 20, 160}, {0, 110, 240, 50}, {0, 0, 240, 50}, {0, 80, 113, 80}, {140, 0, 15, 100}, {185, 0, 15, 100},
};
static constexpr room_fill room24_fills[] = {
    {0, 239, 0, 159, false},
};
static constexpr room_entity_row room25_entities[] = {
    {-11, 120, 80, 25, 25, 0, 2},
};
static constexpr room_rect room25_obstacles[] = {
    {0, 0, 25, 160}, {170, 0, 75, 160}, {0, 0, 0, 0}, {0, 85, 90, 75}, {105, 85, 105, 75},
};
static constexpr room_fill room25_fills[] = {
    {0, 239, 0, 159, false},
};
static constexpr room_entity_row room26_entities[] = {
    {-11, 120, 80, 25, 25, 0, 2},
};
static constexpr room_rect room26_obstacles[] = {
    {0, 0, 25, 160}, {170, 0, 75, 160},
};
static constexpr room_fill room26_fills[] = {
    {0, 239, 0, 159, false},
};
static constexpr room_entity_row room27_entities[] = {
    {kind_bartendergnome, 60, 30, 25, 25, 0, 3},
};
static constexpr room_rect room27_obstacles[] = {
    {0, 0, 25, 160}, {170, 0, 75, 160}, {0, 0, 240, 45},
};
static constexpr room_fill room27_fills[] = {
    {0, 239, 0, 159, false},
};
static constexpr room_entity_row room28_entities[] = {
    {kind_redfatgnome, 100, 60, 25, 25, 0, 3},
};
static constexpr room_rect room28_obstacles[] = {
    {0, 0, 25, 160}, {0, 0, 0, 0}, {0, 0, 240, 45}, {0, 85, 240, 75},
};
static constexpr room_fill room28_fills[] = {
    {0, 239, 20, 159, false},
};
static constexpr room_entity_row room29_entities[] = {
    {-15, 130, 100, 20, 20, 0, 0},
};
// {0, 0, 250, 20} reaches past column 239, but px is taken modulo 240, so for non-negative offsets
// the extra width never matters.
static constexpr room_rect room29_obstacles[] = {
    {0, 0, 20, 160}, {190, 0, 50, 160}, {0, 0, 250, 20}, {0, 110, 240, 50}, {0, 80, 40, 80},
};
static constexpr room_fill room29_fills[] = {
    {20, 219, 20, 139, false},
};
static constexpr room_entity_row room30_entities[] = {
    {kind_koboldwizard_standing, 130, 100, 20, 20, 0, 2},
};
static constexpr room_rect room30_obstacles[] = {
    {0, 0, 40, 160}, {170, 0, 70, 60}, {0, 0, 80, 40}, {0, 90, 240, 70}, {170, 100, 70, 60}, {120, 0, 120, 40},
};
static constexpr room_fill room30_fills[] = {
    {40, 199, 40, 119, false},
};
static constexpr room_entity_row room31_entities[] = {
    {kind_chest2, 100, 70, 30, 30, 1, 0},
};
// Room 31 has no fill array; its table row passes nullptr with a fill count of 0 and a colour of
// 0x0000.
static constexpr room_rect room31_obstacles[] = {
    {0, 0, 40, 160}, {130, 0, 110, 160}, {0, 0, 240, 40}, {0, 80, 110, 60},
};

// The entity and obstacle counts are element counts, sizeof the array over sizeof one element, so
// they follow the arrays automatically. The colour, fills pointer and fill count are copied from
// the arguments as written.
#define ROOM(n, colour, fills, fill_count) \
    {room##n##_entities, sizeof room##n##_entities / sizeof *room##n##_entities, \
     room##n##_obstacles, sizeof room##n##_obstacles / sizeof *room##n##_obstacles, colour, fills, fill_count}

// Slot 0 is left empty so that room n sits at index n; with room_count at 31 the table needs 32
// slots. Rooms 8 to 29 all pass 0x050c, but each row carries its own copy, so one room's colour
// can change alone.
constexpr room_row room_table[32] = {
    {},
    ROOM(1, 0x0280, room1_fills, 1),
    ROOM(2, 0x0666, room2_fills, 1),
    ROOM(3, 0x026c, room3_fills, 1),
    ROOM(4, 0x026c, room4_fills, 1),
    ROOM(5, 0x06b5, room5_fills, 1),
    ROOM(6, 0x06b5, room6_fills, 1),
    ROOM(7, 0x06b5, room7_fills, 1),
    ROOM(8, 0x050c, room8_fills, 3),
    ROOM(9, 0x050c, room9_fills, 2),
    ROOM(10, 0x050c, room10_fills, 1),
    ROOM(11, 0x050c, room11_fills, 1),
    ROOM(12, 0x050c, room12_fills, 1),
    ROOM(13, 0x050c, room13_fills, 1),
    ROOM(14, 0x050c, room14_fills, 1),
    ROOM(15, 0x050c, room15_fills, 1),
    ROOM(16, 0x050c, room16_fills, 1),
    ROOM(17, 0x050c, room17_fills, 1),
    ROOM(18, 0x050c, room18_fills, 1),
    ROOM(19, 0x050c, room19_fills, 1),
    ROOM(20, 0x050c, room20_fills, 1),
    ROOM(21, 0x050c, room21_fills, 1),
    ROOM(22, 0x050c, room22_fills, 1),
    ROOM(23, 0x050c, room23_fills, 1),
    ROOM(24, 0x050c, room24_fills, 1),
    ROOM(25, 0x050c, room25_fills, 1),
    ROOM(26, 0x050c, room26_fills, 1),
    ROOM(27, 0x050c, room27_fills, 1),
    ROOM(28, 0x050c, room28_fills, 1),
    ROOM(29, 0x050c, room29_fills, 1),
    ROOM(30, 0x192d, room30_fills, 1),
    ROOM(31, 0x0000, nullptr, 0),
};
