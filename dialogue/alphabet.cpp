// The font's 28 glyphs, as the grids they are drawn from: white strokes
// (F) with a blue shadow (S) to their right and below, one grey pixel (G)
// in the g, and '.' where the glyph leaves the screen as it is. The letters
// a, b, d, h and m stand one row lower than the rest. Each grid becomes a
// picture when the game is compiled (glyph_sheet.h) and is drawn by the
// one blitter.
#include "alphabet.h"
#include "glyph_sheet.h"

// Each row is 82 characters: seven 10-character cells with two blanks between them, so glyph k of
// the sheet reads characters 12k to 12k+9 of each row, and well_formed rejects any other row at
// compile time. For a, whose first stroke is on row 2, encode_glyph starts at offset 3 + 240 * 2 =
// 483 with a run of skip 0 and length 3. Row 3 begins at 2 + 720 = 722, and the open run ended
// just before 486, so the next run has skip 722 - 486 = 236 and length 6.
static constexpr glyph_sheet sheet_a_to_g = {{
    //        a           b           c           d           e           f           g
    //        0123456789  0123456789  0123456789  0123456789  0123456789  0123456789  0123456789
    /* 0 */  "..........  ..........  ..........  ..........  ..........  ..........  ..........",
    /* 1 */  "..........  ..........  ...FFFF...  ..........  .FFFFFFFS.  .FFFFFFFS.  ...FFFFFS.",
    /* 2 */  "...FFFS...  .FFFFFFS..  ..FFSSFFS.  .FFFFFS...  .FFSSSSSS.  .FFSSSSSS.  ..FFSSSSS.",
    /* 3 */  "..FFSFFS..  .FFSSSFFS.  .FFSSSSS..  .FFSSFFS..  .FFS......  .FFS......  .FFS......",
    /* 4 */  ".FFSSFFS..  .FFS..FFS.  .FFS......  .FFS..FFS.  .FFFFFFS..  .FFFFFFS..  .FFSFFFS..",
    /* 5 */  ".FFS..FFS.  .FFFFFFS..  .FFS......  .FFS..FFS.  .FFSSSSS..  .FFSSSSS..  .FFSSFFS..",
    /* 6 */  ".FFFFFFFS.  .FFSSSFFS.  ..FFSFFS..  .FFS..FFS.  .FFS......  .FFS......  ..FFSGFFS.",
    /* 7 */  ".FFSSSFFS.  .FFS..FFS.  ...FFFFSS.  .FFSFFSS..  .FFFFFFFS.  .FFS......  ...FFFFFS.",
    /* 8 */  ".FFS..FFS.  .FFFFFFSS.  ...SSSSS..  .FFFFFSS..  .SSSSSSSS.  .SSS......  ...SSSSSS.",
    /* 9 */  ".SSS..SSS.  .SSSSSSS..  ..........  .SSSSSS...  ..........  ..........  ..........",
}};

// Row 0 and columns 0 and 9 of every cell stay '.', so glyphs placed at the message layout's
// 10-pixel pitch never share a pixel. A stroke in column 8 and one in the next cell's column 1
// always have two empty columns between them. A lowered letter such as h or m fills row 9 with
// shadow, and the next line's empty row 0 still separates it from the glyphs below.
static constexpr glyph_sheet sheet_h_to_n = {{
    //        h           i           j           k           l           m           n
    //        0123456789  0123456789  0123456789  0123456789  0123456789  0123456789  0123456789
    /* 0 */  "..........  ..........  ..........  ..........  ..........  ..........  ..........",
    /* 1 */  "..........  ..FFFFFFS.  ....FFFFS.  .FFS..FFS.  ..FFS.....  ..........  .FFS..FFS.",
    /* 2 */  ".FFS..FFS.  ..SSFFSSS.  ....SSFFS.  .FFSFFSS..  ..FFS.....  .FFS..FFS.  .FFFSFFS..",
    /* 3 */  ".FFS..FFS.  ....FFS...  ......FFS.  .FFSFFSS..  ..FFS.....  .FFFSFFFS.  .FFFFSFFS.",
    /* 4 */  ".FFS..FFS.  ....FFS...  ......FFS.  .FFFFSS...  ..FFS.....  .FFFFFFFS.  .FFFFFFFS.",
    /* 5 */  ".FFFFFFFS.  ....FFS...  .FFS..FFS.  .FFFFF....  ..FFS.....  .FFFFFFFS.  .FFSFFFFS.",
    /* 6 */  ".FFSSSFFS.  ....FFS...  .FFS..FFS.  .FFSFFF...  ..FFS.....  .FFSFSFFS.  .FFSFFFS..",
    /* 7 */  ".FFS..FFS.  ..FFFFFFS.  ..FFFFFSS.  .FFSFFFS..  ..FFFFFFS.  .FFSSSFFS.  .FFS..FFS.",
    /* 8 */  ".FFS..FFS.  ..SSSSSSS.  ..SSSSSS..  .SSSSSSS..  ..SSSSSSS.  .FFS..FFS.  .SSS..SSS.",
    /* 9 */  ".SSS..SSS.  ..........  ..........  ..........  ..........  .SSS..SSS.  ..........",
}};

