// The asset contract: a bad PNG stops the conversion with its file, the
// pixel's position and the reason.
#include "assets.h"
#include "png_io.h"
#include "run_tool.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// A pixel value that load_pixels must refuse and a substring of the refusal it must give.
struct bad_case {
    const char* what;
    // The bad pixel as red, green, blue and alpha bytes, copied into the image as they are.
    uint8_t rgba[4];
    const char* message;
};

class BadPng : public testing::TestWithParam<bad_case> {};

// Builds an entry directly rather than from a manifest, so a test can choose a frame size that
// differs from the file. Fields it leaves out keep their defaults.
picture_entry entry_for(const std::string& path, int w, int h)
{
    picture_entry e;
    e.name = "draw_test";
    e.png_path = path;
    e.width = w;
    e.height = h;
    return e;
}

// A w x h PNG named `name` in `dir`: one good pixel at (0, 0) and `bad` at
// (bad_x, bad_y).
std::string temp_png(const fs::path& dir, const char* name, int w, int h, int bad_x, int bad_y, const uint8_t* bad)
{
    rgba_image img;
    img.width = w;
    img.height = h;
    // Casting w first makes the whole product size_t. Every byte starts at zero, and the BadPng
    // cases need load_pixels to accept those pixels, because only the bad position may appear in
    // the message.
    img.pixels.assign((size_t)w * h * 4, 0);
    img.at(0, 0)[0] = 0xff, img.at(0, 0)[3] = 255;   // a good stored pixel: pure red
    // A bad pixel at (0, 0) would overwrite the good pixel set on the line above.
    std::copy(bad, bad + 4, img.at(bad_x, bad_y));
    std::string path = (dir / name).string();
    write_png(path, img);
    return path;
}

TEST_P(BadPng, IsRejectedWithPositionAndReason)
{
    const bad_case& c = GetParam();
    scratch_folder scratch("bad_png");
    // A 4 x 3 image with the bad pixel at x = 2, y = 1, which the message must give as "2,1", x
    // first.
    std::string path = temp_png(scratch.path(), (std::string("bad_") + c.what + ".png").c_str(), 4, 3, 2, 1, c.rgba);
    try {
        load_pixels(entry_for(path, 4, 3));
        FAIL() << "accepted";
    } catch (const asset_error& e) {
        std::string m = e.what();
        EXPECT_NE(m.find(path + ":2,1: "), std::string::npos) << m;
        EXPECT_NE(m.find(c.message), std::string::npos) << m;
    }
}

// The name generator gives each instance a suffix from "what", such as
// Contract/BadPng.IsRejectedWithPositionAndReason/black.
INSTANTIATE_TEST_SUITE_P(Contract, BadPng,
                         testing::Values(bad_case{"alpha", {0x08, 0x10, 0x18, 128}, "alpha 128"},
                                         bad_case{"not555", {0x09, 0x10, 0x18, 255}, "not an expanded BGR555"},
                                         bad_case{"black", {0, 0, 0, 255}, "opaque black"}),
                         [](const auto& info) { return std::string(info.param.what); });

// Unpacks each 15-bit value into 5-bit fields, with red in bits 0..4, green in 5..9 and blue in
// 10..14. It expands each field to 8 bits and packs them again. For 0x050c this gives red 12,
// green 8 and blue 1. Packing them again gives 1*1024 + 8*32 + 12 = 0x050c.
TEST(Assets, ColoursComeBackExactly)
{
    for (int c : {0x0001, 0x0421, 0x7fff, 0x050c, 0x1234})
        EXPECT_EQ(rgb_to_bgr555(expand5(c & 31), expand5((c >> 5) & 31), expand5(c >> 10)), c);
}

TEST(Assets, WrongSizeIsRejected)
{
    const uint8_t clear[4] = {0, 0, 0, 0};
    scratch_folder scratch("png_size");
    std::string path = temp_png(scratch.path(), "size.png", 4, 3, 1, 1, clear);
    // The file is 4 x 3, but the entry expects 5 x 3.
    EXPECT_THROW(load_pixels(entry_for(path, 5, 3)), asset_error);
}

