// The header tool: the complement byte, the logo area, the checks it makes
// before touching an image, and its command line.
#include "header.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {

std::vector<uint8_t> blank_header()
{
    std::vector<uint8_t> rom(0x200, 0);
    rom[3] = 0xEA;
    rom[0xB2] = 0x96;
    return rom;
}

TEST(Header, ComplementMakesTheCheckedBytesSumToMinus0x19)
{
    struct case_ {
        const char* title;
        uint8_t expected;
    };
    const case_ cases[] = {
        {"", 0x51},            // only the fixed byte: -(0x96) - 0x19
        {"ELFSHORE", 0xF9},    // 0x96 + 0x258 for the letters
        {"\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff", 0x5D},
    };
    for (const case_& c : cases) {
        std::vector<uint8_t> rom = blank_header();
        std::string title = c.title;
        std::copy(title.begin(), title.end(), rom.begin() + 0xA0);
        gbaheader::complete(rom, nullptr);
        EXPECT_EQ(rom[gbaheader::complement_offset], c.expected) << '"' << c.title << '"';
        unsigned sum = 0x19;
        for (int i = 0xA0; i <= 0xBD; ++i)
            sum += rom[i];
        EXPECT_EQ(sum & 0xff, 0u);
    }
}

TEST(Header, LogoFillsItsAreaOnlyAndLeavesTheComplement)
{
    std::vector<uint8_t> plain = blank_header(), with_logo = blank_header();
    std::vector<uint8_t> logo(gbaheader::logo_size);
    for (std::size_t i = 0; i < logo.size(); ++i)
        logo[i] = (uint8_t)(i * 7 + 1);
    gbaheader::complete(plain, nullptr);
    gbaheader::complete(with_logo, &logo);
    for (std::size_t i = 0; i < with_logo.size(); ++i) {
        bool in_logo = i >= gbaheader::logo_offset && i < gbaheader::logo_offset + gbaheader::logo_size;
        EXPECT_EQ(with_logo[i], in_logo ? logo[i - gbaheader::logo_offset] : plain[i]) << "byte " << i;
    }
}

TEST(Header, RefusesImagesItCannotComplete)
{
    struct case_ {
        const char* what;
        std::size_t size;
        int offset;
        uint8_t value;
        std::size_t logo_size;   // 0: no logo
    };
    const case_ cases[] = {
        {"shorter than the header", 0xBF, -1, 0, 0},
        {"no ARM branch at offset 0", 0x200, 3, 0xEB, 0},
        {"fixed byte not 0x96", 0x200, 0xB2, 0x00, 0},
        {"logo one byte short", 0x200, -1, 0, gbaheader::logo_size - 1},
        {"logo one byte long", 0x200, -1, 0, gbaheader::logo_size + 1},
    };
    for (const case_& c : cases) {
        std::vector<uint8_t> rom = blank_header();
        rom.resize(c.size);
        if (c.offset >= 0)
            rom[c.offset] = c.value;
        std::vector<uint8_t> before = rom, logo(c.logo_size, 1);
        EXPECT_THROW(gbaheader::complete(rom, c.logo_size ? &logo : nullptr), gbaheader::header_error) << c.what;
        EXPECT_EQ(rom, before) << c.what << ": the image must be left as it was";
    }
}

// The command line, run on files in a scratch folder of this process.
std::filesystem::path scratch_dir()
{
    return std::filesystem::temp_directory_path() / ("gbaheader_test_" + std::to_string(getpid()));
}

struct tool_run {
    int status;
    std::string errors;
};

tool_run run_tool(const std::string& args)
{
    auto err = scratch_dir() / "errors.txt";
    int status = std::system((std::string(GBAHEADER_PATH) + " " + args + " 2>" + err.string()).c_str());
    std::ifstream in(err);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1,
            {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}};
}

void write_bytes(const std::filesystem::path& p, const std::vector<uint8_t>& bytes)
{
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), (std::streamsize)bytes.size());
}

std::vector<uint8_t> read_bytes(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(HeaderTool, CompletesInPlaceOrExplainsAndLeavesTheFile)
{
    auto dir = scratch_dir();
    std::filesystem::create_directories(dir);
    auto rom = dir / "game.gba", logo = dir / "logo.bin", short_logo = dir / "short.bin";
    write_bytes(logo, std::vector<uint8_t>(gbaheader::logo_size, 0x24));
    write_bytes(short_logo, std::vector<uint8_t>(100, 0x24));

    write_bytes(rom, blank_header());
    tool_run ok = run_tool(rom.string());
    EXPECT_EQ(ok.status, 0) << ok.errors;
    EXPECT_EQ(read_bytes(rom)[gbaheader::complement_offset], 0x51);

    tool_run with_logo = run_tool("--logo " + logo.string() + " " + rom.string());
    EXPECT_EQ(with_logo.status, 0) << with_logo.errors;
    EXPECT_EQ(read_bytes(rom)[gbaheader::logo_offset], 0x24);

    struct case_ {
        std::string args;
        int status;
        std::string names;   // what the message must name
    };
    std::vector<uint8_t> before = read_bytes(rom);
    const case_ cases[] = {
        {"", 2, "usage"},
        {"--logo", 2, "usage"},
        {"--bogus " + rom.string(), 2, "usage"},
        {(dir / "missing.gba").string(), 1, "missing.gba: cannot open"},
        {"--logo " + short_logo.string() + " " + rom.string(), 1, "short.bin: 100 bytes"},
    };
    for (const case_& c : cases) {
        tool_run r = run_tool(c.args);
        EXPECT_EQ(r.status, c.status) << c.args;
        EXPECT_NE(r.errors.find(c.names), std::string::npos) << c.args << ": " << r.errors;
        EXPECT_EQ(read_bytes(rom), before) << c.args;
    }
    std::filesystem::remove_all(dir);
}

}
