// The ghost: drifts one pixel per step. Its picture subtracts itself from
// the screen, so drawing it twice at one anchor takes it off again.
#include "creature_step.h"
#include "picture_ops.h"

static void change_direction(int* direction, int turn_seed) { turn_by_seed(direction, turn_seed); }

static constexpr frame_schedule frames = {
    draw_ghost1,
    {draw_ghost1, draw_ghost1, draw_ghost1},
    {draw_ghost1, draw_ghost1},
};

void do_ghost_ai(CREATURE_STEP_ARGS)
{
    creature_step(frames, change_direction, ai_counter, x, y, direction, anim_counter, bg_colour, obstacles, room);
}
