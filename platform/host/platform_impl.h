// Host implementation of the screen, key and display access: a plain
// 240 x 160 array of 16-bit pixels and a key register value that the host
// ports (headless runner, tools, tests) set. Pixel reads and writes are
// counted so benchmarks can report the drawing work.
#pragma once

#include <stdint.h>

struct host_machine {
    uint16_t framebuffer[240 * 160];
    uint16_t keyinput;        // held keys as 0 bits; 0x03ff = nothing held
    uint16_t dispcnt;
    uint64_t pixel_writes;    // writes that landed on the screen
    uint64_t pixel_reads;
    uint64_t stray_writes;    // writes to offsets outside the screen (skipped)
};

extern host_machine host;

inline void write_pixel(int offset, int colour)
{
    if ((unsigned)offset < 240u * 160u) {
        host.framebuffer[offset] = (uint16_t)colour;
        ++host.pixel_writes;
    } else {
        ++host.stray_writes;
    }
}

inline void write_run(int offset, const uint16_t* src, int n)
{
    // 64-bit bounds: a run may start anywhere in the int range.
    int64_t first = offset, last = (int64_t)offset + n;
    int64_t begin = first < 0 ? 0 : first;
    int64_t end = last > 240 * 160 ? 240 * 160 : last;
    host.stray_writes += (uint64_t)(n - (end > begin ? end - begin : 0));
    for (int64_t o = begin; o < end; ++o)
        host.framebuffer[o] = src[o - first];
    if (end > begin)
        host.pixel_writes += (uint64_t)(end - begin);
}

inline int read_pixel(int offset)
{
    ++host.pixel_reads;
    return host.framebuffer[offset];
}

inline void display_control_write(uint16_t value) { host.dispcnt = value; }

inline uint16_t key_input_read() { return host.keyinput; }
