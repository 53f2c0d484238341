// The creature steps until the creatures arrive: they take their turn and
// do nothing.
#include "creatures.h"

#pragma GCC diagnostic ignored "-Wunused-parameter"

void do_ooze_ai(CREATURE_STEP_ARGS) {}
void do_skeleton_ai(CREATURE_STEP_ARGS) {}
void do_koboldwizard_ai(CREATURE_STEP_ARGS) {}
void do_fairyblue1_ai(CREATURE_STEP_ARGS) {}
void do_fairygreen1_ai(CREATURE_STEP_ARGS) {}
void do_brownie1_ai(CREATURE_STEP_ARGS) {}
void do_ghost_ai(CREATURE_STEP_ARGS) {}
void do_troll1_ai(CREATURE_STEP_ARGS) {}
