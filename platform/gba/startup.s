@ The cartridge header and the start-up code that runs before main.
@
@ The console starts the cartridge at 0x08000000 in ARM state. The first
@ 192 bytes are the header: a branch over it, the 156-byte logo area (left
@ zeroed; the header tool can fill it), title, codes and the fixed byte. The
@ header tool computes the complement byte at 0xBD after linking.
@
@ Start-up: the IRQ and system stacks just below the firmware's area at the
@ top of IWRAM, the IWRAM image (ARM code and initialised data) copied from
@ ROM, bss in IWRAM and EWRAM zeroed, then main in Thumb state. No hardware
@ register is touched here; if main ever returns, the CPU spins.

    .section .rom_header, "ax", %progbits
    .arm
    .align 2
    .global rom_entry
rom_entry:
    b       start                       @ offset 0x00; its byte 3 is 0xEA

    .fill   156, 1, 0                   @ 0x04-0x9F logo area
    .ascii  "ELFSHORE"                  @ 0xA0-0xAB title, zero padded
    .fill   4, 1, 0
    .ascii  "ZELF"                      @ 0xAC-0xAF game code
    .ascii  "ES"                        @ 0xB0-0xB1 maker code
    .byte   0x96                        @ 0xB2 fixed value
    .byte   0x00                        @ 0xB3 main unit
    .byte   0x00                        @ 0xB4 device type
    .fill   7, 1, 0                     @ 0xB5-0xBB reserved
    .byte   0x00                        @ 0xBC software version
    .byte   0x00                        @ 0xBD complement, set by the header tool
    .fill   2, 1, 0                     @ 0xBE-0xBF reserved

    .equ    MODE_IRQ_MASKED, 0xD2       @ IRQ mode, IRQ and FIQ disabled
    .equ    MODE_SYS_MASKED, 0xDF       @ system mode, IRQ and FIQ disabled
    .equ    IRQ_STACK_TOP, 0x03007FA0
    .equ    SYS_STACK_TOP, 0x03007F00

start:                                  @ offset 0xC0
    msr     cpsr_c, #MODE_IRQ_MASKED
    ldr     sp, =IRQ_STACK_TOP
    msr     cpsr_c, #MODE_SYS_MASKED
    ldr     sp, =SYS_STACK_TOP

    @ IWRAM image: code, then initialised data, stored in ROM.
    ldr     r0, =__iwram_load
    ldr     r1, =__iwram_start
    ldr     r2, =__iwram_image_end
1:  cmp     r1, r2
    ldrlo   r3, [r0], #4
    strlo   r3, [r1], #4
    blo     1b

    @ Zero-initialised data in IWRAM and in EWRAM.
    mov     r3, #0
    ldr     r1, =__bss_start
    ldr     r2, =__bss_end
2:  cmp     r1, r2
    strlo   r3, [r1], #4
    blo     2b
    ldr     r1, =__ewram_bss_start
    ldr     r2, =__ewram_bss_end
3:  cmp     r1, r2
    strlo   r3, [r1], #4
    blo     3b

    ldr     r0, =main
    mov     lr, pc                      @ lr := the spin below
    bx      r0
4:  b       4b

    .pool
