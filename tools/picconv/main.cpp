// picconv: converts the picture assets into the run tables the game draws.
//
//   picconv ASSETS_DIR OUT_DIR
//
// Writes OUT_DIR/picture_ops.h (a record and a draw_ operation for every
// picture), OUT_DIR/pictures_<family>.cpp (the run tables of one family) and
// OUT_DIR/picture_index.cpp (the list the host tools walk). A file is only
// replaced when its contents change, and only when every changed file has
// been written in full. A bad manifest or PNG, or two pictures whose C++
// names would clash, stop the conversion with file, position and reason,
// and nothing is written. Only files the converter made are replaced or
// removed, and one run at a time writes a folder: a second run into it
// waits for the first, and says so. The hidden copies a run killed outright
// left in the folder (named with picconv's mark) are removed by the next,
// which says so (output_folder.h).
#include "assets.h"
#include "output_check.h"
#include "output_folder.h"
#include "runs.h"
#include "symbols.h"

#include <iostream>
#include <map>
#include <new>
#include <set>
#include <sstream>
#include <string>

namespace {

const char* const usage = "usage: picconv ASSETS_DIR OUT_DIR\n";

// The generated files, file name -> contents.
std::map<std::string, std::string> generate(const std::vector<picture_entry>& entries)
{
    std::map<std::string, std::string> family_code;
    // Pictures with the same pixels share one run table: the first
    // picture that has it owns it, the others point at it.
    std::map<std::vector<uint16_t>, std::string> runs_owner;
    std::ostringstream ops, index;
    ops << picconv_banner << "#pragma once\n\n#include \"picture.h\"\n\n";
    index << picconv_banner << "#include \"picture_index.h\"\n#include \"picture_ops.h\"\n\n"
          << "const picture_info picture_index[] = {\n";
    for (const auto& e : entries) {
        std::string s = e.short_name();
        ops << "extern const picture pic_" << s << ";\n"
            << "inline void " << e.name << "(int anchor) { draw_picture(pic_" << s << ", anchor); }\n";
        std::ostringstream code;
        const char* mode = e.subtract ? "mode_subtract" : "mode_opaque";
        bool present = png_present(e);
        run_table t;
        if (present) {
            t = make_runs(e, load_pixels(e));
            auto [owner, first] = runs_owner.emplace(t.words, s);
            std::string runs = owner->second + "_runs";
            if (first) {
                code << "\nextern const uint16_t " << runs << "[];\nalignas(4) const uint16_t " << runs << "[] = {";
                for (size_t i = 0; i < t.words.size(); ++i)
                    code << (i % 16 ? " " : "\n    ") << t.words[i] << ",";
                code << "\n};";
            } else {
                code << "\nextern const uint16_t " << runs << "[];   // the same pixels as " << owner->second;
            }
            code << "\nconst picture pic_" << s << " = {" << runs << ", " << t.run_count << ", " << e.width << ", "
                 << e.height << ", " << mode << ", " << t.origin << ", " << t.last << ", " << t.stored << "};\n";
        } else {
            code << "\nconst picture pic_" << s << " = {nullptr, 0, " << e.width << ", " << e.height << ", " << mode
                 << ", 0, -1, 0};\n";
        }
        family_code[e.family] += code.str();
        index << "    {\"" << e.name << "\", \"" << e.family << "\", &pic_" << s << ", " << (present ? "true" : "false")
              << ", " << t.stored << "},\n";
    }
    index << "};\nconst int picture_index_count = " << entries.size() << ";\n";
    std::map<std::string, std::string> files;
    for (const auto& [family, code] : family_code)
        files["pictures_" + family + ".cpp"] = std::string(picconv_banner) + "#include \"picture_ops.h\"\n" + code;
    files["picture_ops.h"] = ops.str();
    files["picture_index.cpp"] = index.str();
    return files;
}

// The files the conversion reads: no output may be one of them.
std::vector<std::string> inputs_of(const std::vector<picture_entry>& entries)
{
    std::set<std::string> seen;
    std::vector<std::string> inputs;
    for (const auto& e : entries)
        for (const std::string& file : {e.manifest_path, e.png_path})
            if (!file.empty() && seen.insert(file).second)
                inputs.push_back(file);
    return inputs;
}

int convert(const std::string& assets, const std::string& out)
{
    if (assets.empty() || out.empty()) {
        std::cerr << "picconv: the " << (assets.empty() ? "assets" : "output")
                  << " folder is named by an empty argument; " << usage;
        return 2;
    }
    try {
        auto make = [&] {
            auto entries = load_manifests(assets);
            refuse_unusable_symbols(entries);
            return output_set{generate(entries), inputs_of(entries)};
        };
        folder_written done = write_output_folder(out, assets, make);
        // The new set is in place and whole: the run did what it was asked,
        // and says what it removed that it had not made in this run, and
        // what it could not clean up, a line a kind.
        if (size_t n = done.killed_runs_copies_removed; n > 0)
            std::cerr << "picconv: warning: " << out << ": removed "
                      << (n == 1 ? std::string("the hidden copy") : std::to_string(n) + " hidden copies")
                      << " a killed run left\n";
        auto warn = [&](const std::vector<std::string>& left, const char* one, const char* many) {
            if (left.empty())
                return;
            std::cerr << "picconv: warning: the new tables are in " << out << ", but "
                      << (left.size() == 1 ? one : many) << " left behind, and may be removed:";
            for (size_t i = 0; i < left.size(); ++i)
                std::cerr << (i ? ", " : " ") << left[i];
            std::cerr << "\n";
        };
        warn(done.backups, "the hidden copy of earlier ones kept while they were switched was",
             "the hidden copies of earlier ones kept while they were switched were");
        warn(done.killed_runs_copies, "the hidden copy a killed run left was",
             "the hidden copies a killed run left were");
        if (!done.lock_file.empty())
            warn({done.lock_file}, "its lock file was", "");
    } catch (const std::bad_alloc&) {
        throw;   // one line from tool_main
    } catch (const std::exception& err) {
        std::cerr << "picconv: " << err.what() << "\n";
        return 1;
    }
    return 0;
}

int run(int argc, char** argv)
{
    if (argc == 2 && std::string(argv[1]) == "--help") {
        std::cout << usage << "Converts the pictures under ASSETS_DIR (a folder a family, each with its "
                              "manifest.json and PNGs) into the C++ run tables of OUT_DIR.\n";
        return 0;
    }
    // The converter takes no option but --help: a word that starts with a
    // dash is a mistake, not a folder (a folder so named is ./-name).
    for (int i = 1; i < argc; ++i)
        if (argv[i][0] == '-' && argv[i][1] != '\0') {
            std::cerr << "picconv: unknown option " << argv[i] << "; a folder named so is given as ./" << argv[i]
                      << "\n";
            return 2;
        }
    if (argc != 3) {
        std::cerr << "picconv: ASSETS_DIR and OUT_DIR expected, " << argc - 1 << " argument"
                  << (argc == 2 ? "" : "s") << " given; " << usage;
        return 2;
    }
    return convert(argv[1], argv[2]);
}

} // namespace

int main(int argc, char** argv)
{
    return tool_main("picconv", run, argc, argv);
}
