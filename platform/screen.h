// Screen, key and display access as the game sees them.
//
// This is the only header of the game that knows there is hardware below it.
// Each port provides platform_impl.h (found through the include path) with
// inline definitions of the operations declared here, so calls cost nothing
// on the hot path: no virtual calls, no function pointers.
//
//   write_pixel(offset, colour)  offset 0..38399 gets colour's low 16 bits;
//                                any other offset writes nothing.
//   write_run(offset, src, n)    write_pixel for n consecutive offsets.
//   fill_row(offset, n, colour)  write_pixel(offset + i, colour) for i = 0..n-1,
//                                the offsets wrapping like unsigned ints;
//                                nothing for n <= 0.
//   write_run_on_screen(offset, src, n)
//                                write_run for a run the caller knows lies
//                                wholly within 0..38399.
//   pass_over_writes(n)          n writes the caller knows land off the
//                                screen: nothing is written (the host counts
//                                them as it counts any write off the screen).
//   clip_whole_pictures          true when the blitter should decide per
//                                picture whether its runs need clipping
//                                (see draw_picture.cpp); false to clip every
//                                run, as the console does.
//   read_pixel(offset)           16-bit pixel at offset 0..38399.
//   display_control_write(v)     the display control register.
//   key_input_read()             the key input register, held keys as 0 bits.
#pragma once

#include <stdint.h>

enum : int {
    screen_width = 240,
    screen_height = 160,
    screen_pixels = screen_width * screen_height,
};

// Key input register bits; a bit is 0 while its key is held.
enum : uint16_t {
    key_a = 0x0001,
    key_b = 0x0002,
    key_right = 0x0010,
    key_left = 0x0020,
    key_up = 0x0040,
    key_down = 0x0080,
};

#include "platform_impl.h"
