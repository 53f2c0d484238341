// Colours holding exactly so many pixels (colour_sizes with a one-number
// range), and the commonest colours it takes to reach a share of the
// pixels (cover).
#include "figure_sizes.h"

#include <gtest/gtest.h>

namespace {

// Eight stored pixels and one gap: 0x0421 four times, 0x0842 twice,
// 0x0c63 and 0x1084 once each.
picture_pixels cover_sample()
{
    picture_pixels px;
    px.max_x = 2;
    px.max_y = 2;
    px.value = {0x0421, 0x0421, 0x0842, 0x0421, -1, 0x0842, 0x0c63, 0x0421, 0x1084};
    return px;
}

size_t fails_of(const char* key, const char* value)
{
    std::vector<std::string> fails;
    try {
        EXPECT_TRUE(check_size_figure(key, nlohmann::json::parse(value), cover_sample(), fails));
    } catch (const std::exception& e) {
        fails.push_back(e.what());
    }
    return fails.size();
}

TEST(FigureSizesCover, ExactSizesAndTheShareOfTheCommonest)
{
    const struct { const char* key; const char* value; size_t fails; } cases[] = {
        {"colour_sizes", R"([{"pixels": [1, 1], "colours": 2}, {"pixels": [2, 2], "colours": 1},
                             {"pixels": [4, 4], "colours": 1}, {"pixels": [3, 3], "colours": 0}])", 0},
        {"colour_sizes", R"({"pixels": [1, 1], "colours": 1})", 1},   // two colours hold one pixel
        {"colour_sizes", R"([{"pixels": [1, 1], "colours": 2}, {"pixels": [2, 2], "colours": 2},
                             {"pixels": [5, 5], "colours": 1}])", 2},
        // Within the top row (0x0421 twice, 0x0842 once) and within the left
        // column and the bottom row together, the corner counted once.
        {"colour_sizes", R"({"in": {"y": [0, 0]}, "pixels": [2, 9], "colours": 1, "total": 2})", 0},
        {"colour_sizes", R"({"in": [{"x": [0, 0]}, {"y": [2, 2]}], "pixels": [3, 9], "colours": 1, "total": 3})", 0},
        {"colour_sizes", R"({"in": [{"x": [0, 0]}, {"y": [2, 2]}], "pixels": [2, 2], "colours": 1})", 1},
        {"cover", R"({"share": [1, 2], "colours": 1})", 0},   // 4 of 8 is half
        {"cover", R"({"share": [1, 2], "colours": 2})", 1},
        {"cover", R"({"share": [3, 4], "colours": 2})", 0},   // 6 of 8
        {"cover", R"({"share": [7, 8], "colours": 3})", 0},   // 7 of 8
        {"cover", R"({"share": [1, 1], "colours": 4})", 0},
        {"cover", R"({"share": [1, 1], "colours": 3})", 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fails_of(c.key, c.value), c.fails) << c.key << " " << c.value;
}

TEST(FigureSizesCover, MalformedValuesAndOtherKeys)
{
    for (const char* bad : {R"({"pixels": [0, 1], "colours": 1})", R"({"pixels": [2, 1], "colours": 1})"})
        EXPECT_EQ(fails_of("colour_sizes", bad), 1u) << bad;
    for (const char* bad : {R"({"share": [0, 2], "colours": 1})", R"({"share": [3, 2], "colours": 1})",
                            R"({"colours": 1})"})
        EXPECT_EQ(fails_of("cover", bad), 1u) << bad;
    std::vector<std::string> fails;
    EXPECT_FALSE(check_size_figure("tally", nlohmann::json::object(), cover_sample(), fails));
    EXPECT_TRUE(fails.empty());
}

} // namespace