// Every glyph here fits in rows 1 to 8, and row 9 stays blank. A '.' between strokes splits a row
// into two runs, as in rows 3 to 6 of o, and each extra run costs a skip word and a length word on
// top of its pixel values.
static constexpr glyph_sheet sheet_o_to_u = {{
    //        o           p           q           r           s           t           u
    //        0123456789  0123456789  0123456789  0123456789  0123456789  0123456789  0123456789
    /* 0 */  "..........  ..........  ..........  ..........  ..........  ..........  ..........",
    /* 1 */  "..FFFFFS..  .FFFFFFS..  ..FFFFFS..  .FFFFFFS..  ..FFFFS...  .FFFFFFS..  .FFS..FFS.",
    /* 2 */  ".FFSSSFFS.  .FFSSSFFS.  .FFSSSFFS.  .FFSSSFFS.  .FFSSFFS..  .SSFFSSS..  .FFS..FFS.",
    /* 3 */  ".FFS..FFS.  .FFS..FFS.  .FFS..FFS.  .FFS..FFS.  .FFSSSS...  ...FFS....  .FFS..FFS.",
    /* 4 */  ".FFS..FFS.  .FFS..FFS.  .FFS..FFS.  .FFSFFFS..  ..FFFFFS..  ...FFS....  .FFS..FFS.",
    /* 5 */  ".FFS..FFS.  .FFFFFFSS.  .FFSFFFFS.  .FFFFFSSS.  ..SSSSFFS.  ...FFS....  .FFS..FFS.",
    /* 6 */  ".FFS..FFS.  .FFSSSSS..  .FFSSFFSS.  .FFSFFF...  .FFS..FFS.  ...FFS....  .FFS..FFS.",
    /* 7 */  "..FFFFFS..  .FFS......  ..FFFFSFS.  .FFSFFFS..  ..FFFFFSS.  ...FFS....  ..FFFFFSS.",
    /* 8 */  "..SSSSS...  .SSS......  ..SSSSSS..  .SSSSSSS..  ..SSSSSS..  ...SSS....  ..SSSSSS..",
    /* 9 */  "..........  ..........  ..........  ..........  ..........  ..........  ..........",
}};

// The two marks use 'F' only, so neither has a shadow. Each leaves row 7 empty between its stroke
// and its dot on row 8, while v to z keep the shadowed style of the other sheets.
static constexpr glyph_sheet sheet_v_to_z_and_marks = {{
    //        v           w           x           y           z           !           ?
    //        0123456789  0123456789  0123456789  0123456789  0123456789  0123456789  0123456789
    /* 0 */  "..........  ..........  ..........  ..........  ..........  ..........  ..........",
    /* 1 */  ".FFS..FFS.  .FFS..FFS.  .FFS..FFS.  ..FFSFFS..  .FFFFFFFS.  ..........  ...FFFF...",
    /* 2 */  ".FFS..FFS.  .FFS..FFS.  .FFFSFFFS.  ..FFSFFS..  .SSSSFFFS.  ....FF....  ..F....F..",
    /* 3 */  ".FFS..FFS.  .FFSFSFFS.  ..FFFFFSS.  ..FFSFFS..  ....FFFSS.  ....FF....  ..F....F..",
    /* 4 */  ".FFFSFFFS.  .FFFFFFFS.  ...FFFSS..  ...FFFFSS.  ...FFFSS..  ....FF....  ......F...",
    /* 5 */  "..FFFFFSS.  .FFFFFFFS.  ..FFFFF...  ....FFSS..  ..FFFSS...  ....FF....  ....FF....",
    /* 6 */  "...FFFSS..  .FFFSFFFS.  .FFFSFFFS.  ....FFS...  .FFFSS....  ....FF....  ....F.....",
    /* 7 */  "....FSS...  .FFSSFFS..  .FFSSFFS..  ....FFS...  .FFFFFFFS.  ..........  ..........",
    /* 8 */  "....SS....  .SSS..SSS.  .SSS..SSS.  ....SSS...  .SSSSSSSS.  ....FF....  ....F.....",
    /* 9 */  "..........  ..........  ..........  ..........  ..........  ..........  ..........",
}};

