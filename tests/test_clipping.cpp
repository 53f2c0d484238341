// Clipping at the screen's edges: the blitter and the erase boxes against a
// model that writes one pixel at a time, each with its own bounds test, at
// anchors on the screen, across each edge, wholly off it, at the ends of the
// int range, and at the offsets where a picture's first or last stored
// pixel meets either end of the screen. The screen, the writes that landed,
// the writes off the screen and the reads must all match the model.
#include "glyph_reference.h"
#include "picture_index.h"
#include "picture_pixels.h"
#include "screen_fixture.h"
#include "screen_ops.h"

#include <climits>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The screen and counters as one-pixel-at-a-time drawing leaves them.
struct model_screen {
    std::vector<uint16_t> pixels;
    uint64_t writes = 0, strays = 0, reads = 0;

    void write(unsigned offset, uint16_t value)
    {
        if (offset < 240u * 160u) {
            pixels[offset] = value;
            ++writes;
        } else {
            ++strays;
        }
    }
};

// A background where every pixel differs from its neighbours, so a pixel
// landing one place off, or a subtract reading the wrong pixel, shows.
void paint_background()
{
    reset_host();
    for (int o = 0; o < 240 * 160; ++o)
        host.framebuffer[o] = (uint16_t)(o * 40503u >> 3);
}

model_screen model_of_screen()
{
    model_screen m;
    m.pixels.assign(std::begin(host.framebuffer), std::end(host.framebuffer));
    return m;
}

void model_picture(model_screen& m, const picture& p, int anchor)
{
    unsigned o = (unsigned)anchor + (unsigned)p.origin;
    const uint16_t* r = p.runs;
    for (unsigned i = 0; i < p.run_count; ++i) {
        o += r[0];
        for (int k = 0; k < r[1]; ++k, ++o) {
            uint16_t v = r[2 + k];
            if (p.mode == mode_subtract) {
                // Only a pixel on the screen is read, and so written.
                if (o < 240u * 160u) {
                    ++m.reads;
                    m.write(o, (uint16_t)(v - m.pixels[o]));
                }
                continue;
            }
            m.write(o, v);
        }
        r += 2 + r[1];
    }
}

void model_box(model_screen& m, int anchor, int x0, int x1, int y0, int y1, uint16_t colour)
{
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            m.write((unsigned)anchor + (unsigned)(240 * y + x), colour);
}

std::string first_difference(const model_screen& m)
{
    for (int o = 0; o < 240 * 160; ++o)
        if (host.framebuffer[o] != m.pixels[o])
            return "(" + std::to_string(o % 240) + ", " + std::to_string(o / 240) + "): " +
                   std::to_string(host.framebuffer[o]) + " instead of " + std::to_string(m.pixels[o]);
    return "";
}

#define EXPECT_LIKE_MODEL(m, what)                                   \
    do {                                                             \
        EXPECT_EQ(first_difference(m), "") << what;                  \
        EXPECT_EQ(host.pixel_writes, (m).writes) << what;            \
        EXPECT_EQ(host.stray_writes, (m).strays) << what;            \
        EXPECT_EQ(host.pixel_reads, (m).reads) << what;              \
    } while (0)

int wrapped(long long offset) { return (int)(unsigned)(unsigned long long)offset; }

// Anchors for a drawing whose writes reach offsets first..last from the
// anchor: a fixed set, then those putting first or last on either side of
// each end of the screen.
std::vector<int> anchors_for(long long first, long long last)
{
    std::vector<int> a = {
        0,               100 + 240 * 70,    // on the screen
        -5 + 240 * 40,   225 + 240 * 40,    // across the left and right edges
        100 - 240 * 10,  100 + 240 * 150,   // across the top and bottom edges
        100 + 240 * 200, 100 - 240 * 100,   // wholly below, wholly above
        239 + 240 * 159, -1, 38400, -38400,
        INT_MIN, INT_MIN + 1, INT_MAX, INT_MAX - 38400, INT_MIN + 38400,
    };
    for (long long at : {0LL, -1LL, 38399LL, 38400LL, (long long)INT_MIN, (long long)INT_MAX}) {
        a.push_back(wrapped(at - first));
        a.push_back(wrapped(at - last));
    }
    return a;
}

struct named_picture {
    std::string name;
    const picture* pic;
};

}  // namespace

TEST(Clipping, PictureFieldsMatchTheirRuns)
{
    for (int i = 0; i < picture_index_count; ++i) {
        const picture_info& info = picture_index[i];
        if (!info.present)
            continue;
        std::vector<stored_pixel> s = stored_pixels(*info.pic);
        ASSERT_FALSE(s.empty()) << info.name;
        EXPECT_EQ(info.pic->stored, s.size()) << info.name;
        EXPECT_EQ(info.pic->origin, s.front().x + 240 * s.front().y) << info.name;
        EXPECT_EQ(info.pic->last, s.back().x + 240 * s.back().y) << info.name;
    }
}

