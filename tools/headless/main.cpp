// elfshore-headless: runs the game without a screen from a key script and
// reports the state, the room changes and a screenshot.
#include "decimal.h"
#include "game_state.h"
#include "key_script.h"
#include "png_io.h"
#include "run_report.h"
#include "screen.h"

#include <CLI/CLI.hpp>
#include <climits>
#include <cstdio>
#include <iostream>

int main(int argc, char** argv)
{
    CLI::App app{"Runs elfshore headless: start-up, then passes with the keys of a key script."};
    std::vector<std::string> keys_files;
    std::string png_file, idle_text = "0", room_text = std::to_string(start_room);
    bool show_state = false, trace_rooms = false;
    app.add_option("--keys", keys_files,
                   "key script: lines of KEYS PASSES (KEYS - or R L U D A B); several run one after another")
        ->take_all();
    app.add_option("--passes", idle_text, "idle passes after the script");
    auto* png_opt = app.add_option("--png", png_file, "write the final screen as a 240 x 160 PNG");
    app.add_flag("--state", show_state, "print the final game state as one JSON line");
    app.add_flag("--trace-rooms", trace_rooms, "print pass, room and elf_pos at start-up and every room change");
    app.add_option("--start-room", room_text, "room loaded at start-up (tests and benchmarks)");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        int code = app.exit(e);
        return code == 0 ? 0 : 2;
    }
    const bool png_given = png_opt->count() > 0;
    long idle;
    int first_room;
    try {
        idle = (long)read_decimal(idle_text, 0, LONG_MAX, "--passes");
        first_room = (int)read_decimal(room_text, 1, 31, "--start-room");
    } catch (const number_error& e) {
        std::cerr << "elfshore-headless: " << e.what() << "\n";
        return 2;
    }
    if (png_given && png_file.empty()) {
        std::cerr << "elfshore-headless: --png needs a file name\n";
        return 2;
    }

    std::vector<key_step> steps;
    for (const std::string& file : keys_files) {
        try {
            std::vector<key_step> more = read_key_script(file);
            steps.insert(steps.end(), more.begin(), more.end());
        } catch (const key_script_error& e) {
            std::cerr << "elfshore-headless: " << e.what() << "\n";
            return 2;
        }
    }
    long total = idle;
    for (const key_step& s : steps)
        if (__builtin_add_overflow(total, s.passes, &total)) {
            std::cerr << "elfshore-headless: the key scripts and --passes add up to more than " << LONG_MAX
                      << " passes\n";
            return 2;
        }

    static game_state game;
    game_start(&game, first_room);
    if (trace_rooms)
        std::printf("pass=0 room=%d elf_pos=%d\n", game.room, game.elf_base);
    long passes = run_steps(game, steps, idle, [&](long pass, const game_state& g) {
        if (trace_rooms)
            std::printf("pass=%ld room=%d elf_pos=%d\n", pass, g.room, g.elf_base);
    });
    if (show_state)
        std::printf("%s\n", state_json(game, passes).c_str());
    if (png_given) {
        try {
            write_png(png_file, screen_image(host.framebuffer));
        } catch (const std::exception& e) {
            std::cerr << "elfshore-headless: " << e.what() << "\n";
            return 1;
        }
    }
    return 0;
}
