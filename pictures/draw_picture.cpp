// The one blitter every picture is drawn with. Offsets are walked in
// unsigned arithmetic so any int anchor is defined: an offset that wraps
// past the ends of the int range is far off the screen either way.
//
// Where the platform asks for it (clip_whole_pictures), the stored offsets'
// range decides first: a picture whose first and last stored pixels both
// land on the screen has all of them there, since stored offsets increase
// along the walk, and its runs are copied without clipping; one whose range
// lies wholly outside 0..38399 (not wrapping round to offset 0) is not
// walked at all. Everything else, and every picture on a platform that
// clips each run, goes through the clipped writes. The range is one of
// offsets, not of the frame's box: a frame crossing the right edge of the
// screen simply continues on the next row.
#include "picture.h"
#include "screen.h"

static void draw_subtract_run(unsigned o, const uint16_t* k, int n)
{
    for (int i = 0; i < n; ++i, ++o)
        if (o < (unsigned)screen_pixels)
            write_pixel((int)o, (k[i] - read_pixel((int)o)) & 0xffff);
}

enum picture_reach { reach_partly, reach_on_screen, reach_off_screen };

// Where the stored offsets anchor + origin .. anchor + last land.
static picture_reach reach_of(const picture& p, int anchor)
{
    unsigned first = (unsigned)anchor + (unsigned)p.origin + p.runs[0];
    unsigned span = (unsigned)p.last - (unsigned)p.origin - p.runs[0];
    if (first < (unsigned)screen_pixels)
        return span < (unsigned)screen_pixels - first ? reach_on_screen : reach_partly;
    // first + span stays below 2^32: no offset of the range wraps to 0.
    return span < 0u - first ? reach_off_screen : reach_partly;
}

void draw_picture(const picture& p, int anchor)
{
    if (p.run_count == 0)
        return;
    const uint16_t* r = p.runs;
    unsigned o = (unsigned)anchor + (unsigned)p.origin;
    if (clip_whole_pictures) {
        picture_reach reach = reach_of(p, anchor);
        if (reach == reach_off_screen) {
            // The subtract mode tests each offset before it reads, so it
            // never writes off the screen.
            if (p.mode == mode_opaque)
                pass_over_writes(p.stored);
            return;
        }
        if (reach == reach_on_screen && p.mode == mode_opaque) {
            for (unsigned i = p.run_count; i != 0; --i) {
                o += r[0];
                unsigned n = r[1];
                write_run_on_screen((int)o, r + 2, (int)n);
                o += n;
                r += 2 + n;
            }
            return;
        }
    }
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
