// The chunks of a PNG beside its image: only tRNS (and the palette) change
// the pixels read; the others are skipped unread, whatever they claim.
#include "png_io.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <zlib.h>

namespace fs = std::filesystem;

namespace {

std::string be32(uint32_t v)
{
    return {(char)(v >> 24), (char)(v >> 16), (char)(v >> 8), (char)v};
}

std::string png_chunk(const std::string& type, const std::string& data)
{
    std::string body = type + data;
    return be32((uint32_t)data.size()) + body +
           be32((uint32_t)crc32(0, reinterpret_cast<const Bytef*>(body.data()), (uInt)body.size()));
}

// A 2 x 1 PNG of `colour` type at 8 bits, its rows' bytes given, with
// `extra` chunks between the header and the image data.
std::string png_file(int colour, const std::string& row, const std::string& extra)
{
    std::string raw = std::string(1, '\0') + row;
    uLongf size = compressBound(raw.size());
    std::string packed(size, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()), raw.size());
    packed.resize(size);
    return std::string("\x89PNG\r\n\x1a\n", 8) +
           png_chunk("IHDR", be32(2) + be32(1) + std::string{8, (char)colour, 0, 0, 0}) + extra +
           png_chunk("IDAT", packed) + png_chunk("IEND", "");
}

std::string png_path_with(const std::string& bytes)
{
    fs::path path = fs::temp_directory_path() / ("elfshore_png_chunks_" + std::to_string(::getpid()) + ".png");
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
}

} // namespace

TEST(PngChunks, OnlyTransparencyChangesThePixelsRead)
{
    const std::string gamma = png_chunk("gAMA", be32(100000)), srgb = png_chunk("sRGB", std::string(1, '\0'));
    const std::string exif = png_chunk("eXIf", std::string("MM\0*", 4));
    const std::string text = png_chunk("tEXt", std::string("Comment\0made by hand", 20));
    struct {
        const char* what;
        std::string file;
        std::vector<uint8_t> pixels;
    } cases[] = {
        {"palette with transparency", png_file(3, std::string("\x00\x01", 2),
            png_chunk("PLTE", std::string("\x84\x84\x84\xff\x00\x00", 6)) + png_chunk("tRNS", std::string(1, '\0'))),
         {0x84, 0x84, 0x84, 0, 0xff, 0, 0, 0xff}},
        {"RGB with a transparent colour and a gamma", png_file(2, "\x10\x20\x30\x84\x84\x84",
            gamma + png_chunk("tRNS", std::string("\0\x10\0\x20\0\x30", 6))),
         {0x10, 0x20, 0x30, 0, 0x84, 0x84, 0x84, 0xff}},
        {"RGBA with sRGB, eXIf and text", png_file(6, std::string("\x10\x20\x30\xff\x84\x84\x84\x00", 8), srgb + exif + text),
         {0x10, 0x20, 0x30, 0xff, 0x84, 0x84, 0x84, 0}},
        {"grey with a broken colour profile", png_file(0, std::string("\x00\x84", 2),
            png_chunk("iCCP", std::string("profile\0\0not deflate", 21))),
         {0, 0, 0, 0xff, 0x84, 0x84, 0x84, 0xff}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string path = png_path_with(c.file);
        rgba_image image = read_png(path);
        fs::remove(path);
        EXPECT_EQ(image.width, 2);
        EXPECT_EQ(image.height, 1);
        EXPECT_EQ(image.pixels, c.pixels);
    }
}

TEST(PngChunks, AChunkLongerThanTheFileIsOneErrorNamingIt)
{
    // An eXIf chunk that claims 2 GiB in a file of fifty bytes (the memory
    // it claims is never asked for: the sanitizer build's replay of
    // fuzz/corpus/png holds that).
    std::string file = png_file(6, std::string(8, '\x84'), "");
    file.insert(33, be32(0x7fffffff) + "eXIfMM");
    file.resize(33 + 10);
    std::string path = png_path_with(file);
    try {
        read_png(path);
        ADD_FAILURE() << "read";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()).rfind(path + ": cannot read PNG: ", 0), 0u) << e.what();
    }
    fs::remove(path);
}
