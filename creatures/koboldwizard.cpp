// The walking kobold wizard: wanders one pixel per step, one picture for
// every phase.
#include "creature_step.h"
#include "picture_ops.h"

static void change_direction(int* direction, int turn_seed) { turn_by_seed(direction, turn_seed); }

static constexpr frame_schedule frames = {
    draw_koboldwizard1,
    {draw_koboldwizard1, draw_koboldwizard1, draw_koboldwizard1},
    {draw_koboldwizard1, draw_koboldwizard1},
};

void do_koboldwizard_ai(CREATURE_STEP_ARGS)
{
    creature_step(frames, change_direction, ai_counter, x, y, direction, anim_counter, bg_colour, obstacles, room);
}
