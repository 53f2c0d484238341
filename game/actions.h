// The hero's sword stroke and talk action, and the kobold's step: the game
// loop's operations that act on its whole state.
#pragma once

#include "game_state.h"

/// B: the facing's sword pose and hit test; a hit erases the entity's
/// square and makes it inert, a miss starts a 52-pass sword hold.
void sword_stroke(game_state* g);

/// A: the first record the four hit tests find is the partner; a bag is
/// recorded as taken, the room is drawn again and `talk` shows the message.
/// The talk counter then advances, cycling through talk_limit.
void talk_action(game_state* g);

/// The kobold's pseudo-random one-pixel step and its picture.
void kobold_step(game_state* g);
