// The colour_sizes figure: colours counted by how many pixels each holds.
#include "figure_sizes.h"

#include <gtest/gtest.h>

namespace {

// 0x0421 three times, 0x0842 twice, 0x00a0 and 0x7fff once, one gap.
picture_pixels sizes_sample()
{
    picture_pixels px;
    px.max_x = 3;
    px.max_y = 1;
    px.value = {0x0421, 0x0842, 0x0421, 0x00a0,
                0x0842, -1,     0x0421, 0x7fff};
    return px;
}

size_t fails_of(const char* value)
{
    std::vector<std::string> fails;
    try {
        EXPECT_TRUE(check_size_figure("colour_sizes", nlohmann::json::parse(value), sizes_sample(), fails));
    } catch (const asset_error& e) {
        fails.push_back(e.what());
    }
    return fails.size();
}

TEST(FigureSizes, CountsColoursByTheirPixels)
{
    struct { const char* value; size_t fails; } cases[] = {
        {R"({"pixels": [1, 1], "colours": 2, "total": 2})", 0},
        {R"([{"pixels": [2, 2], "colours": 1}, {"pixels": [1, 3], "colours": 4, "total": 7}])", 0},
        {R"({"pixels": [1, 2], "colours": 2})", 1},             // three colours of one or two pixels
        {R"({"pixels": [3, 9], "colours": 1, "total": 2})", 1}, // the one colour fills three
        {R"({"pixels": [4, 9], "colours": 1, "total": 4})", 2}, // none that large
        {R"({"pixels": [2, 1], "colours": 0})", 1},             // an empty range is malformed
    };
    for (const auto& c : cases)
        EXPECT_EQ(fails_of(c.value), c.fails) << c.value;
    std::vector<std::string> fails;
    EXPECT_FALSE(check_size_figure("colour_count", nlohmann::json::object(), sizes_sample(), fails));
}

} // namespace
