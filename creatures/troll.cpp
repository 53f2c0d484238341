// The troll: walks one pixel per step; going south it shows its standing
// picture and then its two striding ones, any other way only the striding
// ones. Its frame is larger than the erase square, so a walking troll
// leaves a trail of its own edges.
#include "creature_step.h"
#include "picture_ops.h"

static void change_direction(int* direction, int turn_seed) { turn_by_seed(direction, turn_seed); }

static constexpr frame_schedule frames = {
    draw_troll1,
    {draw_troll1, draw_troll2, draw_troll3},
    {draw_troll2, draw_troll3},
};

void do_troll1_ai(CREATURE_STEP_ARGS)
{
    creature_step(frames, change_direction, ai_counter, x, y, direction, anim_counter, bg_colour, obstacles, room);
}
