// The font: every glyph pixel by pixel, the glyph's pixel counts and
// extent, drawing over other glyphs, and cells that cross the screen's edge.
#include "glyph_reference.h"
#include "screen_fixture.h"

#include <gtest/gtest.h>

namespace {

const uint16_t background = 0x1a2b;

std::string show_cell(int anchor_x, int anchor_y)
{
    std::string s;
    for (int y = 0; y < 10; ++y, s += '\n')
        for (int x = 0; x < 10; ++x) {
            uint16_t v = screen_at(anchor_x + x, anchor_y + y);
            s += v == 0x7fff ? 'F' : v == 0x7d08 ? 'S' : v == 0x6318 ? 'G' : v == background ? '.' : '#';
        }
    return s;
}

TEST(Font, EveryGlyphWritesExactlyItsGridPixels)
{
    const int ax = 37, ay = 53;
    for (const reference_glyph& g : reference_font()) {
        reset_host(background);
        g.draw(ax + 240 * ay);
        int stored = 0;
        // The cell and a one-pixel ring around it; beyond the ring the
        // screen-wide count below shows nothing else changed.
        for (int y = -1; y <= 10; ++y)
            for (int x = -1; x <= 10; ++x) {
                bool inside = x >= 0 && x < 10 && y >= 0 && y < 10;
                int want = inside ? reference_colour(g.at(x, y)) : -1;
                if (want >= 0)
                    ++stored;
                ASSERT_EQ(screen_at(ax + x, ay + y), want >= 0 ? want : background)
                    << g.name << " at column " << x << ", row " << y << "\n"
                    << show_cell(ax, ay);
            }
        EXPECT_EQ(count_colour(background), 240 * 160 - stored) << g.name;
        EXPECT_EQ(host.pixel_writes, (uint64_t)stored) << g.name << ": each pixel is written once";
        EXPECT_EQ(host.pixel_reads, 0u) << g.name;
    }
}

// The pixel counts and extents of each glyph, written independently of the
// grids, so a slip in the grids themselves shows.
TEST(Font, GlyphCountsAndExtents)
{
    struct counts {
        char ch;
        int face, shadow, grey, first_row, last_row, first_column, last_column;
    } table[] = {
        {'a', 30, 21, 0, 2, 9, 1, 8}, {'b', 34, 23, 0, 2, 9, 1, 8}, {'c', 22, 19, 0, 1, 8, 1, 8},
        {'d', 30, 21, 0, 2, 9, 1, 8}, {'e', 28, 24, 0, 1, 8, 1, 8}, {'f', 23, 19, 0, 1, 8, 1, 8},
        {'g', 27, 21, 1, 1, 8, 1, 8}, {'h', 31, 21, 0, 2, 9, 1, 8}, {'i', 22, 18, 0, 1, 8, 2, 8},
        {'j', 23, 18, 0, 1, 8, 1, 8}, {'k', 31, 20, 0, 1, 8, 1, 8}, {'l', 18, 14, 0, 1, 8, 2, 8},
        {'m', 37, 21, 0, 2, 9, 1, 8}, {'n', 37, 19, 0, 1, 8, 1, 8}, {'o', 30, 19, 0, 1, 8, 1, 8},
        {'p', 28, 20, 0, 1, 8, 1, 8}, {'q', 32, 23, 0, 1, 8, 1, 8}, {'r', 34, 22, 0, 1, 8, 1, 8},
        {'s', 26, 24, 0, 1, 8, 1, 8}, {'t', 18, 14, 0, 1, 8, 1, 7}, {'u', 29, 20, 0, 1, 8, 1, 8},
        {'v', 27, 16, 0, 1, 8, 1, 8}, {'w', 37, 20, 0, 1, 8, 1, 8}, {'x', 33, 19, 0, 1, 8, 1, 8},
        {'y', 22, 15, 0, 1, 8, 2, 8}, {'z', 29, 23, 0, 1, 8, 1, 8}, {'!', 12, 0, 0, 2, 8, 4, 5},
        {'?', 13, 0, 0, 1, 8, 2, 7},
    };
    int all_face = 0, all_shadow = 0;
    for (const counts& c : table) {
        const reference_glyph* g = reference_glyph_for(c.ch);
        ASSERT_NE(g, nullptr);
        reset_host(0x0000);
        g->draw(0);
        counts got{c.ch, 0, 0, 0, 99, -1, 99, -1};
        for (int y = 0; y < 160; ++y)
            for (int x = 0; x < 240; ++x) {
                uint16_t v = screen_at(x, y);
                if (v == 0)
                    continue;
                got.face += v == 0x7fff;
                got.shadow += v == 0x7d08;
                got.grey += v == 0x6318;
                ASSERT_TRUE(v == 0x7fff || v == 0x7d08 || v == 0x6318) << c.ch << " stores " << std::hex << v;
                got.first_row = std::min(got.first_row, y), got.last_row = std::max(got.last_row, y);
                got.first_column = std::min(got.first_column, x), got.last_column = std::max(got.last_column, x);
            }
        EXPECT_EQ(got.face, c.face) << c.ch;
        EXPECT_EQ(got.shadow, c.shadow) << c.ch;
        EXPECT_EQ(got.grey, c.grey) << c.ch;
        EXPECT_EQ(got.first_row, c.first_row) << c.ch;
        EXPECT_EQ(got.last_row, c.last_row) << c.ch;
        EXPECT_EQ(got.first_column, c.first_column) << c.ch;
        EXPECT_EQ(got.last_column, c.last_column) << c.ch;
        all_face += got.face;
        all_shadow += got.shadow;
    }
    EXPECT_EQ(all_face, 763);
    EXPECT_EQ(all_shadow, 514);
    // The grey pixel of g sits between its shadow and its strokes.
    reset_host(0x0000);
    draw_g(0);
    EXPECT_EQ(screen_at(5, 6), 0x6318);
    EXPECT_EQ(screen_at(4, 6), 0x7d08);
    EXPECT_EQ(screen_at(6, 6), 0x7fff);
}

TEST(Font, LaterGlyphReplacesOnlyWhereItWrites)
{
    reset_host(background);
    draw_o(120 + 240 * 70);
    draw_c(120 + 240 * 70);
    EXPECT_EQ(count_colour(background), 240 * 160 - 55);   // c's 41 and 14 of o
    const reference_glyph& o = *reference_glyph_for('o');
    const reference_glyph& c = *reference_glyph_for('c');
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            int want = reference_colour(c.at(x, y));
            if (want < 0)
                want = reference_colour(o.at(x, y));
            EXPECT_EQ(screen_at(120 + x, 70 + y), want < 0 ? background : want) << x << "," << y;
        }

