// The blue fairy: flutters one pixel per step between its two wing
// pictures, the same way in every direction.
#include "creature_step.h"
#include "picture_ops.h"

static void change_direction(int* direction, int turn_seed) { turn_by_seed(direction, turn_seed); }

static constexpr frame_schedule frames = {
    draw_fairyblue1,
    {draw_fairyblue1, draw_fairyblue2, nullptr},
    {draw_fairyblue1, draw_fairyblue2},
};

void do_fairyblue1_ai(CREATURE_STEP_ARGS)
{
    creature_step(frames, change_direction, ai_counter, x, y, direction, anim_counter, bg_colour, obstacles, room);
}
