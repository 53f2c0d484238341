// The asset contract: a bad PNG stops the conversion with its file, the
// pixel's position and the reason.
#include "assets.h"
#include "png_io.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

struct bad_case {
    const char* what;
    uint8_t rgba[4];
    const char* message;
};

class BadPng : public testing::TestWithParam<bad_case> {};

picture_entry entry_for(const std::string& path, int w, int h)
{
    picture_entry e;
    e.name = "draw_test";
    e.png_path = path;
    e.width = w;
    e.height = h;
    return e;
}

std::string temp_png(const char* name, int w, int h, int bad_x, int bad_y, const uint8_t* bad)
{
    rgba_image img;
    img.width = w;
    img.height = h;
    img.pixels.assign((size_t)w * h * 4, 0);
    img.at(0, 0)[0] = 0xff, img.at(0, 0)[3] = 255;   // a good stored pixel: pure red
    std::copy(bad, bad + 4, img.at(bad_x, bad_y));
    std::string path = (fs::temp_directory_path() / name).string();
    write_png(path, img);
    return path;
}

TEST_P(BadPng, IsRejectedWithPositionAndReason)
{
    const bad_case& c = GetParam();
    std::string path = temp_png((std::string("elfshore_bad_") + c.what + ".png").c_str(), 4, 3, 2, 1, c.rgba);
    try {
        load_pixels(entry_for(path, 4, 3));
        FAIL() << "accepted";
    } catch (const asset_error& e) {
        std::string m = e.what();
        EXPECT_NE(m.find(path + ":2,1: "), std::string::npos) << m;
        EXPECT_NE(m.find(c.message), std::string::npos) << m;
    }
}

INSTANTIATE_TEST_SUITE_P(Contract, BadPng,
                         testing::Values(bad_case{"alpha", {0x08, 0x10, 0x18, 128}, "alpha 128"},
                                         bad_case{"not555", {0x09, 0x10, 0x18, 255}, "not an expanded BGR555"},
                                         bad_case{"black", {0, 0, 0, 255}, "opaque black"}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(Assets, ColoursComeBackExactly)
{
    for (int c : {0x0001, 0x0421, 0x7fff, 0x050c, 0x1234})
        EXPECT_EQ(rgb_to_bgr555(expand5(c & 31), expand5((c >> 5) & 31), expand5(c >> 10)), c);
}

TEST(Assets, WrongSizeIsRejected)
{
    const uint8_t clear[4] = {0, 0, 0, 0};
    std::string path = temp_png("elfshore_size.png", 4, 3, 1, 1, clear);
    EXPECT_THROW(load_pixels(entry_for(path, 5, 3)), asset_error);
}

TEST(Assets, ConverterStopsAndWritesNothing)
{
    fs::path dir = fs::temp_directory_path() / "elfshore_bad_assets";
    fs::remove_all(dir);
    fs::create_directories(dir / "things");
    std::ofstream(dir / "things" / "manifest.json")
        << R"({"pictures": [{"name": "draw_thing", "png": "thing.png", "frame": [4, 3]}]})";
    const uint8_t black[4] = {0, 0, 0, 255};
    fs::copy_file(temp_png("elfshore_thing.png", 4, 3, 3, 2, black), dir / "things" / "thing.png");
    fs::path out = dir / "out";
    std::string cmd = std::string(PICCONV_PATH) + " " + dir.string() + " " + out.string() + " 2>" +
                      (dir / "err.txt").string();
    EXPECT_NE(std::system(cmd.c_str()), 0);
    std::ifstream err(dir / "err.txt");
    std::string message((std::istreambuf_iterator<char>(err)), {});
    EXPECT_NE(message.find("thing.png:3,2: opaque black"), std::string::npos) << message;
    EXPECT_FALSE(fs::exists(out / "picture_ops.h"));
}

} // namespace
