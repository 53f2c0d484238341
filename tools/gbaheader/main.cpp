// gbaheader: completes the cartridge header of a ROM image in place.
//
//   gbaheader [--logo FILE] ROM.gba
//
// Stores the complement byte at 0xBD. With --logo, first copies the 156
// bytes of FILE into the logo area, which the build leaves zeroed: a real
// console only starts a cartridge that carries its maker's logo there, and
// we do not ship those bytes. Emulators start the image as it is. On any
// error the image is left untouched.
#include "header.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

static std::vector<uint8_t> read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw gbaheader::header_error(path + ": cannot open");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

static void write_file(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), (std::streamsize)bytes.size());
        if (!out)
            throw gbaheader::header_error(tmp + ": cannot write");
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::remove(tmp.c_str());
        throw gbaheader::header_error(path + ": cannot replace");
    }
}

static int usage()
{
    std::cerr << "usage: gbaheader [--logo FILE] ROM.gba\n";
    return 2;
}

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
        std::vector<uint8_t> rom = read_file(rom_path), logo;
        if (!logo_path.empty()) {
            logo = read_file(logo_path);
            if (logo.size() != gbaheader::logo_size)
                throw gbaheader::header_error(logo_path + ": " + std::to_string(logo.size()) +
                                              " bytes; the logo area takes exactly " +
                                              std::to_string(gbaheader::logo_size));
        }
        try {
            gbaheader::complete(rom, logo_path.empty() ? nullptr : &logo);
        } catch (const gbaheader::header_error& e) {
            throw gbaheader::header_error(rom_path + ": " + e.what());
        }
        write_file(rom_path, rom);
    } catch (const gbaheader::header_error& e) {
        std::cerr << "gbaheader: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
