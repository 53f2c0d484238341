// pngread: a picture PNG read as the converter reads it, for the painting
// package (tools/art/kit/pixart.py), so that both tools read one PNG
// language with one reader.
//
//   pngread FILE
//
// Prints the picture's size ("W H") and then its rows, one line a row, one
// word a position: "-" where it is transparent, else its BGR555 colour in
// four hex digits. A file the converter would refuse is refused in the
// converter's words: "pngread: FILE: reason" or "pngread: FILE:x,y:
// reason", status 1.
#include "asset_error.h"
#include "output_check.h"
#include "picture_png.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

namespace {

const char* const usage = "usage: pngread FILE\n";

int print_pixels(const std::string& path)
{
    picture_png png;
    try {
        png = read_picture_png(path);
    } catch (const asset_error& err) {
        std::fprintf(stderr, "pngread: %s\n", err.what());
        return 1;
    }
    std::string out = std::to_string(png.width) + " " + std::to_string(png.height) + "\n";
    out.reserve(out.size() + (size_t)png.width * png.height * 5);
    static const char hex[] = "0123456789abcdef";
    for (int y = 0; y < png.height; ++y)
        for (int x = 0; x < png.width; ++x) {
            int c = png.at(x, y);
            if (c < 0)
                out += '-';
            else
                out += {hex[c >> 12], hex[(c >> 8) & 15], hex[(c >> 4) & 15], hex[c & 15]};
            out += x + 1 < png.width ? ' ' : '\n';
        }
    print_output(out);
    return 0;
}

int run(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::printf("%sPrints the picture PNG FILE as the converter reads it (docs/assets.md, \"The PNG\"): "
                    "\"W H\", then a line a row, a word a position: - where it is transparent, else its BGR555 "
                    "colour in four hex digits.\nExit status: 0 read, 1 the file cannot be read or is refused "
                    "(\"pngread: FILE: reason\"), 2 a command line refused.\n",
                    usage);
        return 0;
    }
    // A word that starts with a dash is a mistake, not a file (a file so
    // named is ./-name).
    for (int i = 1; i < argc; ++i)
        if (argv[i][0] == '-' && argv[i][1] != '\0') {
            std::fprintf(stderr, "pngread: unknown option %s; a file named so is given as ./%s\n", argv[i], argv[i]);
            return 2;
        }
    if (argc != 2) {
        std::fprintf(stderr, "pngread: one FILE expected, %d given; %s", argc - 1, usage);
        return 2;
    }
    if (argv[1][0] == '\0') {
        std::fprintf(stderr, "pngread: the file is named by an empty argument; %s", usage);
        return 2;
    }
    return print_pixels(argv[1]);
}

} // namespace

int main(int argc, char** argv)
{
    return tool_main("pngread", run, argc, argv);
}
