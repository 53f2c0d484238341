// The asset converter run on asset trees that are wrong in their files and
// folders: it stops with the file and the reason, writes nothing and
// removes nothing; and PNGs are read as their samples are stored.
#include "assets.h"
#include "run_tool.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <png.h>
#include <sys/stat.h>
#include <zlib.h>

namespace fs = std::filesystem;

namespace {

const char* one_picture = R"({"pictures": [{"name": "draw_a", "png": "a.png", "frame": [4, 3]}]})";

// A w x h RGBA PNG of `depth` bits a sample, every pixel `rgba` (16-bit
// samples as stored), with a gAMA chunk when `gamma` is above 0.
void write_test_png(const fs::path& path, int w, int h, int depth, const std::array<unsigned, 4>& rgba, double gamma)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(f);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    png_set_IHDR(png, info, w, h, depth, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (gamma > 0)
        png_set_gAMA(png, info, gamma);
    png_write_info(png, info);
    std::vector<uint8_t> row;
    for (int x = 0; x < w; ++x)
        for (unsigned v : rgba) {
            if (depth == 16)
                row.push_back((uint8_t)(v >> 8));
            row.push_back((uint8_t)v);
        }
    for (int y = 0; y < h; ++y)
        png_write_row(png, row.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
}

// A PNG of a signature, a header claiming w x h, one byte of pixel data
// and an end.
void write_header_only_png(const fs::path& path, uint32_t w, uint32_t h)
{
    std::string bytes = "\x89PNG\r\n\x1a\n";
    auto chunk = [&](const std::string& type, const std::string& data) {
        for (int s = 24; s >= 0; s -= 8)
            bytes += (char)(data.size() >> s);
        std::string body = type + data;
        bytes += body;
        uLong crc = crc32(0, reinterpret_cast<const Bytef*>(body.data()), (uInt)body.size());
        for (int s = 24; s >= 0; s -= 8)
            bytes += (char)(crc >> s);
    };
    std::string ihdr;
    for (uint32_t v : {w, h})
        for (int s = 24; s >= 0; s -= 8)
            ihdr += (char)(v >> s);
    ihdr += std::string("\x08\x06\x00\x00\x00", 5);   // 8-bit RGBA
    chunk("IHDR", ihdr);
    Bytef zero[1] = {0}, packed[32];
    uLongf packed_size = sizeof packed;
    compress(packed, &packed_size, zero, 1);
    chunk("IDAT", std::string(reinterpret_cast<char*>(packed), packed_size));
    chunk("IEND", "");
    std::ofstream(path, std::ios::binary) << bytes;
}

std::map<std::string, std::string> files_in(const fs::path& dir)
{
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(dir)) {
        if (!e.is_regular_file()) {
            files[e.path().filename().string()] = "(no regular file)";
            continue;
        }
        std::ifstream in(e.path(), std::ios::binary);
        files[e.path().filename().string()] = {std::istreambuf_iterator<char>(in), {}};
    }
    return files;
}

// 0x66b0 widened: red 16, green 21, blue 25 as 8-bit samples.
constexpr unsigned r8 = 132, g8 = 173, b8 = 206;

// Lays out a family folder of that name holding an empty manifest.
std::function<void(const fs::path&)> family_named(std::string name)
{
    return [name](const fs::path& a) {
        fs::create_directories(a / name);
        std::ofstream(a / name / "manifest.json") << R"({"pictures": []})";
    };
}

} // namespace

