// The game's messages: one operation per message, each drawing its fixed
// text with its first cell's top-left corner at `anchor`, one or two lines
// of 10 x 10 cells, the second line ten rows below the first. Only glyph
// pixels are written; blank cells and the gaps between strokes keep what
// the screen shows.
#pragma once

void draw_chesttext1(int anchor);
void draw_chesttext2(int anchor);
void draw_bagtext1(int anchor);
void draw_greengnometext1(int anchor);
void draw_redgnometext1(int anchor);
void draw_redgnometext2(int anchor);
void draw_brownietext1(int anchor);
void draw_brownietext2(int anchor);
void draw_koboldwizardtext1(int anchor);
void draw_koboldwizardtext2(int anchor);
void draw_koboldwizardtext3(int anchor);
void draw_bartendergnometext1(int anchor);
void draw_bartendergnometext2(int anchor);
void draw_bartendergnometext3(int anchor);
void draw_redfatgnometext1(int anchor);
void draw_redfatgnometext2(int anchor);
void draw_redfatgnometext3(int anchor);
void draw_fairytext1(int anchor);
void draw_elf_afterwarptext1(int anchor);
