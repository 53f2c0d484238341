// The exit rules of rooms 2 to 31, in the order they are tested. Each row
// is {x >, x <=, y >, y <=, pos >, pos <=, target room, new base, base is
// relative to pos}; lower bounds are strict, upper bounds inclusive, and
// lo / hi leave a side open.
#include "room_data.h"

enum : int { lo = -2147483647 - 1, hi = 2147483647 };

static constexpr exit_rule room2_exits[] = {
    {lo, hi, lo, hi, lo, 1199, 3, 33246, false},  // pos <= 1199 (rows 0 to 4)
    {220, hi, lo, hi, lo, hi, 5, 26185, false},  // x > 220
};
static constexpr exit_rule room3_exits[] = {
    {lo, hi, lo, hi, 33600, hi, 2, 1790, false},  // pos > 33600 (row 140 from column 1 on, and every lower row)
    {lo, hi, lo, hi, lo, 1199, 4, 33246, false},  // pos <= 1199
};
static constexpr exit_rule room4_exits[] = {
    {lo, hi, lo, hi, 33600, hi, 3, 1790, false},  // pos > 33600
    {lo, hi, lo, 99, lo, hi, 8, 32520, false},  // y <= 99
};
static constexpr exit_rule room5_exits[] = {
    {220, hi, lo, hi, lo, hi, 6, -215, true},  // x > 220
    {lo, 4, lo, hi, lo, hi, 2, 26615, false},  // x <= 4
};
static constexpr exit_rule room6_exits[] = {
    {lo, 4, lo, hi, lo, hi, 5, 26615, false},  // x <= 4
    {220, hi, lo, hi, lo, hi, 7, 26450, false},  // x > 220
};
static constexpr exit_rule room7_exits[] = {
    {lo, 4, lo, hi, lo, hi, 6, 26615, false},  // x <= 4
};
static constexpr exit_rule room8_exits[] = {
    {lo, hi, lo, hi, 33600, hi, 4, 26510, false},  // pos > 33600
    {lo, hi, lo, hi, lo, 1199, 9, 26269, false},  // pos <= 1199
};
static constexpr exit_rule room9_exits[] = {
    {lo, hi, lo, hi, 28675, 28704, 8, 5161, false},  // 28675 < pos <= 28704 (row 119, columns 116 to 144)
    {lo, 19, lo, hi, lo, 23999, 10, 19350, false},  // x <= 19 and pos <= 23999 (rows 0 to 99)
};
static constexpr exit_rule room10_exits[] = {
    {180, hi, lo, hi, lo, hi, 9, 19241, false},  // x > 180
    {70, 89, 70, 89, lo, hi, 11, 16910, false},  // 70 < x <= 89 and 70 < y <= 89
};
static constexpr exit_rule room11_exits[] = {
    {170, hi, lo, hi, lo, hi, 12, 24021, false},  // x > 170
    {70, 89, 70, 89, lo, hi, 10, 16910, false},  // 70 < x <= 89 and 70 < y <= 89
};
static constexpr exit_rule room12_exits[] = {
    {lo, 20, lo, hi, lo, hi, 11, 19389, false},  // x <= 20
    {20, 119, lo, 69, lo, hi, 13, 19070, false},  // 20 < x <= 119 and y <= 69
    {220, hi, lo, hi, lo, hi, 14, 28830, false},  // x > 220
};
static constexpr exit_rule room13_exits[] = {
    {90, 134, 130, hi, lo, hi, 12, 25280, false},  // 90 < x <= 134 and y > 130
};
static constexpr exit_rule room14_exits[] = {
    {lo, 19, lo, hi, lo, hi, 12, 25400, false},  // x <= 19
    {146, hi, 80, 119, lo, hi, 16, 12047, false},  // x > 146 and 80 < y <= 119
    {80, 119, lo, 49, lo, hi, 15, 31300, false},  // 80 < x <= 119 and y <= 49
    {lo, hi, 140, hi, lo, hi, 20, 16920, false},  // y > 140
};
static constexpr exit_rule room15_exits[] = {
    {90, 134, 130, hi, lo, hi, 14, 25300, false},  // 90 < x <= 134 and y > 130
    {180, hi, 45, 89, lo, hi, 17, 13246, false},  // x > 180 and 45 < y <= 89
};
static constexpr exit_rule room16_exits[] = {
    {lo, 45, 45, 89, lo, hi, 14, 25300, false},  // x <= 45 and 45 < y <= 89
    {lo, 79, 70, hi, lo, hi, 19, 19300, false},  // x <= 79 and y > 70
};
static constexpr exit_rule room17_exits[] = {
    {lo, 45, 45, 89, lo, hi, 15, 11210, false},  // x <= 45 and 45 < y <= 89
    {150, hi, 80, hi, lo, hi, 18, 16920, false},  // x > 150 and y > 80
};
static constexpr exit_rule room18_exits[] = {
    {150, hi, 80, hi, lo, hi, 17, 16920, false},  // x > 150 and y > 80
};
static constexpr exit_rule room19_exits[] = {
    {lo, 69, 70, hi, lo, hi, 16, 16920, false},  // x <= 69 and y > 70
};
static constexpr exit_rule room20_exits[] = {
    {45, 69, lo, 69, lo, hi, 21, 16920, false},  // 45 < x <= 69 and y <= 69
    {lo, 29, lo, hi, lo, hi, 24, 26600, false},  // x <= 29
};
static constexpr exit_rule room21_exits[] = {
    {90, 134, 130, hi, lo, hi, 20, 25280, false},  // 90 < x <= 134 and y > 130
    {lo, 29, lo, hi, lo, hi, 22, 19330, false},  // x <= 29
};
static constexpr exit_rule room22_exits[] = {
    {210, hi, lo, hi, lo, hi, 21, 19235, false},  // x > 210
};
static constexpr exit_rule room23_exits[] = {
    {lo, hi, 140, hi, lo, hi, 29, 7310, false},  // y > 140
    {lo, hi, lo, 20, lo, hi, 20, 26269, false},  // y <= 20
};
static constexpr exit_rule room24_exits[] = {
    {210, hi, lo, hi, lo, hi, 20, 26430, false},  // x > 210
    {155, 184, lo, 99, lo, hi, 25, 28890, false},  // 155 < x <= 184 and y <= 99
    {lo, 69, lo, hi, lo, hi, 28, 19370, false},  // x <= 69
};
static constexpr exit_rule room25_exits[] = {
    {90, 134, 110, hi, lo, hi, 24, 26580, false},  // 90 < x <= 134 and y > 110
    {lo, hi, lo, 29, lo, hi, 26, 25280, false},  // y <= 29
};
static constexpr exit_rule room26_exits[] = {
    {lo, hi, 110, hi, lo, hi, 25, 8480, false},  // y > 110
    {lo, hi, lo, 29, lo, hi, 27, 30080, false},  // y <= 29
};
static constexpr exit_rule room27_exits[] = {
    {lo, hi, 130, hi, lo, hi, 26, 8480, false},  // y > 130
};
static constexpr exit_rule room28_exits[] = {
    {200, hi, lo, hi, lo, hi, 24, 14480, false},  // x > 200
};
static constexpr exit_rule room29_exits[] = {
    {lo, 99, 80, hi, lo, hi, 30, 16970, false},  // x <= 99 and y > 80
    {lo, hi, lo, 20, lo, hi, 23, 26269, false},  // y <= 20
};
static constexpr exit_rule room30_exits[] = {
    {200, hi, lo, hi, lo, hi, 29, 26510, false},  // x > 200
    {lo, hi, lo, 19, lo, hi, 31, 19310, false},  // y <= 19
};
static constexpr exit_rule room31_exits[] = {
    {lo, hi, lo, 49, lo, hi, 30, 14539, false},  // y <= 49
};

#define EXITS(n) {room##n##_exits, sizeof room##n##_exits / sizeof *room##n##_exits}
constexpr room_exits exit_table[32] = {
    {}, {},
    EXITS(2),
    EXITS(3),
    EXITS(4),
    EXITS(5),
    EXITS(6),
    EXITS(7),
    EXITS(8),
    EXITS(9),
    EXITS(10),
    EXITS(11),
    EXITS(12),
    EXITS(13),
    EXITS(14),
    EXITS(15),
    EXITS(16),
    EXITS(17),
    EXITS(18),
    EXITS(19),
    EXITS(20),
    EXITS(21),
    EXITS(22),
    EXITS(23),
    EXITS(24),
    EXITS(25),
    EXITS(26),
    EXITS(27),
    EXITS(28),
    EXITS(29),
    EXITS(30),
    EXITS(31),
};