    // The same glyph twice at one anchor: as once.
    std::vector<uint16_t> once(std::begin(host.framebuffer), std::end(host.framebuffer));
    draw_c(120 + 240 * 70);
    EXPECT_TRUE(std::equal(once.begin(), once.end(), std::begin(host.framebuffer)));
}

// A cell across the right edge goes on in the next rows from column 0 and
// one across the bottom loses its lower rows, like any picture; nothing
// lands outside the screen.
TEST(Font, CellsAcrossTheEdges)
{
    struct { int x, y; char ch; } cases[] = {
        {235, 20, 'm'},    // columns 5 to 9 land in columns 0 to 4 one row lower
        {100, 155, 'w'},   // rows 5 to 9 lie below the screen
        {236, 156, 'g'},   // both
        {231, 0, 'q'},     // only column 9 (never written) crosses
    };
    for (auto c : cases) {
        const reference_glyph& g = *reference_glyph_for(c.ch);
        reset_host(background);
        int anchor = c.x + 240 * c.y;
        g.draw(anchor);
        std::vector<uint16_t> want(240 * 160, background);
        int on_screen = 0, off_screen = 0;
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x) {
                int colour = reference_colour(g.at(x, y));
                if (colour < 0)
                    continue;
                int o = anchor + x + 240 * y;
                if (o < 240 * 160)
                    want[o] = (uint16_t)colour, ++on_screen;
                else
                    ++off_screen;
            }
        EXPECT_TRUE(std::equal(want.begin(), want.end(), std::begin(host.framebuffer))) << c.ch << " at " << c.x << ","
                                                                                         << c.y;
        EXPECT_EQ(host.pixel_writes, (uint64_t)on_screen);
        EXPECT_EQ(host.stray_writes, (uint64_t)off_screen);
    }
}

}  // namespace
