// Host implementation of the screen, key and display access: a plain
// 240 x 160 array of 16-bit pixels and a key register value that the host
// ports (headless runner, tools, tests) set. Pixel reads and writes are
// counted so benchmarks can report the drawing work.
//
// Runs and rows are clipped once, in unsigned 32-bit arithmetic, and then
// written with plain copies and fills the compiler can vectorise.
#pragma once

#include <stdint.h>
#include <string.h>

// What a bench records of the drawing work: one call per row fill or run
// copy as it lands on the screen (src null for a fill), already clipped.
using host_trace_fn = void (*)(unsigned offset, unsigned n, const uint16_t* src, uint16_t colour);

struct host_machine {
    uint16_t framebuffer[240 * 160];
    uint16_t keyinput;        // held keys as 0 bits; 0x03ff = nothing held
    uint16_t dispcnt;
    uint64_t pixel_writes;    // writes that landed on the screen
    uint64_t pixel_reads;
    uint64_t stray_writes;    // writes to offsets outside the screen (skipped)
    host_trace_fn trace;      // null unless a bench records the work
};

extern host_machine host;

enum : bool { clip_whole_pictures = true };

namespace host_clip {
enum : unsigned { pixels = 240u * 160u };

// The part of the n offsets from `offset` (wrapping) that lands on the
// screen: `skip` offsets passed over first, then `landed` offsets from
// `begin`. A run crossing offset 0 from below starts landing where the
// unsigned offset wraps to 0; any other run starting off the screen lands
// nowhere, since n is far smaller than the 2^32 - 38400 offsets off it.
struct clip {
    unsigned begin, skip, landed;
};

inline clip clip_run(int offset, unsigned n)
{
    unsigned o = (unsigned)offset;
    unsigned skip = o < pixels ? 0u : 0u - o;
    if (skip >= n)
        return {0, n, 0};
    unsigned begin = o + skip;   // o itself, or 0 for a run crossing offset 0
    unsigned landed = n - skip;
    if (landed > pixels - begin)
        landed = pixels - begin;
    return {begin, skip, landed};
}
}

inline void write_pixel(int offset, int colour)
{
    if ((unsigned)offset < 240u * 160u) {
        host.framebuffer[offset] = (uint16_t)colour;
        ++host.pixel_writes;
        if (host.trace) [[unlikely]]
            host.trace((unsigned)offset, 1, nullptr, (uint16_t)colour);
    } else {
        ++host.stray_writes;
    }
}

inline void write_run(int offset, const uint16_t* src, int n)
{
    if (n <= 0)
        return;
    host_clip::clip c = host_clip::clip_run(offset, (unsigned)n);
    if (c.landed) {
        memcpy(host.framebuffer + c.begin, src + c.skip, c.landed * sizeof(uint16_t));
        if (host.trace) [[unlikely]]
            host.trace(c.begin, c.landed, src + c.skip, 0);
    }
    host.pixel_writes += c.landed;
    host.stray_writes += (unsigned)n - c.landed;
}

inline void write_run_on_screen(int offset, const uint16_t* src, int n)
{
    memcpy(host.framebuffer + offset, src, (unsigned)n * sizeof(uint16_t));
    host.pixel_writes += (unsigned)n;
    if (host.trace) [[unlikely]]
        host.trace((unsigned)offset, (unsigned)n, src, 0);
}

inline void fill_row(int offset, int n, int colour)
{
    if (n <= 0)
        return;
    host_clip::clip c = host_clip::clip_run(offset, (unsigned)n);
    uint16_t v = (uint16_t)colour;
    uint16_t* d = host.framebuffer + c.begin;
    for (unsigned i = 0; i < c.landed; ++i)
        d[i] = v;
    if (c.landed && host.trace) [[unlikely]]
        host.trace(c.begin, c.landed, nullptr, v);
    host.pixel_writes += c.landed;
    host.stray_writes += (unsigned)n - c.landed;
}

inline void pass_over_writes(unsigned n) { host.stray_writes += n; }

inline int read_pixel(int offset)
{
    ++host.pixel_reads;
    return host.framebuffer[offset];
}

inline void display_control_write(uint16_t value) { host.dispcnt = value; }

inline uint16_t key_input_read() { return host.keyinput; }
