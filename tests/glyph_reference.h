// The font as the tests expect it, written out on its own: four blocks of
// seven 10 x 10 cells (F stroke, S shadow, G grey, '.' not written), and
// each character's operation. The font's own grids live in the game's
// source; a slip in either shows up as a failing glyph.
#pragma once

#include "alphabet.h"

#include <array>
#include <cstdint>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

// Only lines whose second character is a digit and third a space are read as grid rows, so the
// name lines, the column-number lines and the blank lines are skipped; each row's cells start at
// column 4 and are 12 characters apart, and the blocks must follow the order of the glyph list in
// reference_font, since block b, cell i fills glyph b * 7 + i.
inline const char* const font_reference_text = R"(
    a           b           c           d           e           f           g
    0123456789  0123456789  0123456789  0123456789  0123456789  0123456789  0123456789
 0  ..........  ..........  ..........  ..........  ..........  ..........  ..........
 1  ..........  ..........  ...FFFF...  ..........  .FFFFFFFS.  .FFFFFFFS.  ...FFFFFS.
 2  ...FFFS...  .FFFFFFS..  ..FFSSFFS.  .FFFFFS...  .FFSSSSSS.  .FFSSSSSS.  ..FFSSSSS.
 3  ..FFSFFS..  .FFSSSFFS.  .FFSSSSS..  .FFSSFFS..  .FFS......  .FFS......  .FFS......
 4  .FFSSFFS..  .FFS..FFS.  .FFS......  .FFS..FFS.  .FFFFFFS..  .FFFFFFS..  .FFSFFFS..
 5  .FFS..FFS.  .FFFFFFS..  .FFS......  .FFS..FFS.  .FFSSSSS..  .FFSSSSS..  .FFSSFFS..
 6  .FFFFFFFS.  .FFSSSFFS.  ..FFSFFS..  .FFS..FFS.  .FFS......  .FFS......  ..FFSGFFS.
 7  .FFSSSFFS.  .FFS..FFS.  ...FFFFSS.  .FFSFFSS..  .FFFFFFFS.  .FFS......  ...FFFFFS.
 8  .FFS..FFS.  .FFFFFFSS.  ...SSSSS..  .FFFFFSS..  .SSSSSSSS.  .SSS......  ...SSSSSS.
 9  .SSS..SSS.  .SSSSSSS..  ..........  .SSSSSS...  ..........  ..........  ..........

    h           i           j           k           l           m           n
    0123456789  0123456789  0123456789  0123456789  0123456789  0123456789  0123456789
 0  ..........  ..........  ..........  ..........  ..........  ..........  ..........
 1  ..........  ..FFFFFFS.  ....FFFFS.  .FFS..FFS.  ..FFS.....  ..........  .FFS..FFS.
 2  .FFS..FFS.  ..SSFFSSS.  ....SSFFS.  .FFSFFSS..  ..FFS.....  .FFS..FFS.  .FFFSFFS..
 3  .FFS..FFS.  ....FFS...  ......FFS.  .FFSFFSS..  ..FFS.....  .FFFSFFFS.  .FFFFSFFS.
 4  .FFS..FFS.  ....FFS...  ......FFS.  .FFFFSS...  ..FFS.....  .FFFFFFFS.  .FFFFFFFS.
 5  .FFFFFFFS.  ....FFS...  .FFS..FFS.  .FFFFF....  ..FFS.....  .FFFFFFFS.  .FFSFFFFS.
 6  .FFSSSFFS.  ....FFS...  .FFS..FFS.  .FFSFFF...  ..FFS.....  .FFSFSFFS.  .FFSFFFS..
 7  .FFS..FFS.  ..FFFFFFS.  ..FFFFFSS.  .FFSFFFS..  ..FFFFFFS.  .FFSSSFFS.  .FFS..FFS.
 8  .FFS..FFS.  ..SSSSSSS.  ..SSSSSS..  .SSSSSSS..  ..SSSSSSS.  .FFS..FFS.  .SSS..SSS.
 9  .SSS..SSS.  ..........  ..........  ..........  ..........  .SSS..SSS.  ..........

    o           p           q           r           s           t           u
    0123456789  0123456789  0123456789  0123456789  0123456789  0123456789  0123456789
 0  ..........  ..........  ..........  ..........  ..........  ..........  ..........
 1  ..FFFFFS..  .FFFFFFS..  ..FFFFFS..  .FFFFFFS..  ..FFFFS...  .FFFFFFS..  .FFS..FFS.
 2  .FFSSSFFS.  .FFSSSFFS.  .FFSSSFFS.  .FFSSSFFS.  .FFSSFFS..  .SSFFSSS..  .FFS..FFS.
 3  .FFS..FFS.  .FFS..FFS.  .FFS..FFS.  .FFS..FFS.  .FFSSSS...  ...FFS....  .FFS..FFS.
 4  .FFS..FFS.  .FFS..FFS.  .FFS..FFS.  .FFSFFFS..  ..FFFFFS..  ...FFS....  .FFS..FFS.
 5  .FFS..FFS.  .FFFFFFSS.  .FFSFFFFS.  .FFFFFSSS.  ..SSSSFFS.  ...FFS....  .FFS..FFS.
 6  .FFS..FFS.  .FFSSSSS..  .FFSSFFSS.  .FFSFFF...  .FFS..FFS.  ...FFS....  .FFS..FFS.
 7  ..FFFFFS..  .FFS......  ..FFFFSFS.  .FFSFFFS..  ..FFFFFSS.  ...FFS....  ..FFFFFSS.
 8  ..SSSSS...  .SSS......  ..SSSSSS..  .SSSSSSS..  ..SSSSSS..  ...SSS....  ..SSSSSS..
 9  ..........  ..........  ..........  ..........  ..........  ..........  ..........

    v           w           x           y           z           !           ?
    0123456789  0123456789  0123456789  0123456789  0123456789  0123456789  0123456789
 0  ..........  ..........  ..........  ..........  ..........  ..........  ..........
 1  .FFS..FFS.  .FFS..FFS.  .FFS..FFS.  ..FFSFFS..  .FFFFFFFS.  ..........  ...FFFF...
 2  .FFS..FFS.  .FFS..FFS.  .FFFSFFFS.  ..FFSFFS..  .SSSSFFFS.  ....FF....  ..F....F..
 3  .FFS..FFS.  .FFSFSFFS.  ..FFFFFSS.  ..FFSFFS..  ....FFFSS.  ....FF....  ..F....F..
 4  .FFFSFFFS.  .FFFFFFFS.  ...FFFSS..  ...FFFFSS.  ...FFFSS..  ....FF....  ......F...
 5  ..FFFFFSS.  .FFFFFFFS.  ..FFFFF...  ....FFSS..  ..FFFSS...  ....FF....  ....FF....
 6  ...FFFSS..  .FFFSFFFS.  .FFFSFFFS.  ....FFS...  .FFFSS....  ....FF....  ....F.....
 7  ....FSS...  .FFSSFFS..  .FFSSFFS..  ....FFS...  .FFFFFFFS.  ..........  ..........
 8  ....SS....  .SSS..SSS.  .SSS..SSS.  ....SSS...  .SSSSSSSS.  ....FF....  ....F.....
 9  ..........  ..........  ..........  ..........  ..........  ..........  ..........
)";

