// The conversation dispatch: what a talk partner says, by its kind and the
// talk counter.
#pragma once

/// Draws the message for the partner's `*kind` and `*talk_counter` at the
/// top-left corner of the screen. A chest of kind_chest1 and the bag first
/// set *kind to kind_none. Never writes the counter.
void talk(int* kind, const int* talk_counter);
