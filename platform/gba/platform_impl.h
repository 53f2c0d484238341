// Console implementation of the screen, key and display access: the mode 3
// framebuffer in video memory, the display control register and the key
// input register, reached through their fixed addresses. Every access is
// volatile so each pixel lands on the visible page when the game writes it
// and each key test reads the register afresh.
#pragma once

#include <stdint.h>

namespace gba {
enum : uintptr_t {
    framebuffer_address = 0x06000000,
    dispcnt_address = 0x04000000,
    keyinput_address = 0x04000130,
};
enum : int { framebuffer_pixels = 240 * 160 };

__attribute__((always_inline)) inline volatile uint16_t* framebuffer()
{
    return reinterpret_cast<volatile uint16_t*>(framebuffer_address);
}
}

/// Copies n > 0 halfwords from src to dst, in increasing address order.
/// ARM code in IWRAM (copy_run.s): the blitter's inner loop.
extern "C" void copy_run(volatile uint16_t* dst, const uint16_t* src, int n);

__attribute__((always_inline)) inline void write_pixel(int offset, int colour)
{
    if ((unsigned)offset < (unsigned)gba::framebuffer_pixels)
        gba::framebuffer()[offset] = (uint16_t)colour;
}

__attribute__((always_inline)) inline void write_run(int offset, const uint16_t* src, int n)
{
    int begin = offset < 0 ? 0 : offset;
    int end = offset + n > gba::framebuffer_pixels ? gba::framebuffer_pixels : offset + n;
    if (end > begin)
        copy_run(gba::framebuffer() + begin, src + (begin - offset), end - begin);
}

// The console clips every run and writes each row pixel by pixel: the
// hero's walking pace follows the work a pass does, so these keep the
// work of the loops they replaced.
enum : bool { clip_whole_pictures = false };

__attribute__((always_inline)) inline void fill_row(int offset, int n, int colour)
{
    for (int i = 0; i < n; ++i)
        write_pixel((int)((unsigned)offset + (unsigned)i), colour);
}

__attribute__((always_inline)) inline void write_run_on_screen(int offset, const uint16_t* src, int n)
{
    copy_run(gba::framebuffer() + offset, src, n);
}

__attribute__((always_inline)) inline void pass_over_writes(unsigned) {}

__attribute__((always_inline)) inline int read_pixel(int offset)
{
    return gba::framebuffer()[offset];
}

__attribute__((always_inline)) inline void display_control_write(uint16_t value)
{
    *reinterpret_cast<volatile uint16_t*>(gba::dispcnt_address) = value;
}

__attribute__((always_inline)) inline uint16_t key_input_read()
{
    return *reinterpret_cast<const volatile uint16_t*>(gba::keyinput_address);
}