TEST(Clipping, PicturesDrawLikeOnePixelAtATime)
{
    // Rows of every run length 1..17 at every alignment, with gaps of 1 to 3.
    std::vector<std::string> lace;
    for (int y = 0; y < 23; ++y) {
        std::string row(y % 4, '.');
        for (int k = 0; (int)row.size() < 37; ++k)
            row += std::string(1 + (5 * k + y) % 17, '#') + std::string(1 + (k + y) % 3, '.');
        lace.push_back(row.substr(0, 37));
    }
    std::vector<test_picture> made;
    made.push_back(solid_picture(30, 30, 0x1234));
    made.push_back(make_picture(lace, 0x2b4c));
    made.push_back(make_picture(lace, 0x739c, true));
    made.push_back(make_picture({"#..#", "##..", ".###"}, 0x7c00, false, true));
    made.push_back(solid_picture(240, 3, 0x0421));
    std::vector<named_picture> pictures = {{"solid 30 x 30", &made[0].pic}, {"lace", &made[1].pic},
                                           {"lace, subtract", &made[2].pic}, {"left column", &made[3].pic},
                                           {"240 wide", &made[4].pic}};
    for (int i = 0; i < picture_index_count; ++i)
        if (picture_index[i].present)
            pictures.push_back({picture_index[i].name, picture_index[i].pic});

    for (const named_picture& p : pictures) {
        std::vector<stored_pixel> s = stored_pixels(*p.pic);
        long long first = s.front().x + 240LL * s.front().y, last = s.back().x + 240LL * s.back().y;
        for (int anchor : anchors_for(first, last)) {
            paint_background();
            model_screen m = model_of_screen();
            model_picture(m, *p.pic, anchor);
            draw_picture(*p.pic, anchor);
            EXPECT_LIKE_MODEL(m, p.name << " at anchor " << anchor);
            if (HasFailure())
                return;   // one picture's cases say enough
        }
    }
}

// The font's glyphs carry the same fields, computed where they are compiled.
TEST(Clipping, GlyphsDrawLikeOnePixelAtATime)
{
    for (const reference_glyph& g : reference_font()) {
        std::vector<std::pair<int, uint16_t>> stored;   // frame offset, colour
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x)
                if (reference_colour(g.at(x, y)) >= 0)
                    stored.push_back({x + 240 * y, (uint16_t)reference_colour(g.at(x, y))});
        if (stored.empty())
            continue;
        for (int anchor : anchors_for(stored.front().first, stored.back().first)) {
            paint_background();
            model_screen m = model_of_screen();
            for (auto [offset, colour] : stored)
                m.write((unsigned)anchor + (unsigned)offset, colour);
            g.draw(anchor);
            EXPECT_LIKE_MODEL(m, g.name << " at anchor " << anchor);
            if (HasFailure())
                return;
        }
    }
}

TEST(Clipping, EraseBoxesPaintLikeOnePixelAtATime)
{
    const int colour = 0x06b5;
    struct box_case {
        const char* name;
        void (*draw)(int, const int*);
        int x0, x1, y0, y1;
    } boxes[] = {
        {"erase square", draw_black, 0, 29, 0, 29},
        {"north", draw_black_sword_north, 0, 29, 0, 14},
        {"south", draw_black_sword_south, 0, 29, 10, 19},
        {"west", draw_black_sword_west, 0, 9, 0, 29},
        {"east", draw_black_sword_east, 10, 19, 0, 9},
    };
    for (const box_case& b : boxes)
        for (int anchor : anchors_for(b.x0 + 240LL * b.y0, b.x1 + 240LL * b.y1)) {
            paint_background();
            model_screen m = model_of_screen();
            model_box(m, anchor, b.x0, b.x1, b.y0, b.y1, colour);
            b.draw(anchor, &colour);
            EXPECT_LIKE_MODEL(m, b.name << " at anchor " << anchor);
        }
}

TEST(Clipping, FillRectanglesPaintLikeOnePixelAtATime)
{
    struct rect_case {
        int anchor, x0, x1, y0, y1;
    } rects[] = {
        {0, 0, 239, 0, 159},         // the whole screen
        {0, 0, 239, 140, 170},       // rows past the bottom
        {0, -20, 30, -3, 4},         // columns left of 0 land at the ends of the rows above
        {0, 200, 260, 10, 12},       // columns past 239 land on the next row
        {100, 5, 4, 0, 10},          // no columns
        {100, 0, 10, 3, 2},          // no rows
        {INT_MAX - 240 * 2, 0, 239, 0, 5},    // rows that wrap from INT_MAX to INT_MIN
        {-240 * 3 - 7, 0, 250, 0, 5}, // rows from below offset 0 onto the screen
    };
    for (const rect_case& r : rects) {
        paint_background();
        model_screen m = model_of_screen();
        model_box(m, r.anchor, r.x0, r.x1, r.y0, r.y1, 0x4d70);
        paint_box(r.anchor, r.x0, r.x1, r.y0, r.y1, 0x14d70);   // only the low 16 bits count
        EXPECT_LIKE_MODEL(m, "rectangle at " << r.anchor << ": " << r.x0 << ".." << r.x1 << ", " << r.y0 << ".."
                                             << r.y1);
    }
}
