@ copy_run: the blitter's inner loop, copying one run of pixels from a
@ picture table in ROM to the framebuffer. ARM code, run from IWRAM, where
@ each instruction fetch costs one cycle.
@
@   void copy_run(volatile uint16_t* dst, const uint16_t* src, int n)  n > 0
@
@ Pixels are written in increasing address order. After one halfword that
@ word-aligns dst, whole words are moved with ldm/stm, eight or four at a
@ time: directly when src is word-aligned too, otherwise by joining the
@ halves of neighbouring aligned source words. A last odd pixel is written
@ as a halfword. ROM is read a word at a time, so the word holding the
@ last pixel may be read in full; nothing is read outside that word.

    .syntax unified
    .section .iwram.copy_run, "ax", %progbits
    .arm
    .align 2
    .global copy_run
    .type copy_run, %function
copy_run:
    tst     r0, #2
    beq     1f
    ldrh    r3, [r1], #2
    strh    r3, [r0], #2
    subs    r2, r2, #1
    bxeq    lr
1:  tst     r1, #2
    bne     misaligned

    @ dst and src word-aligned: 16 pixels per round, then pairs.
    cmp     r2, #16
    blo     3f
    stmfd   sp!, {r4-r10}
    sub     r2, r2, #16
2:  ldmia   r1!, {r3-r10}
    stmia   r0!, {r3-r10}
    subs    r2, r2, #16
    bhs     2b
    add     r2, r2, #16
    ldmfd   sp!, {r4-r10}
3:  subs    r2, r2, #2
    ldrge   r3, [r1], #4
    strge   r3, [r0], #4
    bgt     3b
    cmn     r2, #1                  @ one pixel left?
    ldrheq  r3, [r1]
    strheq  r3, [r0]
    bx      lr

    @ src is two bytes past a word boundary: r12 holds the aligned word
    @ whose upper half is the next pixel to store.
misaligned:
    sub     r1, r1, #2
    ldr     r12, [r1], #4
    cmp     r2, #8
    blo     5f
    stmfd   sp!, {r4-r10}
    sub     r2, r2, #8
4:  ldmia   r1!, {r3-r6}
    mov     r7, r12, lsr #16
    orr     r7, r7, r3, lsl #16
    mov     r8, r3, lsr #16
    orr     r8, r8, r4, lsl #16
    mov     r9, r4, lsr #16
    orr     r9, r9, r5, lsl #16
    mov     r10, r5, lsr #16
    orr     r10, r10, r6, lsl #16
    mov     r12, r6
    stmia   r0!, {r7-r10}
    subs    r2, r2, #8
    bhs     4b
    add     r2, r2, #8
    ldmfd   sp!, {r4-r10}
5:  subs    r2, r2, #2
    blt     6f
    ldr     r3, [r1], #4
    mov     r12, r12, lsr #16
    orr     r12, r12, r3, lsl #16
    str     r12, [r0], #4
    mov     r12, r3
    b       5b
6:  cmn     r2, #1                  @ one pixel left?
    moveq   r12, r12, lsr #16
    strheq  r12, [r0]
    bx      lr
    .size copy_run, . - copy_run
