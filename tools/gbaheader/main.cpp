// gbaheader: completes the cartridge header of a ROM image in place.
//
//   gbaheader [--logo FILE] ROM.gba
//
// Stores the complement byte at 0xBD. With --logo, first copies the 156
// bytes of FILE into the logo area, which the build leaves zeroed: a real
// console only starts a cartridge that carries its maker's logo there, and
// we do not ship those bytes. Emulators start the image as it is.
//
// The image and the logo must be regular files, and not the same file.
// The image is named by its own name or by a symbolic link to it; a name
// that stands for one of the process's descriptors (/dev/stdout, /dev/fd/3,
// /proc/self/fd/3 or a link to one) is refused, as it would be read as the
// file behind the descriptor and then written through it a second time.
// The image is rewritten through a new temporary file beside it, created
// exclusively, and renamed over it with its permissions kept; an image that
// is a symbolic link has the file the link names rewritten, and the link
// stays. On any error the image is left untouched and no temporary file is
// left.
#include "command_line.h"
#include "file_read.h"
#include "file_replace.h"
#include "header.h"
#include "output_check.h"

#include <iostream>
#include <new>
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

// Reads the image and the logo, completes the header and rewrites the
// image. Throws std::runtime_error naming the file.
void complete_image(const std::string& rom_path, const std::string& logo_path)
{
    refuse_named_descriptor(rom_path);
    // A logo that is the image itself (a link to it, say) is no logo.
    if (!logo_path.empty())
        refuse_input_as_output(rom_path, {logo_path});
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
}

int run(int argc, char** argv)
{
    gbaheader_options o;
    if (parse_outcome parsed = parse_gbaheader_options(argc, argv, o); !parsed.run)
        return parsed.status;
    try {
        complete_image(o.rom_file, o.logo_file);
    } catch (const std::bad_alloc&) {
        throw;   // one line from tool_main
    } catch (const std::exception& e) {
        std::cerr << "gbaheader: " << e.what() << "\n";
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    return tool_main("gbaheader", run, argc, argv);
}
