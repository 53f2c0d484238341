// Glyph sheets: the font written as text grids, and their conversion, while
// the game is compiled, into pictures that the blitter draws.
//
// A sheet holds seven 10 x 10 glyph cells side by side, two blanks apart,
// as ten rows of text. In a cell 'F' is a stroke pixel (white), 'S' a
// shadow pixel (blue), 'G' a grey pixel and '.' a pixel the glyph does not
// write. Each glyph becomes a picture with a 10 x 10 frame whose stored
// pixels are exactly the cell's non-'.' pixels.
#pragma once

#include <stdint.h>
#include "picture.h"

enum : int {
    glyph_size = 10,                      // a glyph cell is 10 x 10 pixels
    glyphs_per_sheet = 7,
    sheet_cell_pitch = glyph_size + 2,    // characters from one cell to the next
    sheet_row_length = glyphs_per_sheet * sheet_cell_pitch - 2,
};

enum : uint16_t {
    glyph_face_colour = 0x7fff,
    glyph_shadow_colour = 0x7d08,
    glyph_grey_colour = 0x6318,
};

struct glyph_sheet {
    const char* rows[glyph_size];
};

/// The colour of a sheet character, or 0 for '.' and anything unknown.
constexpr uint16_t glyph_colour(char c)
{
    return c == 'F' ? glyph_face_colour : c == 'S' ? glyph_shadow_colour : c == 'G' ? glyph_grey_colour : 0;
}

/// True when every row has seven cells of '.', 'F', 'S' and 'G' with two
/// blanks between neighbouring cells and nothing after the last.
constexpr bool well_formed(const glyph_sheet& s)
{
    for (const char* row : s.rows) {
        int n = 0;
        for (; row[n]; ++n) {
            int in_cell = n % sheet_cell_pitch;
            bool pixel = row[n] == '.' || glyph_colour(row[n]) != 0;
            if (in_cell < glyph_size ? !pixel : row[n] != ' ')
                return false;
        }
        if (n != sheet_row_length)
            return false;
    }
    return true;
}

/// The shape of one glyph's run table.
struct glyph_runs_shape {
    int words;     // skip, length and values of every run
    int runs;
    int origin;    // frame offset of the first stored pixel
    int last;      // frame offset of the last stored pixel
    int stored;
};

/// Walks glyph `index` of the sheet in drawing order (rows from the top,
/// each from the left) and packs its stored pixels into runs of adjacent
/// screen offsets, each run as skip, length, values. Writes the words to
/// `out` when it is given; returns the shape either way.
constexpr glyph_runs_shape encode_glyph(const glyph_sheet& s, int index, uint16_t* out = nullptr)
{
    glyph_runs_shape shape{0, 0, 0, -1, 0};
    auto put = [&](int word) {
        if (out)
            out[shape.words] = (uint16_t)word;
        ++shape.words;
    };
    int next = -1;        // offset just past the open run, -1 before the first
    int length_at = 0;    // word index of the open run's length
    for (int y = 0; y < glyph_size; ++y)
        for (int x = 0; x < glyph_size; ++x) {
            uint16_t colour = glyph_colour(s.rows[y][index * sheet_cell_pitch + x]);
            if (colour == 0)
                continue;
            int offset = x + 240 * y;
            if (offset != next) {
                if (next < 0) {
                    shape.origin = offset;
                    next = offset;
                }
                put(offset - next);
                length_at = shape.words;
                put(0);
                ++shape.runs;
            }
            if (out)
                ++out[length_at];
            put(colour);
            next = offset + 1;
            shape.last = offset;
            ++shape.stored;
        }
    return shape;
}

template <int N>
struct glyph_words {
    uint16_t w[N];
};

template <const glyph_sheet& S, int I>
constexpr glyph_words<encode_glyph(S, I).words> make_glyph_words()
{
    static_assert(well_formed(S), "a glyph sheet row is seven cells of . F S G, two blanks apart");
    static_assert(I >= 0 && I < glyphs_per_sheet);
    glyph_words<encode_glyph(S, I).words> words{};
    encode_glyph(S, I, words.w);
    return words;
}

template <const glyph_sheet& S, int I>
inline constexpr glyph_words<encode_glyph(S, I).words> glyph_run_words = make_glyph_words<S, I>();

/// Glyph I of sheet S as a picture for draw_picture.
template <const glyph_sheet& S, int I>
inline constexpr picture glyph_picture = {
    glyph_run_words<S, I>.w,
    (uint16_t)encode_glyph(S, I).runs,
    glyph_size,
    glyph_size,
    mode_opaque,
    encode_glyph(S, I).origin,
    encode_glyph(S, I).last,
    (uint32_t)encode_glyph(S, I).stored,
};
