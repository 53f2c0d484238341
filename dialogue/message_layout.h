// Messages written as quoted text and turned, while the game is compiled,
// into one call of the font per character at that character's cell: cell k
// of line L has its top-left corner at anchor + 10 * k + 2400 * L. A blank
// is a cell that nothing is drawn in. Nothing of the text is kept for the
// running game: a message is only its straight list of glyph calls.
//
//     void draw_greeting(int anchor) { draw_message<"hello!">(anchor); }
#pragma once

#include <utility>
#include "alphabet.h"

enum : int {
    message_cell_width = 10,
    message_line_step = 2400,   // ten screen rows
    message_max_cells = 24,     // one line across the 240-pixel screen
};

using glyph_op = void (*)(int anchor);

/// The font's operation for a character of a message; null for a blank
/// (and for a character outside the character set, which
/// draw_message refuses to compile).
constexpr glyph_op glyph_for(char c)
{
    switch (c) {
    case 'a': return draw_a;
    case 'b': return draw_b;
    case 'c': return draw_c;
    case 'd': return draw_d;
    case 'e': return draw_e;
    case 'f': return draw_f;
    case 'g': return draw_g;
    case 'h': return draw_h;
    case 'i': return draw_i;
    case 'j': return draw_j;
    case 'k': return draw_k;
    case 'l': return draw_l;
    case 'm': return draw_m;
    case 'n': return draw_n;
    case 'o': return draw_o;
    case 'p': return draw_p;
    case 'q': return draw_q;
    case 'r': return draw_r;
    case 's': return draw_s;
    case 't': return draw_t;
    case 'u': return draw_u;
    case 'v': return draw_v;
    case 'w': return draw_w;
    case 'x': return draw_x;
    case 'y': return draw_y;
    case 'z': return draw_z;
    case '!': return draw_exclamation;
    case '?': return draw_question;
    default: return nullptr;
    }
}

/// Lower-case letters, '!', '?' and the blank: what a message may hold.
constexpr bool in_character_set(char c)
{
    return (c >= 'a' && c <= 'z') || c == '!' || c == '?' || c == ' ';
}

/// One line of a message as a compile-time value.
template <unsigned N>
struct message_line {
    char text[N];

    constexpr message_line(const char (&s)[N])
    {
        for (unsigned i = 0; i < N; ++i)
            text[i] = s[i];
    }

    static constexpr unsigned cells = N - 1;

    /// Lower-case letters, '!', '?' and blanks, and no more than fits.
    constexpr bool fits_the_font() const
    {
        for (unsigned i = 0; i < cells; ++i)
            if (!in_character_set(text[i]))
                return false;
        return cells <= message_max_cells;
    }
};

template <glyph_op G>
struct glyph_cell_call {
    static void at(int cell) { G(cell); }
};

template <>
struct glyph_cell_call<nullptr> {
    static void at(int) {}
};

template <message_line L, int Line, unsigned... K>
inline void draw_message_line(int anchor, std::integer_sequence<unsigned, K...>)
{
    (glyph_cell_call<glyph_for(L.text[K])>::at(anchor + message_cell_width * (int)K + message_line_step * Line),
     ...);
}

/// Draws a message of one or two lines with its first cell at `anchor`,
/// the first line from left to right, then the second.
template <message_line First, message_line Second = "">
inline void draw_message(int anchor)
{
    static_assert(First.fits_the_font() && Second.fits_the_font(),
                  "a message line holds at most 24 cells of lower-case letters, '!', '?' and blanks");
    draw_message_line<First, 0>(anchor, std::make_integer_sequence<unsigned, First.cells>{});
    draw_message_line<Second, 1>(anchor, std::make_integer_sequence<unsigned, Second.cells>{});
}
