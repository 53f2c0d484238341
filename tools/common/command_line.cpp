// The host tools' options with the command-line library (command_line.h).
#include "command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <iostream>

namespace {

// Every option of `app`, those of its option groups included.
std::vector<const CLI::Option*> options_of(const CLI::App& app)
{
    std::vector<const CLI::Option*> all = app.get_options();
    for (const CLI::App* group : app.get_subcommands([](const CLI::App*) { return true; })) {
        std::vector<const CLI::Option*> more = options_of(*group);
        all.insert(all.end(), more.begin(), more.end());
    }
    return all;
}

// The library takes the word after an option that takes a value as that
// value, whatever it is: "--png --state" would write a file named
// --state. A value that calls one of the tool's own options (--state,
// --keys=a.keys, -h) is refused instead, for every option that takes
// values, as many of them as the option needs; a file whose name starts
// with a dash is given as ./--state. Returns what is wrong, or "".
std::string option_as_value(const CLI::App& app, int argc, char** argv)
{
    std::vector<const CLI::Option*> options = options_of(app);
    // The option `word` calls, and the value it carries after '=' (or
    // after a short name), if any.
    auto option_called = [&](const std::string& word, std::string& name, std::string* carried) -> const CLI::Option* {
        for (const CLI::Option* o : options) {
            std::vector<std::string> names;
            for (const std::string& l : o->get_lnames())
                names.push_back("--" + l);
            for (const std::string& s : o->get_snames())
                names.push_back("-" + s);
            for (const std::string& n : names) {
                bool is_long = n.size() > 2 && n[1] == '-';
                if (word == n || (word.rfind(n, 0) == 0 && (is_long ? word[n.size()] == '=' : word.size() > n.size()))) {
                    name = n;
                    if (carried && word != n)
                        *carried = word.substr(n.size() + (is_long ? 1 : 0));
                    return o;
                }
            }
        }
        return nullptr;
    };
    for (int i = 1; i < argc; ++i) {
        std::string word = argv[i], name, carried;
        if (word == "--")
            break;
        const CLI::Option* opt = option_called(word, name, &carried);
        if (!opt || opt->get_positional() || opt->get_items_expected_max() == 0)
            continue;   // not an option, or a flag
        bool has_carried = word != name;   // --png=FILE
        int wanted = std::max(1, opt->get_items_expected_min());
        std::vector<std::string> values;
        if (has_carried)
            values.push_back(carried);
        for (int j = i + 1; j < argc && (int)values.size() < wanted; ++j)
            values.push_back(argv[j]);
        for (const std::string& value : values) {
            std::string other;
            if (option_called(value, other, nullptr))
                return name + " needs " + (wanted == 1 ? std::string("a value") : std::to_string(wanted) + " values") +
                       "; a file named " + value + " is given as ./" + value;
        }
        i += (int)values.size() - (has_carried ? 1 : 0);
    }
    return "";
}

// An option given more than once that is meant once: the library would
// take the last one of a flag, and refuse a second value in words of its
// own. Options meant to be repeated take all their values (--keys).
// Returns what is wrong, or "". Run after option_as_value, so that no
// option's value is taken for an option here.
std::string option_twice(const CLI::App& app, int argc, char** argv)
{
    std::vector<const CLI::Option*> options = options_of(app);
    std::vector<int> seen(options.size(), 0);
    for (int i = 1; i < argc; ++i) {
        std::string word = argv[i];
        if (word == "--")
            break;
        if (word.size() < 2 || word[0] != '-')
            continue;
        for (size_t k = 0; k < options.size(); ++k) {
            const CLI::Option* o = options[k];
            if (o->get_positional() || o->get_multi_option_policy() == CLI::MultiOptionPolicy::TakeAll ||
                o == app.get_help_ptr())
                continue;
            for (const std::string& l : o->get_lnames()) {
                std::string name = "--" + l;
                if ((word == name || word.rfind(name + "=", 0) == 0) && ++seen[k] == 2)
                    return name + " is given more than once";
            }
        }
    }
    return "";
}

// Parses the command line; any mistake in it is one line on standard
// error, naming the tool, and status 2. --help prints the usage on
// standard output.
parse_outcome parse(CLI::App& app, const char* tool, int argc, char** argv, bool once = false)
{
    if (std::string wrong = option_as_value(app, argc, argv); !wrong.empty()) {
        std::cerr << tool << ": " << wrong << "\n";
        return {false, 2};
    }
    if (std::string wrong = once ? option_twice(app, argc, argv) : ""; !wrong.empty()) {
        std::cerr << tool << ": " << wrong << "\n";
        return {false, 2};
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == 0)   // --help
            return {false, app.exit(e) == 0 ? 0 : 2};
        std::string why = e.what();
        std::replace(why.begin(), why.end(), '\n', ' ');
        std::cerr << tool << ": " << why << "\n";
        return {false, 2};
    }
    return {true, 0};
}

}

parse_outcome parse_headless_options(int argc, char** argv, headless_options& o)
{
    CLI::App app{"Runs elfshore headless: start-up, then passes with the keys of a key script."};
    app.add_option("--keys", o.keys_files,
                   "key script: lines of KEYS PASSES (KEYS - or R L U D A B); --keys may be given again, "
                   "and the scripts run one after another")
        ->take_all()
        ->type_name("SCRIPT");
    app.add_option("--passes", o.idle_text, "idle passes after the script")->type_name("N");
    auto* png_opt = app.add_option("--png", o.png_file, "write the final screen as a 240 x 160 PNG")->type_name("FILE");
    app.add_flag("--state", o.show_state, "print the final game state as one JSON line");
    app.add_flag("--trace-rooms", o.trace_rooms, "print pass, room and elf_pos at start-up and every room change");
    app.add_option("--start-room", o.room_text, "room loaded at start-up (tests and benchmarks)")->type_name("N");
    parse_outcome outcome = parse(app, "elfshore-headless", argc, argv, true);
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
    return parse(app, "elfshore-pictures", argc, argv, true);
}

parse_outcome parse_bench_options(int argc, char** argv)
{
    CLI::App app{"Measures how fast the host runs elfshore in rooms 5, 12 and 31: idle and moving passes per "
                 "second, and a moving pass against a baseline of its pixel work alone; then the key-script "
                 "reader on scripts of 16 MiB against splitting them into lines and against an eighth of them. "
                 "Takes no options; runs for about half a minute."};
    return parse(app, "elfshore-bench", argc, argv);
}

parse_outcome parse_rom_bench_options(int argc, char** argv, std::string& commit)
{
    CLI::App app{"Measures how fast the game runs on the console, in the emulator, and prints the figures as "
                 "Markdown (make rom-bench keeps them in docs/console-speed.md); runs for a few seconds."};
    app.add_option("--commit", commit, "the commit measured (make rom-bench passes it)")->type_name("ID");
    return parse(app, "elfshore-rom-bench", argc, argv);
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
            std::cerr << "gbaheader: --logo: an empty name names no file\n";
            return {false, 2};
        }
    app.add_option("--logo", o.logo_file, "the 156 bytes of the cartridge maker's logo")
        ->type_name("FILE")
        ->check(named);
    app.add_option("ROM", o.rom_file, "the image, completed in place")->type_name("FILE")->required()->check(named);
    return parse(app, "gbaheader", argc, argv);
}