// Pairs a character with the font's drawing function for it and the ten rows the tests expect that
// function to produce; reference_font fills `rows` from font_reference_text.
struct reference_glyph {
    char ch;
    const char* name;
    void (*draw)(int anchor);
    std::array<std::string, 10> rows;   // rows[y][x]

    // Column x, row y, both 0..9; there is no bounds check.
    char at(int x, int y) const { return rows[y][x]; }
};

/// The colour a grid character stands for; -1 for '.'.
inline int reference_colour(char c)
{
    // Each grid character maps to one fixed pixel value, and '.' maps to -1, meaning the glyph
    // does not write that position.
    switch (c) {
    case 'F': return 0x7fff;
    case 'S': return 0x7d08;
    case 'G': return 0x6318;
    case '.': return -1;
    // Any other character throws, so a mistyped grid fails at once instead of being read as some
    // colour.
    default: throw std::logic_error(std::string("bad grid character ") + c);
    }
}

/// The 28 glyphs in the order a to z, '!', '?'.
inline const std::vector<reference_glyph>& reference_font()
{
    // Built on the first call only, as a function-local static; later calls return the same
    // vector, so pointers handed out by reference_glyph_for stay valid for the whole test run.
    static const std::vector<reference_glyph> font = [] {
        // The rows start empty and are filled by the parse below; this list's order fixes which
        // grid cell belongs to which glyph.
        std::vector<reference_glyph> g = {
            {'a', "draw_a", draw_a, {}}, {'b', "draw_b", draw_b, {}}, {'c', "draw_c", draw_c, {}},
            {'d', "draw_d", draw_d, {}}, {'e', "draw_e", draw_e, {}}, {'f', "draw_f", draw_f, {}},
            {'g', "draw_g", draw_g, {}}, {'h', "draw_h", draw_h, {}}, {'i', "draw_i", draw_i, {}},
            {'j', "draw_j", draw_j, {}}, {'k', "draw_k", draw_k, {}}, {'l', "draw_l", draw_l, {}},
            {'m', "draw_m", draw_m, {}}, {'n', "draw_n", draw_n, {}}, {'o', "draw_o", draw_o, {}},
            {'p', "draw_p", draw_p, {}}, {'q', "draw_q", draw_q, {}}, {'r', "draw_r", draw_r, {}},
            {'s', "draw_s", draw_s, {}}, {'t', "draw_t", draw_t, {}}, {'u', "draw_u", draw_u, {}},
            {'v', "draw_v", draw_v, {}}, {'w', "draw_w", draw_w, {}}, {'x', "draw_x", draw_x, {}},
            {'y', "draw_y", draw_y, {}}, {'z', "draw_z", draw_z, {}},
            {'!', "draw_exclamation", draw_exclamation, {}}, {'?', "draw_question", draw_question, {}},
        };
        // Each block: a line of names, a line of column numbers, then rows
        // "  R  cell  cell ..." with the cells 12 characters apart.
        std::istringstream in(font_reference_text);
        std::string line;
        // Counts the grid rows read so far over all blocks, which gives both the block and the row
        // within it.
        int row_lines = 0;
        while (std::getline(in, line)) {
            // Skips every line that is not a grid row; header lines begin with spaces, so their
            // second character is never a digit.
            if (line.size() < 4 || line[1] < '0' || line[1] > '9' || line[2] != ' ')
                continue;
            // For example, the 23rd grid row (row_lines = 22) is block 2, y = 2, and fills rows[2]
            // of glyphs 14 to 20, o to u.
            int block = row_lines / 10, y = row_lines % 10;
            // The row number printed at the line's start must match the expected y, so a missing
            // or extra row inside a block is caught here.
            if (line[1] - '0' != y)
                throw std::logic_error("reference font: row " + std::to_string(y) + " expected: " + line);
            // g.at throws std::out_of_range if the text holds more than four blocks.
            for (int i = 0; i < 7; ++i)
                g.at(block * 7 + i).rows[y] = line.substr(4 + 12 * i, 10);
            ++row_lines;
        }
        // Four blocks of ten rows each; fewer rows would leave some glyph rows empty.
        if (row_lines != 40)
            throw std::logic_error("reference font: 40 grid rows expected");
        return g;
    }();
    return font;
}

/// The glyph of `ch`, or null for a blank or a character the font lacks.
inline const reference_glyph* reference_glyph_for(char ch)
{
    // A linear search over the 28 glyphs that returns the first one matching `ch`.
    for (const reference_glyph& g : reference_font())
        if (g.ch == ch)
            return &g;
    // Also null for any upper-case letter, digit or space, since the font holds only a to z, '!'
    // and '?'.
    return nullptr;
}
