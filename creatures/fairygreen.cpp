// The green fairy: flutters one pixel per step between its two wing
// pictures, the same way in every direction.
#include "creature_step.h"
#include "picture_ops.h"

static void change_direction(int* direction, int turn_seed) { turn_by_seed(direction, turn_seed); }

static constexpr frame_schedule frames = {
    draw_fairygreen1,
    {draw_fairygreen1, draw_fairygreen2, nullptr},
    {draw_fairygreen1, draw_fairygreen2},
};

void do_fairygreen1_ai(CREATURE_STEP_ARGS)
{
    creature_step(frames, change_direction, ai_counter, x, y, direction, anim_counter, bg_colour, obstacles, room);
}
