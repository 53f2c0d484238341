// The font: one operation per character, each painting its glyph into the
// 10 x 10 cell whose top-left pixel is `anchor` (a screen offset
// x + 240 * y). Only the glyph's stroke and shadow pixels are written, all
// within columns 1 to 8 and rows 1 to 9 of the cell; the rest of the cell
// keeps what the screen shows.
#pragma once

void draw_a(int anchor);
void draw_b(int anchor);
void draw_c(int anchor);
void draw_d(int anchor);
void draw_e(int anchor);
void draw_f(int anchor);
void draw_g(int anchor);
void draw_h(int anchor);
void draw_i(int anchor);
void draw_j(int anchor);
void draw_k(int anchor);
void draw_l(int anchor);
void draw_m(int anchor);
void draw_n(int anchor);
void draw_o(int anchor);
void draw_p(int anchor);
void draw_q(int anchor);
void draw_r(int anchor);
void draw_s(int anchor);
void draw_t(int anchor);
void draw_u(int anchor);
void draw_v(int anchor);
void draw_w(int anchor);
void draw_x(int anchor);
void draw_y(int anchor);
void draw_z(int anchor);
void draw_exclamation(int anchor);
void draw_question(int anchor);
