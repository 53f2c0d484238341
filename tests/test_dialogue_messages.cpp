// The messages: which cell holds which glyph, which cells stay blank, and
// that a message moves as a whole with its anchor and changes nothing but
// glyph pixels.
#include "glyph_reference.h"
#include "screen_fixture.h"
#include "text.h"

#include <gtest/gtest.h>

namespace {

struct message_case {
    const char* name;
    void (*draw)(int anchor);
    const char* line1;
    const char* line2;
};

const message_case messages[] = {
    {"draw_chesttext1", draw_chesttext1, "you found a ring!", ""},
    {"draw_chesttext2", draw_chesttext2, "you found a key!", ""},
    {"draw_bagtext1", draw_bagtext1, "you found a doll!", ""},
    {"draw_greengnometext1", draw_greengnometext1, "goodday", ""},
    {"draw_redgnometext1", draw_redgnometext1, "there is a ghost", "in my shed!"},
    {"draw_redgnometext2", draw_redgnometext2, "help me!", ""},
    {"draw_brownietext1", draw_brownietext1, "hello!", ""},
    {"draw_brownietext2", draw_brownietext2, "stay in the light!", ""},
    {"draw_koboldwizardtext1", draw_koboldwizardtext1, "hello!", ""},
    {"draw_koboldwizardtext2", draw_koboldwizardtext2, "     !", ""},
    {"draw_koboldwizardtext3", draw_koboldwizardtext3, "     !", ""},
    {"draw_bartendergnometext1", draw_bartendergnometext1, "hallo !", ""},
    {"draw_bartendergnometext2", draw_bartendergnometext2, "do visit the", "old wizard"},
    {"draw_bartendergnometext3", draw_bartendergnometext3, "he lives south of town", ""},
    {"draw_redfatgnometext1", draw_redfatgnometext1, "goodday", ""},
    {"draw_redfatgnometext2", draw_redfatgnometext2, "watch out for grues in", "the catacombs!"},
    {"draw_redfatgnometext3", draw_redfatgnometext3, "grues fear light", ""},
    {"draw_fairytext1", draw_fairytext1, "hihihi!", ""},
    {"draw_elf_afterwarptext1", draw_elf_afterwarptext1, "waar ben ik ?", ""},
};

const uint16_t message_background = 0x2d4a;

// A room-like screen: every pixel different from its neighbours, none of
// them a glyph colour.
uint16_t pattern(int o)
{
    uint16_t v = (uint16_t)(((unsigned)o * 2654435761u >> 13) & 0x3def);
    return v == 0x7fff || v == 0x7d08 || v == 0x6318 ? 0x0421 : v;
}

void fill_pattern()
{
    reset_host();
    for (int o = 0; o < 240 * 160; ++o)
        host.framebuffer[o] = pattern(o);
}

TEST(Messages, CellsAtAnchorZero)
{
    for (const message_case& m : messages) {
        reset_host(message_background);
        m.draw(0);
        int glyph_pixels = 0;
        const char* lines[2] = {m.line1, m.line2};
        for (int line = 0; line < 2; ++line)
            for (int cell = 0; cell < 24; ++cell) {
                // Past the end of its text a cell is blank like a space.
                std::string text = lines[line];
                char ch = cell < (int)text.size() ? text[cell] : ' ';
                const reference_glyph* g = reference_glyph_for(ch);
                ASSERT_TRUE(g || ch == ' ') << m.name << ": '" << ch << "' is not in the font";
                for (int y = 0; y < 10; ++y)
                    for (int x = 0; x < 10; ++x) {
                        int want = g ? reference_colour(g->at(x, y)) : -1;
                        glyph_pixels += want >= 0;
                        ASSERT_EQ(host.framebuffer[10 * cell + x + 240 * (10 * line + y)],
                                  want >= 0 ? want : message_background)
                            << m.name << ": line " << line << ", cell " << cell << " ('" << ch << "'), column "
                            << x << ", row " << y;
                    }
            }
        // Nothing below the two lines.
        for (int o = 240 * 20; o < 240 * 160; ++o)
            ASSERT_EQ(host.framebuffer[o], message_background) << m.name << " at offset " << o;
        EXPECT_EQ(host.pixel_writes, (uint64_t)glyph_pixels) << m.name << ": each glyph drawn once";
    }
}

// Every pixel a message writes at anchor 0, by screen offset.
std::vector<std::pair<int, uint16_t>> pixels_at_zero(void (*draw)(int))
{
    reset_host(0x0000);   // no glyph stores black
    draw(0);
    std::vector<std::pair<int, uint16_t>> written;
    for (int o = 0; o < 240 * 160; ++o)
        if (host.framebuffer[o])
            written.push_back({o, host.framebuffer[o]});
    return written;
}

// At any other anchor the pixels of anchor 0 land that many offsets further
// (off the screen they are not written) and every other pixel keeps the
// room; drawing it again changes nothing.
TEST(Messages, MoveWithTheirAnchorAndChangeOnlyGlyphPixels)
{
    struct { int x, y; } anchors[] = {
        {50, 50},
        {3, 140},    // the second line ends in the bottom row
        {130, 0},    // long lines run over the right edge into the next rows
        {20, 150},   // the second line lies below the screen
    };
    for (const message_case& m : messages) {
        auto written = pixels_at_zero(m.draw);
        ASSERT_FALSE(written.empty()) << m.name;
        for (auto a : anchors) {
            int anchor = a.x + 240 * a.y;
            std::vector<uint16_t> want(240 * 160);
            for (int o = 0; o < 240 * 160; ++o)
                want[o] = pattern(o);
            for (auto [o, colour] : written)
                if (o + anchor < 240 * 160)
                    want[o + anchor] = colour;
            fill_pattern();
            m.draw(anchor);
            for (int o = 0; o < 240 * 160; ++o)
                ASSERT_EQ(host.framebuffer[o], want[o])
                    << m.name << " at (" << a.x << ", " << a.y << "): pixel (" << o % 240 << ", " << o / 240 << ")";
            m.draw(anchor);
            EXPECT_TRUE(std::equal(want.begin(), want.end(), std::begin(host.framebuffer))) << m.name << " twice";
        }
    }
}

}  // namespace
