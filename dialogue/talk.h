// The conversation dispatch: what a talk partner says, by its kind and the
// talk counter.
#pragma once

/// Draws the message for the partner's `*kind` and `*talk_counter` with its
/// first cell at the top-left corner of the screen, over what the screen
/// shows. The chest of kind_chest1 and the bag are taken: *kind becomes
/// kind_none before their message is drawn. A kind without a conversation
/// draws nothing. Never writes the counter and never clears the screen.
void talk(int* kind, const int* talk_counter);
