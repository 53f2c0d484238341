// The probe ROM: the game's code driven by the emulator tests and the speed
// benchmark through a mailbox in memory (probe_mailbox.h).
//
// After start-up the probe stores the addresses of its test pictures, sets
// `ready` and waits for the harness to write a command (arguments first).
// Drawing commands count `done` when finished and wait for the next one;
// probe_play and probe_blit run for ever.
#include "console_record.h"
#include "game_state.h"
#include "picture.h"
#include "probe_mailbox.h"
#include "rooms.h"
#include "screen_ops.h"
#include "test_pictures.h"

extern "C" {
console_record console;
volatile probe_mailbox probe;
}

static void run_command(uint32_t command)
{
    const picture* p = reinterpret_cast<const picture*>(probe.argument);
    switch (command) {
    case probe_draw_room: {
        int colour = 0;
        clear_screen_black();
        room_full_draw(probe.argument, &colour);
        break;
    }
    case probe_play:
        game_start(&console.game, probe.argument);
        if (probe.anchor)
            console.game.elf_base = (uint16_t)probe.anchor;
        for (;;) {
            game_pass(&console.game);
            console.passes = console.passes + 1;
        }
    case probe_blit:
        for (;;) {
            draw_picture(*p, probe.anchor);
            probe.done = probe.done + 1;
        }
    case probe_draw_picture:
        draw_picture(*p, probe.anchor);
        break;
    default:
        return;
    }
    probe.done = probe.done + 1;
}

int main()
{
    probe.test_pictures[0] = reinterpret_cast<uint32_t>(&test_pictures::block_picture);
    probe.test_pictures[1] = reinterpret_cast<uint32_t>(&test_pictures::lace_picture);
    probe.test_pictures[2] = reinterpret_cast<uint32_t>(&test_pictures::veil_picture);
    probe.ready = 1;
    for (;;) {
        uint32_t command = probe.command;
        if (command == 0)
            continue;
        probe.command = 0;
        run_command(command);
    }
}
