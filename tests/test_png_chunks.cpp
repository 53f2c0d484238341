// The chunks of a PNG beside its image: only tRNS (and the palette) change
// the pixels read; the others are skipped unread, whatever they claim, but
// their CRCs are checked. The file is read to IEND and ends there: a broken
// chunk after the image data is refused as one before it is. (The table of
// tests/png_language/ holds every reader of picture PNGs to these rules.)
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

// A 2 x 1 RGBA PNG with `before` between the header and the image data,
// and `tail` after the image data in place of IEND.
std::string png_around_image(const std::string& before, const std::string& tail)
{
    std::string file = png_file(6, std::string("\x10\x20\x30\xff\x84\x84\x84\x00", 8), before);
    return file.substr(0, file.size() - 12) + tail;   // (IEND is 12 bytes)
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

// What comes after the image data is read as what comes before it: a chunk
// that is refused before IDAT is refused after it, in the same words (an
// ancillary chunk with a bad CRC too), and one that is passed over there
// (an unknown ancillary chunk) is passed over here. What a real file ends
// with (text, a time) is read; a file that ends before IEND, goes on after
// it, or whose IEND or image data is broken, is not.
TEST(PngChunks, TheFileIsReadToItsEnd)
{
    const std::string iend = png_chunk("IEND", "");
    auto bad_crc = [](std::string chunk) {
        chunk.back() ^= 1;
        return chunk;
    };
    const std::string unknown_critical = png_chunk("ABCD", "xx");
    const std::string second_header = png_chunk("IHDR", be32(2) + be32(1) + std::string{8, 6, 0, 0, 0});
    const std::string ancillary_bad_crc = bad_crc(png_chunk("abCD", "xx"));
    const std::string text_bad_crc = bad_crc(png_chunk("tEXt", std::string("Comment\0made by hand", 20)));
    struct {
        const char* what;
        std::string chunk;           // tried before the image data too, unless empty
        std::string tail;            // after the image data
        const char* refused_with;    // nullptr: read
    } cases[] = {
        {"an unknown critical chunk", unknown_critical, unknown_critical + iend, "ABCD: unhandled critical chunk"},
        {"a second header", second_header, second_header + iend, "IHDR: out of place"},
        {"an unknown ancillary chunk", png_chunk("abCD", "xx"), png_chunk("abCD", "xx") + iend, nullptr},
        {"an unknown ancillary chunk with a bad CRC", ancillary_bad_crc, ancillary_bad_crc + iend, "abCD: CRC error"},
        {"a text chunk with a bad CRC", text_bad_crc, text_bad_crc + iend, "tEXt: CRC error"},
        {"text and a time", "",
         png_chunk("tEXt", std::string("Comment\0made by hand", 20)) + png_chunk("tIME", std::string(7, '\1')) + iend,
         nullptr},
        {"bytes after IEND", "", iend + "trailing bytes", "the file goes on after its IEND chunk"},
        {"IEND with a bad CRC", "", bad_crc(iend), "IEND: CRC error"},
        {"more image data with a bad CRC", "", bad_crc(png_chunk("IDAT", "")) + iend, "IDAT: CRC error"},
        {"no IEND", "", "", "the file ends before its IEND chunk"},
        {"IEND cut short", "", iend.substr(0, 6), "the file ends before its IEND chunk"},
        {"a chunk that claims 2 GiB", "", be32(0x7fffffff) + "abCDxx", "the file ends before its IEND chunk"},
    };
    const std::vector<uint8_t> pixels = {0x10, 0x20, 0x30, 0xff, 0x84, 0x84, 0x84, 0};
    for (const auto& c : cases) {
        std::vector<std::pair<std::string, std::string>> files = {{"after the image data", png_around_image("", c.tail)}};
        if (!c.chunk.empty())
            files.push_back({"before the image data", png_around_image(c.chunk, iend)});
        for (const auto& [where, bytes] : files) {
            SCOPED_TRACE(std::string(c.what) + ", " + where);
            std::string path = png_path_with(bytes);
            try {
                rgba_image image = read_png(path);
                if (c.refused_with)
                    ADD_FAILURE() << "read, not refused with " << c.refused_with;
                EXPECT_EQ(image.pixels, pixels);
            } catch (const std::runtime_error& e) {
                std::string message = e.what();
                ASSERT_NE(c.refused_with, nullptr) << message;
                EXPECT_EQ(message.rfind(path + ": cannot ", 0), 0u) << message;
                EXPECT_NE(message.find(c.refused_with), std::string::npos) << message;
            }
            fs::remove(path);
        }
    }
}
