// The creature steps: one pixel of movement, the erase square, bounds and
// obstacles, the turn rule and the frame schedule, one routine per kind.
// Each is called once per pacing turn with the working record's fields by
// address and copies of the room colour, obstacle head and room number.
#pragma once

#include "records.h"

#define CREATURE_STEP_ARGS int* ai_counter, int* x, int* y, int* direction, int* anim_counter, \
                           int bg_colour, obstacle obstacles, int room

void do_ooze_ai(CREATURE_STEP_ARGS);
void do_skeleton_ai(CREATURE_STEP_ARGS);
void do_koboldwizard_ai(CREATURE_STEP_ARGS);
void do_fairyblue1_ai(CREATURE_STEP_ARGS);
void do_fairygreen1_ai(CREATURE_STEP_ARGS);
void do_brownie1_ai(CREATURE_STEP_ARGS);
void do_ghost_ai(CREATURE_STEP_ARGS);
void do_troll1_ai(CREATURE_STEP_ARGS);
