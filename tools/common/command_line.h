// The host tools' command lines: each tool's options, parsed by the
// command-line library in one compiled unit (command_line.cpp) that all the
// tools share, so the library's code is compiled once, not in every main.
#pragma once

#include <string>
#include <vector>

/// What parsing decided: run the tool, or stop at once with `status`
/// (0 after --help, 2 after a usage error; the reason is already printed).
struct parse_outcome {
    bool run;
    int status;
};

/// elfshore-headless: the key scripts, the idle passes and the start room
/// as typed (the tool reads the numbers itself), and what to report.
struct headless_options {
    std::vector<std::string> keys_files;
    std::string png_file, idle_text = "0", room_text;
    bool png_given = false;   // --png was there, even with an empty name
    bool show_state = false, trace_rooms = false;
};
parse_outcome parse_headless_options(int argc, char** argv, headless_options& options);

/// elfshore-pictures: exactly one of --list, --draw, --room and --sheet.
struct pictures_options {
    bool list = false, as_json = false;
    std::vector<std::string> draw_args;   // NAME X Y FILE.png
    std::vector<std::string> room_args;   // N FILE.png
    std::string sheet_file;
};
parse_outcome parse_pictures_options(int argc, char** argv, pictures_options& options);

/// elfshore-bench takes no options but --help.
parse_outcome parse_bench_options(int argc, char** argv);

/// elfshore-rom-bench: the commit measured, named in what it prints.
parse_outcome parse_rom_bench_options(int argc, char** argv, std::string& commit);

/// gbaheader: the image and, with --logo, the file of logo bytes. Neither
/// name may be empty.
struct gbaheader_options {
    std::string rom_file, logo_file;
};
parse_outcome parse_gbaheader_options(int argc, char** argv, gbaheader_options& options);
