// The one blitter every picture is drawn with. Offsets are walked in
// unsigned arithmetic so any int anchor is defined: an offset that wraps
// past the ends of the int range is far off the screen either way.
#include "picture.h"
#include "screen.h"

static void draw_subtract_run(unsigned o, const uint16_t* k, int n)
{
    for (int i = 0; i < n; ++i, ++o)
        if (o < (unsigned)screen_pixels)
            write_pixel((int)o, (k[i] - read_pixel((int)o)) & 0xffff);
}

void draw_picture(const picture& p, int anchor)
{
    const uint16_t* r = p.runs;
    unsigned o = (unsigned)anchor + (unsigned)p.origin;
    if (p.mode == mode_subtract) {
        for (unsigned i = 0; i < p.run_count; ++i) {
            o += r[0];
            int n = r[1];
            draw_subtract_run(o, r + 2, n);
            o += (unsigned)n;
            r += 2 + n;
        }
        return;
    }
    for (unsigned i = 0; i < p.run_count; ++i) {
        o += r[0];
        int n = r[1];
        write_run((int)o, r + 2, n);
        o += (unsigned)n;
        r += 2 + n;
    }
}
