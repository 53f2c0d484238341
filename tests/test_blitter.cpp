// The picture model: placement by plain offset arithmetic, the screen's
// edges, pixels left of the frame, and the subtract mode.
#include "screen_fixture.h"

#include <gtest/gtest.h>

TEST(Blitter, RightEdgeContinuesOneRowLower)
{
    reset_host();
    test_picture t = solid_picture(30, 30, 0x1234);
    draw_picture(t.pic, 230 + 240 * 50);
    EXPECT_EQ(count_colour(0x1234), 900);
    for (int y = 50; y <= 79; ++y)
        for (int x = 230; x <= 239; ++x)
            ASSERT_EQ(screen_at(x, y), 0x1234) << x << "," << y;
    for (int y = 51; y <= 80; ++y)
        for (int x = 0; x <= 19; ++x)
            ASSERT_EQ(screen_at(x, y), 0x1234) << x << "," << y;
}

TEST(Blitter, FullWidthStripAtTheBottom)
{
    reset_host();
    test_picture t = solid_picture(240, 20, 0x0421);
    draw_picture(t.pic, 10 + 240 * 140);
    for (int x = 0; x < 10; ++x)
        EXPECT_EQ(screen_at(x, 140), 0) << x;
    EXPECT_EQ(count_colour(0x0421), 20 * 240 - 10);
    EXPECT_EQ(host.pixel_writes, 20u * 240 - 10);
}

TEST(Blitter, AnchorsOffTheScreen)
{
    struct { int anchor; int written; } cases[] = {
        {140 + 240 * -40, 97 * 110},   // rows 0..39 above the screen
        {150 + 240 * 205, 0},          // wholly below
        {0 + 240 * 150, 97 * 10},      // cut at row 159, nothing at the top
        {-240 * 200, 0},               // wholly above
    };
    test_picture t = solid_picture(97, 150, 0x0c63);
    for (auto c : cases) {
        reset_host();
        draw_picture(t.pic, c.anchor);
        EXPECT_EQ(count_colour(0x0c63), c.written) << c.anchor;
        if (c.anchor == 140 - 9600) {
            EXPECT_EQ(screen_at(140, 0), 0x0c63);
            EXPECT_EQ(screen_at(236, 0), 0x0c63);
            EXPECT_EQ(screen_at(237, 0), 0);
        }
        if (c.anchor == 240 * 150)
            for (int x = 0; x < 240; ++x)
                ASSERT_EQ(screen_at(x, 0), 0);
    }
}

TEST(Blitter, LeftColumnPixelsLandOneColumnLeft)
{
    // Row 0 and row 1 each store a pixel at x = -1.
    test_picture t = make_picture({"#..#", "##.."}, 0x7c00, false, true);
    reset_host();
    draw_picture(t.pic, 50 + 240 * 10);
    EXPECT_EQ(screen_at(49, 10), 0x7c00);
    EXPECT_EQ(screen_at(52, 10), 0x7c00);
    EXPECT_EQ(screen_at(49, 11), 0x7c00);
    EXPECT_EQ(screen_at(50, 11), 0x7c00);
    EXPECT_EQ(count_colour(0x7c00), 4);

    // At anchor column 0 the x = -1 pixel lands in column 239 of the row
    // above; at anchor 0 the first one (offset -1) is not written.
    reset_host();
    draw_picture(t.pic, 240 * 10);
    EXPECT_EQ(screen_at(239, 9), 0x7c00);
    EXPECT_EQ(screen_at(239, 10), 0x7c00);
    reset_host();
    draw_picture(t.pic, 0);
    EXPECT_EQ(count_colour(0x7c00), 3);
    EXPECT_EQ(screen_at(239, 0), 0x7c00);
}

TEST(Blitter, TransparentPositionsKeepTheScreen)
{
    test_picture t = make_picture({"###", "#.#", "###"}, 0x001f);
    reset_host(0x050c);
    draw_picture(t.pic, 100);
    EXPECT_EQ(screen_at(101, 1), 0x050c);
    EXPECT_EQ(host.pixel_writes, 8u);
    draw_picture(t.pic, 100);   // drawing twice changes nothing
    EXPECT_EQ(count_colour(0x001f), 8);
}

TEST(Blitter, SubtractModeBorrowsAndRestores)
{
    struct { uint16_t k, screen, result; } cases[] = {
        {0x739c, 0x001f, 0x737d},   // red borrows from green
        {0x0842, 0x7fff, 0x8843},   // a borrow out of blue sets bit 15
        {0x739c, 0x050c, 0x6e90},
        {0x7fff, 0x0000, 0x7fff},   // over black: the grey itself
    };
    for (auto c : cases) {
        test_picture t = make_picture({"##", "##"}, c.k, true);
        reset_host(c.screen);
        draw_picture(t.pic, 240 * 5 + 5);
        EXPECT_EQ(screen_at(5, 5), c.result) << std::hex << c.k << " " << c.screen;
        EXPECT_EQ(screen_at(6, 6), c.result);
        EXPECT_EQ(screen_at(4, 5), c.screen);
        draw_picture(t.pic, 240 * 5 + 5);
        EXPECT_EQ(count_colour(c.screen), 240 * 160) << std::hex << c.k;
    }
}

TEST(Blitter, SubtractOffTheScreenTouchesNothing)
{
    test_picture t = make_picture({"##", "##"}, 0x7fff, true);
    reset_host(0x0001);
    draw_picture(t.pic, -240 - 1);          // one pixel (0, 0) on screen
    EXPECT_EQ(screen_at(0, 0), 0x7ffe);
    EXPECT_EQ(host.pixel_reads, 1u);
    draw_picture(t.pic, 239 + 240 * 159);   // (239,159) and wrapped pixels beyond
    EXPECT_EQ(screen_at(239, 159), 0x7ffe);
    EXPECT_EQ(host.pixel_reads, 2u);
}
