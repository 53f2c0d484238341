// The spread figures: colours holding exactly so many pixels, and the
// commonest colours it takes to reach a share of the pixels.
#include "figure_tally.h"

#include <gtest/gtest.h>

namespace {

// Eight stored pixels and one gap: 0x0421 four times, 0x0842 twice,
// 0x0c63 and 0x1084 once each.
picture_pixels sample()
{
    picture_pixels px;
    px.max_x = 2;
    px.max_y = 2;
    px.value = {0x0421, 0x0421, 0x0842, 0x0421, -1, 0x0842, 0x0c63, 0x0421, 0x1084};
    return px;
}

std::vector<std::string> check(const char* key, const char* value)
{
    std::vector<std::string> fails;
    EXPECT_TRUE(check_spread_figure(key, nlohmann::json::parse(value), sample(), fails));
    return fails;
}

struct tally_case {
    const char* key;
    const char* value;
    size_t fails;
};

TEST(FigureTally, CountsColoursByPixelsAndTheShareOfTheCommonest)
{
    const tally_case cases[] = {
        {"tally", R"({"1": 2, "2": 1, "4": 1, "3": 0})", 0},
        {"tally", R"({"1": 1})", 1},                  // two colours hold one pixel
        {"tally", R"({"1": 2, "2": 2, "5": 1})", 2},
        {"cover", R"({"share": [1, 2], "colours": 1})", 0},   // 4 of 8 is half
        {"cover", R"({"share": [1, 2], "colours": 2})", 1},
        {"cover", R"({"share": [3, 4], "colours": 2})", 0},   // 6 of 8
        {"cover", R"({"share": [7, 8], "colours": 3})", 0},   // 7 of 8
        {"cover", R"({"share": [1, 1], "colours": 4})", 0},
        {"cover", R"({"share": [1, 1], "colours": 3})", 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(check(c.key, c.value).size(), c.fails) << c.key << " " << c.value;
}

TEST(FigureTally, MalformedValuesAndOtherKeys)
{
    for (const char* bad : {R"({"x": 1})", R"({"0": 1})", R"({"1": "many"})"})
        EXPECT_EQ(check("tally", bad).size(), 1u) << bad;
    for (const char* bad : {R"({"share": [0, 2], "colours": 1})", R"({"share": [3, 2], "colours": 1})",
                            R"({"colours": 1})"})
        EXPECT_EQ(check("cover", bad).size(), 1u) << bad;
    std::vector<std::string> fails;
    EXPECT_FALSE(check_spread_figure("tallies", nlohmann::json::object(), sample(), fails));
    EXPECT_TRUE(fails.empty());
}

} // namespace
