// gbaheader: completes the cartridge header of a ROM image in place.
//
//   gbaheader [--logo FILE] ROM.gba
//
// Stores the complement byte at 0xBD. With --logo, first copies the 156
// bytes of FILE into the logo area, which the build leaves zeroed: a real
// console only starts a cartridge that carries its maker's logo there, and
// we do not ship those bytes. Emulators start the image as it is.
//
// The image and the logo must be regular files. The image is rewritten
// through a new temporary file beside it, created exclusively, and renamed
// over it with its permissions kept; an image that is a symbolic link has
// the file the link names rewritten, and the link stays. On any error the
// image is left untouched and no temporary file is left.
#include "file_read.h"
#include "file_replace.h"
#include "header.h"

#include <iostream>
#include <string>

namespace {

// The most a cartridge address space holds.
constexpr std::size_t largest_image = 32u << 20;

std::vector<uint8_t> read_file(const std::string& path, std::size_t limit)
{
    try {
        std::string bytes = read_bounded(path, limit, true);
        return {bytes.begin(), bytes.end()};
    } catch (const file_read_error& e) {
        throw gbaheader::header_error(e.what());
    }
}

int usage()
{
    std::cerr << "usage: gbaheader [--logo FILE] ROM.gba\n";
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::string rom_path, logo_path;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--logo" && i + 1 < argc && logo_path.empty())
            logo_path = argv[++i];
        else if (!a.empty() && a[0] != '-' && rom_path.empty())
            rom_path = a;
        else
            return usage();
    }
    if (rom_path.empty())
        return usage();
    try {
        std::vector<uint8_t> rom = read_file(rom_path, largest_image), logo;
        if (rom.size() > largest_image)
            throw gbaheader::header_error(rom_path + ": more than " + std::to_string(largest_image) +
                                          " bytes, more than a cartridge holds");
        if (!logo_path.empty()) {
            logo = read_file(logo_path, gbaheader::logo_size);
            if (logo.size() != gbaheader::logo_size)
                throw gbaheader::header_error(logo_path + ": " +
                                              (logo.size() > gbaheader::logo_size
                                                   ? "more than " + std::to_string(gbaheader::logo_size)
                                                   : std::to_string(logo.size())) +
                                              " bytes; the logo area takes exactly " +
                                              std::to_string(gbaheader::logo_size));
        }
        try {
            gbaheader::complete(rom, logo_path.empty() ? nullptr : &logo);
        } catch (const gbaheader::header_error& e) {
            throw gbaheader::header_error(rom_path + ": " + e.what());
        }
        replace_files({{rom_path, std::string(rom.begin(), rom.end())}});
    } catch (const std::runtime_error& e) {
        std::cerr << "gbaheader: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
