/* Memory layout of the cartridge image.
 *
 * ROM at 0x08000000 holds the header (always first), the Thumb code and the
 * constant tables, then the load image of IWRAM. IWRAM (32 KiB at
 * 0x03000000) holds the ARM code of the blitter, initialised data and bss;
 * its top belongs to the stacks (system stack below 0x03007F00, IRQ stack
 * 0x03007F00-0x03007FA0) and to the firmware above them. EWRAM (256 KiB at
 * 0x02000000) takes only what asks for it. Nothing runs global
 * constructors, so there must be none.
 */
OUTPUT_FORMAT("elf32-littlearm")
OUTPUT_ARCH(arm)
ENTRY(rom_entry)

MEMORY {
    rom   (rx)  : ORIGIN = 0x08000000, LENGTH = 32M
    ewram (rwx) : ORIGIN = 0x02000000, LENGTH = 256K
    iwram (rwx) : ORIGIN = 0x03000000, LENGTH = 32K
}

/* Room kept for the system stack below its top; IWRAM contents must end
   below it. */
__sys_stack_top = 0x03007F00;
__sys_stack_size = 0x1000;
__sys_stack_limit = __sys_stack_top - __sys_stack_size;

SECTIONS {
    .rom_header 0x08000000 : {
        KEEP(*(.rom_header))
    } > rom

    .text : {
        *(EXCLUDE_FILE(*draw_picture.cpp.*) .text EXCLUDE_FILE(*draw_picture.cpp.*) .text.*)
        *(.glue_7 .glue_7t .vfp11_veneer .v4_bx)
    } > rom

    .rodata : ALIGN(4) {
        *(.rodata .rodata.*)
        . = ALIGN(4);
    } > rom

    .init_array : { KEEP(*(.preinit_array .init_array .init_array.* .ctors .ctors.*)) } > rom

    .iwram : ALIGN(4) {
        __iwram_start = .;
        *(.iwram .iwram.*)
        *draw_picture.cpp.*(.text .text.*)
        . = ALIGN(4);
    } > iwram AT > rom
    __iwram_load = LOADADDR(.iwram);

    .data : ALIGN(4) {
        *(.data .data.*)
        . = ALIGN(4);
        __iwram_image_end = .;
    } > iwram AT > rom

    .bss (NOLOAD) : ALIGN(4) {
        __bss_start = .;
        *(.bss .bss.* COMMON)
        . = ALIGN(4);
        __bss_end = .;
    } > iwram
    __iwram_end = .;

    .ewram_bss (NOLOAD) : ALIGN(4) {
        __ewram_bss_start = .;
        *(.ewram_bss .ewram_bss.*)
        . = ALIGN(4);
        __ewram_bss_end = .;
    } > ewram

    __rom_end = LOADADDR(.data) + SIZEOF(.data);

    /DISCARD/ : { *(.ARM.exidx* .ARM.extab* .comment .note*) }
}

ASSERT(LOADADDR(.data) == __iwram_load + SIZEOF(.iwram) && ADDR(.data) == __iwram_start + SIZEOF(.iwram),
       "the IWRAM image must be contiguous: start-up copies it in one piece")
ASSERT(__iwram_end <= __sys_stack_limit, "IWRAM contents reach the stacks")
ASSERT(SIZEOF(.init_array) == 0, "global constructors are not run on the console")