// Each operation passes draw_picture a picture that was built entirely at compile time, so a call
// does no parsing. Naming glyph_picture for a sheet is also what runs its static_asserts, so a
// malformed row stops the build at the first operation that names that sheet.
void draw_a(int anchor) { draw_picture(glyph_picture<sheet_a_to_g, 0>, anchor); }
void draw_b(int anchor) { draw_picture(glyph_picture<sheet_a_to_g, 1>, anchor); }
void draw_c(int anchor) { draw_picture(glyph_picture<sheet_a_to_g, 2>, anchor); }
void draw_d(int anchor) { draw_picture(glyph_picture<sheet_a_to_g, 3>, anchor); }
void draw_e(int anchor) { draw_picture(glyph_picture<sheet_a_to_g, 4>, anchor); }
void draw_f(int anchor) { draw_picture(glyph_picture<sheet_a_to_g, 5>, anchor); }
void draw_g(int anchor) { draw_picture(glyph_picture<sheet_a_to_g, 6>, anchor); }
// The index counts cells from the left of the named sheet and starts again at 0 for each sheet, in
// the letter order of that sheet's column header.
void draw_h(int anchor) { draw_picture(glyph_picture<sheet_h_to_n, 0>, anchor); }
void draw_i(int anchor) { draw_picture(glyph_picture<sheet_h_to_n, 1>, anchor); }
void draw_j(int anchor) { draw_picture(glyph_picture<sheet_h_to_n, 2>, anchor); }
void draw_k(int anchor) { draw_picture(glyph_picture<sheet_h_to_n, 3>, anchor); }
void draw_l(int anchor) { draw_picture(glyph_picture<sheet_h_to_n, 4>, anchor); }
void draw_m(int anchor) { draw_picture(glyph_picture<sheet_h_to_n, 5>, anchor); }
void draw_n(int anchor) { draw_picture(glyph_picture<sheet_h_to_n, 6>, anchor); }
void draw_o(int anchor) { draw_picture(glyph_picture<sheet_o_to_u, 0>, anchor); }
void draw_p(int anchor) { draw_picture(glyph_picture<sheet_o_to_u, 1>, anchor); }
void draw_q(int anchor) { draw_picture(glyph_picture<sheet_o_to_u, 2>, anchor); }
void draw_r(int anchor) { draw_picture(glyph_picture<sheet_o_to_u, 3>, anchor); }
void draw_s(int anchor) { draw_picture(glyph_picture<sheet_o_to_u, 4>, anchor); }
void draw_t(int anchor) { draw_picture(glyph_picture<sheet_o_to_u, 5>, anchor); }
void draw_u(int anchor) { draw_picture(glyph_picture<sheet_o_to_u, 6>, anchor); }
void draw_v(int anchor) { draw_picture(glyph_picture<sheet_v_to_z_and_marks, 0>, anchor); }
void draw_w(int anchor) { draw_picture(glyph_picture<sheet_v_to_z_and_marks, 1>, anchor); }
void draw_x(int anchor) { draw_picture(glyph_picture<sheet_v_to_z_and_marks, 2>, anchor); }
void draw_y(int anchor) { draw_picture(glyph_picture<sheet_v_to_z_and_marks, 3>, anchor); }
void draw_z(int anchor) { draw_picture(glyph_picture<sheet_v_to_z_and_marks, 4>, anchor); }
// Glyphs 5 and 6 of the last sheet are the two marks, and glyph_for maps '!' and '?' to these two
// operations.
void draw_exclamation(int anchor) { draw_picture(glyph_picture<sheet_v_to_z_and_marks, 5>, anchor); }
void draw_question(int anchor) { draw_picture(glyph_picture<sheet_v_to_z_and_marks, 6>, anchor); }
