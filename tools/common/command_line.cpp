// The host tools' options with the command-line library (command_line.h).
#include "command_line.h"

#include <CLI/CLI.hpp>
#include <iostream>

namespace {

parse_outcome parse(CLI::App& app, int argc, char** argv)
{
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        int code = app.exit(e);
        return {false, code == 0 ? 0 : 2};
    }
    return {true, 0};
}

}

parse_outcome parse_headless_options(int argc, char** argv, headless_options& o)
{
    CLI::App app{"Runs elfshore headless: start-up, then passes with the keys of a key script."};
    app.add_option("--keys", o.keys_files,
                   "key script: lines of KEYS PASSES (KEYS - or R L U D A B); several run one after another")
        ->take_all();
    app.add_option("--passes", o.idle_text, "idle passes after the script");
    auto* png_opt = app.add_option("--png", o.png_file, "write the final screen as a 240 x 160 PNG");
    app.add_flag("--state", o.show_state, "print the final game state as one JSON line");
    app.add_flag("--trace-rooms", o.trace_rooms, "print pass, room and elf_pos at start-up and every room change");
    app.add_option("--start-room", o.room_text, "room loaded at start-up (tests and benchmarks)");
    parse_outcome outcome = parse(app, argc, argv);
    o.png_given = png_opt->count() > 0;
    // A run with no script, no passes and nothing to report would only
    // start the game and stop: a command line that forgot what it wanted.
    if (outcome.run && app.count("--keys") == 0 && app.count("--passes") == 0 && !o.png_given && !o.show_state &&
        !o.trace_rooms) {
        std::cerr << "elfshore-headless: nothing to do; usage: elfshore-headless [--keys SCRIPT...] [--passes N] "
                     "[--png FILE] [--state] [--trace-rooms] [--start-room N]\n";
        return {false, 2};
    }
    return outcome;
}

parse_outcome parse_pictures_options(int argc, char** argv, pictures_options& o)
{
    CLI::App app{"The elfshore pictures: list them, draw one, draw a room, or lay them all out."};
    // Exactly one of the four things to do; --json only changes --list.
    auto* modes = app.add_option_group("what to do");
    modes->require_option(1);
    auto* list_opt = modes->add_flag("--list", o.list, "one row per picture: frame, stored pixels, extent, mode, art");
    modes->add_option("--draw", o.draw_args, "NAME X Y FILE.png: one picture at anchor (X, Y) on a black screen")
        ->expected(4);
    modes->add_option("--room", o.room_args, "N FILE.png: room N's full draw on a black screen")->expected(2);
    modes->add_option("--sheet", o.sheet_file, "FILE.png: every picture at 2x on a checkerboard, labelled");
    app.add_flag("--json", o.as_json, "with --list: the same as JSON")->needs(list_opt);
    return parse(app, argc, argv);
}

parse_outcome parse_bench_options(int argc, char** argv)
{
    CLI::App app{"Measures how fast the host runs elfshore in rooms 5, 12 and 31: idle and moving passes per "
                 "second, and a moving pass against a baseline of its pixel work alone. Takes no options; "
                 "runs for about half a minute."};
    return parse(app, argc, argv);
}

parse_outcome parse_rom_bench_options(int argc, char** argv, std::string& commit)
{
    CLI::App app{"Measures how fast the game runs on the console, in the emulator, and prints the figures as "
                 "Markdown (make rom-bench keeps them in docs/console-speed.md); runs for some minutes."};
    app.add_option("--commit", commit, "the commit measured (make rom-bench passes it)")->type_name("ID");
    return parse(app, argc, argv);
}

parse_outcome parse_gbaheader_options(int argc, char** argv, gbaheader_options& o)
{
    CLI::App app{"Completes the cartridge header of a ROM image in place: the complement byte, and with --logo "
                 "the 156-byte logo area."};
    CLI::Validator named([](std::string& name) { return name.empty() ? std::string("an empty name names no file") : ""; },
                         "", "");
    // The library reads "--logo=" as "--logo" taking the next argument as
    // its value (the ROM would then go missing, or a second name stand in
    // for it): an empty value is refused as such.
    for (int i = 1; i < argc && std::string(argv[i]) != "--"; ++i)
        if (std::string(argv[i]) == "--logo=") {
            std::cerr << "--logo: an empty name names no file\nRun with --help for more information.\n";
            return {false, 2};
        }
    app.add_option("--logo", o.logo_file, "the 156 bytes of the cartridge maker's logo")
        ->type_name("FILE")
        ->check(named);
    app.add_option("ROM", o.rom_file, "the image, completed in place")->type_name("FILE")->required()->check(named);
    return parse(app, argc, argv);
}
