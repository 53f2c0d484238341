// The records the game loop, room loading and the creatures share, and the
// codes they hold: directions and entity kinds.
#pragma once

#include <stdint.h>

enum : int {
    dir_north = 1,
    dir_east = 2,
    dir_south = 3,
    dir_west = 4,
    dir_stand = 5,
};

enum : int {
    kind_none = -1,
    kind_kobold = 3,
    kind_ooze = 4,
    kind_skeleton = 5,
    kind_koboldwizard = 6,
    kind_fairyblue = 7,
    kind_fairygreen = 8,
    kind_brownie = 9,
    kind_redgnome = 10,
    kind_ghost = 11,
    kind_chest1 = 12,
    kind_bag = 13,
    kind_greengnome = 14,
    kind_troll = 15,
    kind_bartendergnome = 16,
    kind_redfatgnome = 17,
    kind_koboldwizard_standing = 18,
    kind_chest2 = 19,
};

/// One room occupant: a creature, a standing character or an item.
/// (x, y) is the anchor, the top-left corner of its picture and of its
/// erase square; width x height is the box the hit tests widen.
struct entity {
    int x;
    int y;
    int width;
    int height;
    int direction;
    int kind;
    int ai_counter;
    int anim_counter;
    int talk_counter;
    int talk_limit;
    const entity* next;
};

/// One rectangle of a room's obstacle list. It forbids the anchor positions
/// strictly inside it. `reserved` is never read or written.
struct obstacle {
    int x;
    int y;
    int width;
    int height;
    int reserved;
    const obstacle* next;
};

static_assert(sizeof(int) == 4, "records hold 32-bit ints");

/// Wrapping signed 32-bit arithmetic, computed in unsigned so it is
/// defined behaviour.
inline int wrap_add(int a, int b) { return (int)((unsigned)a + (unsigned)b); }
inline int wrap_mul(int a, int b) { return (int)((unsigned)a * (unsigned)b); }

/// The screen offset x + 240 * y of a record's anchor, wrapping like the
/// 32-bit ints it is made of.
inline int anchor_of(int x, int y) { return wrap_add(x, wrap_mul(240, y)); }