// A 3 x 2 source with a distinct colour at every position but one; each
// copy op must move every pixel where the copy figure expects it.
TEST(Assets, CopiesAreDerivedFromTheirSource)
{
    scratch_folder scratch("copies");
    const fs::path& dir = scratch.path();
    fs::create_directories(dir / "things");
    std::ofstream(dir / "things" / "manifest.json") << R"({"pictures": [
        {"name": "draw_src", "png": "src.png", "frame": [3, 2]},
        {"name": "draw_same", "from": "draw_src", "op": "same", "frame": [3, 2]},
        {"name": "draw_mirror", "from": "draw_src", "op": "mirror", "frame": [3, 2]},
        {"name": "draw_cw", "from": "draw_src", "op": "turn_cw", "frame": [2, 3]},
        {"name": "draw_ccw", "from": "draw_src", "op": "turn_ccw", "frame": [2, 3]},
        {"name": "draw_half", "from": "draw_src", "op": "turn_180", "frame": [3, 2]},
        {"name": "draw_anti", "from": "draw_src", "op": "mirror_antidiagonal", "frame": [2, 3]},
        {"name": "draw_shift", "from": "draw_src", "op": "shift", "by": [1, 1], "frame": [4, 3]},
        {"name": "draw_lost", "from": "draw_src", "op": "shift", "by": [1, 0], "frame": [3, 2]}]})";
    // src:  1 2 3
    //       4 5 .
    rgba_image img;
    img.width = 3;
    img.height = 2;
    img.pixels.assign(3 * 2 * 4, 0);
    // Pixel i goes to (i % 3, i / 3), so i = 3 and i = 4 fill row 1 and (2, 1) stays all zero. Its
    // red channel holds expand5(i + 1), which load_pixels turns back into the digit 1..5.
    for (int i = 0; i < 5; ++i) {
        uint8_t* p = img.at(i % 3, i / 3);
        p[0] = expand5(i + 1);
        p[3] = 255;
    }
    write_png((dir / "things" / "src.png").string(), img);
    auto entries = load_manifests(dir.string());
    // Finds the named entry and prints its pixels one row at a time, followed by "/" for each row.
    // A negative value prints as '.', and any other as its digit.
    auto pixels = [&](const char* name) {
        for (const auto& e : entries)
            if (e.name == name) {
                EXPECT_TRUE(png_present(e)) << name;
                picture_pixels px = load_pixels(e);
                std::string rows;
                // The bounds are inclusive, so a 4 x 3 frame prints 4 characters in each of 3
                // rows.
                for (int y = 0; y <= px.max_y; ++y, rows += '/')
                    for (int x = 0; x <= px.max_x; ++x)
                        rows += px.at(x, y) < 0 ? '.' : char('0' + px.at(x, y));
                return rows;
            }
        return std::string("missing");
    };
    EXPECT_EQ(pixels("draw_same"), "123/45./");
    EXPECT_EQ(pixels("draw_mirror"), "321/.54/");
    // A quarter turn clockwise makes the 3 x 2 source a 2 x 3 picture. Its first row "41" is
    // source column 0 read from the bottom up.
    EXPECT_EQ(pixels("draw_cw"), "41/52/.3/");
    EXPECT_EQ(pixels("draw_ccw"), "3./25/14/");
    EXPECT_EQ(pixels("draw_half"), ".54/321/");
    EXPECT_EQ(pixels("draw_anti"), ".3/52/41/");
    EXPECT_EQ(pixels("draw_shift"), "..../.123/.45./");
    // Shifting by [1, 0] in a frame only 3 wide moves pixel 3 from (2, 0) to x = 3, outside the
    // frame. The gap at (2, 1) has nothing to lose, so exactly 1 pixel is lost. load_manifests
    // accepted this entry, so the refusal comes from load_pixels.
    try {
        pixels("draw_lost");
        ADD_FAILURE() << "a shift that drops pixels was accepted";
    } catch (const asset_error& e) {
        EXPECT_NE(std::string(e.what()).find("draw_lost: shift of draw_src leaves 1 of its pixels outside"),
                  std::string::npos) << e.what();
    }
}

// Runs the converter itself on a folder whose one PNG has opaque black at (3, 2), its last pixel.
// The tool must exit with a nonzero status, name the file and position on standard error, and
// leave no picture_ops.h behind.
TEST(Assets, ConverterStopsAndWritesNothing)
{
    scratch_folder scratch("bad_assets");
    const fs::path& dir = scratch.path();
    fs::create_directories(dir / "things");
    std::ofstream(dir / "things" / "manifest.json")
        << R"({"pictures": [{"name": "draw_thing", "png": "thing.png", "frame": [4, 3]}]})";
    const uint8_t black[4] = {0, 0, 0, 255};
    temp_png(dir / "things", "thing.png", 4, 3, 3, 2, black);
    fs::path out = dir / "out";
    // The shell sends standard error to err.txt, so the message can be read back after the tool
    // exits.
    std::string cmd = std::string(PICCONV_PATH) + " " + dir.string() + " " + out.string() + " 2>" +
                      (dir / "err.txt").string();
    EXPECT_NE(std::system(cmd.c_str()), 0);
    std::ifstream err(dir / "err.txt");
    std::string message((std::istreambuf_iterator<char>(err)), {});
    EXPECT_NE(message.find("thing.png:3,2: opaque black"), std::string::npos) << message;
    // Checks that no output header is written when a picture is refused.
    EXPECT_FALSE(fs::exists(out / "picture_ops.h"));
}

} // namespace
