// The one blitter every picture is drawn with.
#include "picture.h"
#include "screen.h"

static void draw_subtract_run(int o, const uint16_t* k, int n)
{
    for (int i = 0; i < n; ++i, ++o)
        if ((unsigned)o < (unsigned)screen_pixels)
            write_pixel(o, (k[i] - read_pixel(o)) & 0xffff);
}

void draw_picture(const picture& p, int anchor)
{
    const uint16_t* r = p.runs;
    int o = anchor + p.origin;
    if (p.mode == mode_subtract) {
        for (unsigned i = 0; i < p.run_count; ++i) {
            o += r[0];
            int n = r[1];
            draw_subtract_run(o, r + 2, n);
            o += n;
            r += 2 + n;
        }
        return;
    }
    for (unsigned i = 0; i < p.run_count; ++i) {
        o += r[0];
        int n = r[1];
        write_run(o, r + 2, n);
        o += n;
        r += 2 + n;
    }
}