TEST(PicconvInput, BadFilesAndFoldersStopTheConversion)
{
    struct case_ {
        const char* what;
        std::function<void(const fs::path& assets)> lay_out;   // beside a good family "good"
        std::string file;     // the message starts with it, under the scratch folder
        std::string reason;
    };
    const case_ cases[] = {
        {"16-bit samples off the 8-bit grid",
         [](const fs::path& a) { write_test_png(a / "good" / "a.png", 4, 3, 16, {r8 * 256, g8 * 257, b8 * 257, 65535}, 0); },
         "assets/good/a.png:0,0", "16-bit sample 0x8400 of R is no 8-bit value widened, so it maps onto no 5-bit channel"},
        {"a header claiming 65535 x 65535",
         [](const fs::path& a) { write_header_only_png(a / "good" / "a.png", 65535, 65535); },
         "assets/good/a.png", "invalid IHDR: Image width exceeds user limit in IHDR"},
        {"a header past what libpng takes",
         [](const fs::path& a) { write_header_only_png(a / "good" / "a.png", 0x7fffffff, 1); },
         "assets/good/a.png", "cannot read PNG: "},
        {"a manifest that is a link to nothing",
         [](const fs::path& a) {
             fs::create_directories(a / "gone");
             fs::create_symlink("nowhere.json", a / "gone" / "manifest.json");
         },
         "assets/gone/manifest.json", "cannot read the manifest: it is a symbolic link to nothing that exists"},
        {"a family named with a quote",
         family_named("say\"hi"),
         "assets", ": the family folder \"say\\\"hi\" is named with other than letters"},
        {"a family named with a backslash",
         family_named("back\\slash"),
         "assets", ": the family folder \"back\\\\slash\" is named with other than letters"},
        {"a family named with a newline",
         family_named("two\nlines"),
         "assets", ": the family folder \"two\\nlines\" is named with other than letters"},
        {"a family named with an escape and a byte that is not UTF-8",
         family_named("\x1b[2J\xff"),
         "assets", ": the family folder \"\\u001b[2J\\xff\" is named with other than letters"},
        {"a manifest that is a pipe",
         [](const fs::path& a) {
             fs::remove(a / "good" / "manifest.json");
             ::mkfifo((a / "good" / "manifest.json").c_str(), 0600);
         },
         "assets/good/manifest.json", ": cannot read the manifest: it is not a regular file"},
        {"a manifest that is a link in a loop",
         [](const fs::path& a) {
             fs::remove(a / "good" / "manifest.json");
             fs::create_symlink("manifest.json", a / "good" / "manifest.json");
         },
         "assets/good/manifest.json", ": cannot read the manifest: it is a symbolic link to nothing that exists"},
        {"a manifest of more than 16 MiB",
         [](const fs::path& a) { fs::resize_file(a / "good" / "manifest.json", (16u << 20) + 1); },
         "assets/good/manifest.json", ": more than 16777216 bytes, more than a manifest may hold"},
        {"a PNG that is a link in a loop",
         [](const fs::path& a) {
             fs::remove(a / "good" / "a.png");
             fs::create_symlink("a.png", a / "good" / "a.png");
         },
         "assets/good/manifest.json", ": draw_a: \"png\" names "},
        {"no manifest at all", [](const fs::path& a) { fs::remove_all(a / "good"); }, "assets",
         ": no folder in it holds a manifest.json"},
        {"no assets folder", [](const fs::path& a) { fs::remove_all(a); }, "assets",
         ": cannot list the picture families: No such file or directory"},
        {"a pipe in place of an output", [](const fs::path& a) { ::mkfifo((a / ".." / "out" / "picture_ops.h").c_str(), 0600); },
         "out/picture_ops.h", ": cannot write: it exists and is not a regular file"},
    };
    for (const case_& c : cases) {
        fs::path dir = scratch_dir("picconv_input"), assets = dir / "assets", out = dir / "out";
        fs::create_directories(assets / "good");
        std::ofstream(assets / "good" / "manifest.json") << one_picture;
        write_test_png(assets / "good" / "a.png", 4, 3, 8, {r8, g8, b8, 255}, 0);
        fs::create_directories(out);
        const char* banner = "// Generated by picconv from assets/. Do not edit.\n";
        std::ofstream(out / "pictures_good.cpp") << banner << "an earlier table";
        std::ofstream(out / "picture_index.cpp") << banner << "an earlier index";
        c.lay_out(assets);
        auto before = files_in(out);
        tool_run run = run_tool("timeout 300 " + std::string(PICCONV_PATH) + " '" + assets.string() + "' '" +
                                out.string() + "'");
        EXPECT_EQ(run.status, 1) << c.what;
        std::string starts = "picconv: " + (dir / c.file).string();
        EXPECT_EQ(run.err.rfind(starts, 0), 0u) << c.what << ": " << run.err;
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << c.what << ": " << run.err;
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << c.what << ": not one line: " << run.err;
        EXPECT_EQ(files_in(out), before) << c.what;
        fs::remove_all(dir);
    }
}

// Whatever the PNG's form, the colour read is the stored one: no gamma
// chunk nor bit depth changes it.
TEST(PicconvInput, PngsAreReadAsTheirSamplesAreStored)
{
    const struct { const char* what; int depth; std::array<unsigned, 4> rgba; double gamma; } cases[] = {
        {"8-bit", 8, {r8, g8, b8, 255}, 0},
        {"8-bit with a gamma chunk", 8, {r8, g8, b8, 255}, 1.0},
        {"16-bit, each sample an 8-bit one widened", 16, {r8 * 257, g8 * 257, b8 * 257, 65535}, 0},
        {"16-bit with a gamma chunk", 16, {r8 * 257, g8 * 257, b8 * 257, 65535}, 0.5},
    };
    for (const auto& c : cases) {
        fs::path dir = scratch_dir("picconv_input");
        fs::create_directories(dir / "good");
        std::ofstream(dir / "good" / "manifest.json") << one_picture;
        write_test_png(dir / "good" / "a.png", 4, 3, c.depth, c.rgba, c.gamma);
        try {
            auto entries = load_manifests(dir.string());
            ASSERT_EQ(entries.size(), 1u);
            picture_pixels px = load_pixels(entries[0]);
            EXPECT_EQ(px.at(0, 0), 0x66b0) << c.what;
            EXPECT_EQ(px.at(3, 2), 0x66b0) << c.what;
        } catch (const std::exception& e) {
            ADD_FAILURE() << c.what << ": " << e.what();
        }
        fs::remove_all(dir);
    }
}
