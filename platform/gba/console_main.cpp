// The console's entry: start-up, then passes of the main loop for ever.
//
// All game state lives in one record at a fixed address, `console`, with a
// count of finished passes beside it; the emulator tests and the speed
// benchmark find it by its symbol.
#include "console_record.h"
#include "game_state.h"

extern "C" {
console_record console;
}

int main()
{
    game_start(&console.game);
    for (;;) {
        game_pass(&console.game);
        console.passes = console.passes + 1;
    }
}
