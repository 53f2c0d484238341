// The step every wandering creature takes, shared by the creature files:
// one pixel of movement with its erase square, the screen bounds and the
// room's obstacles (a blocked step is undone and may turn), the scenery of
// rooms 1 and 2, and the next picture of the creature's frame schedule.
// Each creature file supplies its pictures and its own turn rule.
#pragma once

#include "creatures.h"

/// A picture drawn with the top-left corner of its frame at an anchor.
using picture_op = void (*)(int anchor);

/// A turn rule: may store a new direction through `direction`.
using turn_rule = void (*)(int* direction, int turn_seed);

/// Which picture a creature shows, by direction and anim_counter.
/// Going south the counter selects south[0] for values up to 9, south[1]
/// up to 19 and, when it is not null, south[2] up to 29; going east, north
/// or west other[0] up to 9 and other[1] up to 19. Past the last phase the
/// counter goes back to 0 and nothing is drawn.
struct frame_schedule {
    picture_op stand;
    picture_op south[3];
    picture_op other[2];
};

/// One step of a creature whose record fields are behind the pointers.
void creature_step(const frame_schedule& frames, turn_rule change_direction,
                   CREATURE_STEP_ARGS);

/// The turn rule the creatures share: on a turn_seed divisible by 40 the
/// creature faces south, else by 43 west, else by 42 north, else by 41
/// east; otherwise the direction stays. Divisibility is that of the signed
/// value, so 0 faces south.
inline void turn_by_seed(int* direction, int turn_seed)
{
    if (turn_seed % 40 == 0)
        *direction = dir_south;
    else if (turn_seed % 43 == 0)
        *direction = dir_west;
    else if (turn_seed % 42 == 0)
        *direction = dir_north;
    else if (turn_seed % 41 == 0)
        *direction = dir_east;
}
