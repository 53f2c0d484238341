// elfshore-headless: runs the game without a screen from a key script and
// reports the state, the room changes and a screenshot.
#include "command_line.h"
#include "decimal.h"
#include "file_replace.h"
#include "game_state.h"
#include "key_script.h"
#include "output_check.h"
#include "png_io.h"
#include "run_report.h"
#include "screen.h"

#include <climits>
#include <cstdio>
#include <iostream>
#include <new>

namespace {

int run(int argc, char** argv)
{
    headless_options o;
    // The default start room goes through the same 1..31 check as a given one.
    o.room_text = std::to_string(start_room);
    if (parse_outcome parsed = parse_headless_options(argc, argv, o); !parsed.run)
        return parsed.status;
    long idle;
    int first_room;
    try {
        idle = (long)read_decimal(o.idle_text, 0, LONG_MAX, "--passes");
        first_room = (int)read_decimal(o.room_text, 1, 31, "--start-room");
    } catch (const number_error& e) {
        std::cerr << "elfshore-headless: " << e.what() << "\n";
        // Status 2 marks a wrong command line. Status 1 marks a file or its contents at fault.
        return 2;
    }
    // A --png given with an empty value is refused here, before any script is read.
    if (o.png_given && o.png_file.empty()) {
        std::cerr << "elfshore-headless: --png needs a file name\n";
        return 2;
    }

    // A --png that is one of the scripts is a command line refused; a
    // script that cannot be read, or whose contents are refused, is a file
    // at fault.
    try {
        // This check comes before the scripts are read, so a --png naming a script is refused even
        // if the scripts are valid.
        if (o.png_given)
            refuse_input_as_output(o.png_file, o.keys_files);
    } catch (const std::runtime_error& e) {
        std::cerr << "elfshore-headless: " << e.what() << "\n";
        return 2;
    }
    std::vector<key_step> steps;
    try {
        steps = read_key_scripts(o.keys_files);
    } catch (const key_script_error& e) {
        std::cerr << "elfshore-headless: " << e.what() << "\n";
        return 1;
    }
    // total is used only to refuse scripts whose passes, added to --passes, would overflow long.
    // Each addition is checked, so an overflow at any step stops the run before the game starts.
    long total = idle;
    for (const key_step& s : steps)
        if (__builtin_add_overflow(total, s.passes, &total)) {
            std::cerr << "elfshore-headless: the key scripts and --passes add up to more than " << LONG_MAX
                      << " passes\n";
            return 1;
        }

    // With static storage, game is zero-initialised before game_start fills it in.
    static game_state game;
    game_start(&game, first_room);
    // The pass=0 line records the starting room before any pass runs. The callback below adds one
    // line each time run_steps calls it.
    if (o.trace_rooms)
        std::printf("pass=0 room=%d elf_pos=%d\n", game.room, game.elf_base);
    long passes = run_steps(game, steps, idle, [&](long pass, const game_state& g) {
        if (o.trace_rooms)
            std::printf("pass=%ld room=%d elf_pos=%d\n", pass, g.room, g.elf_base);
    });
    if (o.show_state)
        std::printf("%s\n", state_json(game, passes).c_str());
    if (o.png_given) {
        try {
            // The screenshot is taken from host.framebuffer after all steps have run. bad_alloc is
            // rethrown to tool_main; any other failure is reported in one line with status 1.
            write_png(o.png_file, screen_image(host.framebuffer));
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception& e) {
            std::cerr << "elfshore-headless: " << e.what() << "\n";
            return 1;
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    return tool_main("elfshore-headless", run, argc, argv);
}
