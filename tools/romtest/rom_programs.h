// The two ROMs the emulator tests and the benchmark run, with their records
// read from outside: the game (state at `console`) and the probe (the same
// state, plus a mailbox at `probe`).
#pragma once

#include "gba_session.h"
#include "platform/gba/console_record.h"
#include "probe_mailbox.h"

#include <string>

/// A ROM whose game state lives in the record `console`.
struct game_program {
    gba_session gba;
    uint32_t state;

    game_program(const std::string& rom, const std::string& elf) : gba(rom, elf), state(gba.symbol("console")) {}

    uint32_t field(uint32_t offset) const { return gba.read32(state + offset); }
    uint16_t field16(uint32_t offset) const { return gba.read16(state + offset); }
    uint32_t passes() const { return field(console_layout::passes); }
    /// The hero's anchor: its base plus its walk since (elf_pos is only
    /// brought up to date by the next hero turn).
    uint16_t hero_anchor() const
    {
        return (uint16_t)(field16(console_layout::elf_base) + field16(console_layout::elf_delta));
    }

    /// Runs frames until the opening sword hold is over; throws when it
    /// does not end within ten emulated seconds.
    void open()
    {
        for (int f = 0; f < 600 && (passes() == 0 || field(console_layout::sword_active)); ++f)
            gba.run_frames(1);
        if (field(console_layout::sword_active) || passes() == 0)
            throw emulator_error("the opening sword hold did not end within 10 s");
    }

    /// Runs instructions until the pass under way has ended.
    bool finish_pass(uint64_t limit = 600ull * gba_cycles_per_frame)
    {
        uint32_t p = passes();
        return gba.step_until([&] { return passes() != p; }, limit);
    }
};

/// The game ROM elfshore.gba.
struct game_rom : game_program {
    game_rom() : game_program(ELFSHORE_ROM, ELFSHORE_ELF) {}
};

/// The probe ROM, waiting for its commands.
struct probe_rom : game_program {
    uint32_t box;

    probe_rom() : game_program(PROBE_ROM, PROBE_ELF), box(gba.symbol("probe"))
    {
        for (int f = 0; f < 60 && gba.read32(box + probe_layout::ready) != 1; ++f)
            gba.run_frames(1);
        if (gba.read32(box + probe_layout::ready) != 1)
            throw emulator_error("the probe ROM never became ready");
    }

    /// Hands a command over; the probe takes it within a few instructions.
    void command(uint32_t what, int32_t argument, int32_t anchor = 0)
    {
        gba.write32(box + probe_layout::argument, (uint32_t)argument);
        gba.write32(box + probe_layout::anchor, (uint32_t)anchor);
        gba.write32(box + probe_layout::command, what);
    }
    uint32_t done() const { return gba.read32(box + probe_layout::done); }
    /// The console address of test picture i (test_pictures.h): 0 block,
    /// 1 lace, 2 veil.
    uint32_t test_picture(int i) const { return gba.read32(box + probe_layout::test_pictures + 4 * i); }

    /// Gives a drawing command and runs until it is done; false when it
    /// takes longer than `seconds` emulated seconds.
    bool finish(uint32_t what, int32_t argument, int32_t anchor = 0, int seconds = 5)
    {
        uint32_t before = done();
        command(what, argument, anchor);
        return gba.step_until([&] { return done() != before; }, (uint64_t)seconds * 60 * gba_cycles_per_frame);
    }
};
