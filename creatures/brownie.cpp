// The brownie: wanders one pixel per step with a two-phase schedule.
#include "creature_step.h"
#include "picture_ops.h"

static void change_direction(int* direction, int turn_seed) { turn_by_seed(direction, turn_seed); }

static constexpr frame_schedule frames = {
    draw_brownie1,
    {draw_brownie1, draw_brownie2, nullptr},
    {draw_brownie1, draw_brownie2},
};

void do_brownie1_ai(CREATURE_STEP_ARGS)
{
    creature_step(frames, change_direction, ai_counter, x, y, direction, anim_counter, bg_colour, obstacles, room);
}
