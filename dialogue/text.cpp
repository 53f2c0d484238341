// What the characters say and what the items hold. Each message is its
// text, one or two quoted lines; a blank is an empty cell.
#include "text.h"
#include "message_layout.h"

// Each message becomes one glyph call per non-blank character. This line has 17 cells, so its last
// cell, the '!', lands at anchor + 160, and the static_assert in draw_message caps a line at 24
// cells.
void draw_chesttext1(int anchor) { draw_message<"you found a ring!">(anchor); }
void draw_chesttext2(int anchor) { draw_message<"you found a key!">(anchor); }
void draw_bagtext1(int anchor) { draw_message<"you found a doll!">(anchor); }
void draw_greengnometext1(int anchor) { draw_message<"goodday">(anchor); }
void draw_redgnometext1(int anchor) { draw_message<"there is a ghost", "in my shed!">(anchor); }
void draw_redgnometext2(int anchor) { draw_message<"help me!">(anchor); }
void draw_brownietext1(int anchor) { draw_message<"hello!">(anchor); }
void draw_brownietext2(int anchor) { draw_message<"stay in the light!">(anchor); }
void draw_koboldwizardtext1(int anchor) { draw_message<"hello!">(anchor); }
// The five blank cells draw nothing, so only the '!' is drawn, at anchor + 50.
void draw_koboldwizardtext2(int anchor) { draw_message<"     !">(anchor); }
void draw_koboldwizardtext3(int anchor) { draw_message<"     !">(anchor); }
void draw_bartendergnometext1(int anchor) { draw_message<"hallo !">(anchor); }
void draw_bartendergnometext2(int anchor) { draw_message<"do visit the", "old wizard">(anchor); }
// At 22 cells this line is 220 pixels wide, two cells short of the limit.
void draw_bartendergnometext3(int anchor) { draw_message<"he lives south of town">(anchor); }
void draw_redfatgnometext1(int anchor) { draw_message<"goodday">(anchor); }
void draw_redfatgnometext2(int anchor) { draw_message<"watch out for grues in", "the catacombs!">(anchor); }
void draw_redfatgnometext3(int anchor) { draw_message<"grues fear light">(anchor); }
void draw_fairytext1(int anchor) { draw_message<"hihihi!">(anchor); }
void draw_elf_afterwarptext1(int anchor) { draw_message<"waar ben ik ?">(anchor); }
