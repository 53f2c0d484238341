// The tally figure kinds: cells that agree with the cell a map takes them
// to, rows centred on a column, and a body's rows apart from its specks;
// each shown passing and failing on a small picture.
#include "figure_tallies.h"

#include <gtest/gtest.h>

namespace {

// 3 x 4: rows 2 and 3 repeat rows 1 and 0 turned over, one column to the
// left, but for (0, 3), and (2, 3) has nothing to repeat; a gap at (2, 2).
picture_pixels tallies_sample()
{
    picture_pixels px;
    px.max_x = 2;
    px.max_y = 3;
    px.value = {0x0421, 0x0842, 0x1084,
                0x2108, 0x0421, 0x0421,
                0x0421, 0x0421, -1,
                0x7fff, 0x1084, 0x0001};
    return px;
}

struct tally_case {
    const char* what;
    const char* key;
    const char* value;
    bool ok;
};

class Tallies : public testing::TestWithParam<tally_case> {};

TEST_P(Tallies, Check)
{
    const tally_case& t = GetParam();
    picture_pixels px = tallies_sample();
    pixels_lookup lookup = [&](const std::string&) -> const picture_pixels& { return px; };
    std::vector<std::string> fails;
    ASSERT_TRUE(check_tally_figure(t.key, nlohmann::json::parse(t.value), px, lookup, fails));
    EXPECT_EQ(fails.empty(), t.ok) << t.what << (fails.empty() ? "" : ": " + fails[0]);
}

// Turned over about row 1.5 and one column left, (x, y) meets (x + 1, 3 - y).
INSTANTIATE_TEST_SUITE_P(
    FigureTallies, Tallies,
    testing::Values(
        // rows 0, 1 and 3 run 0..2 (sum 2), row 2 runs 0..1 (sum 1)
        tally_case{"row ends centred", "row_end_sums", R"({"0-1": [2, 2], "2": [1, 3], "3": [0, 2]})", true},
        tally_case{"a row off centre", "row_end_sums", R"({"0-3": [2, 4]})", false}),
    [](const auto& info) {
        std::string s;
        for (const char* p = info.param.what; *p; ++p)
            s += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return s;
    });

// A "C" of 0x0421 with two specks of 0x7fff standing apart on its right.
TEST(FigureTallies, BodyRowsLeaveTheSpecksOut)
{
    picture_pixels px;
    px.max_x = 3;
    px.max_y = 2;
    px.value = {0x0421, 0x0421, -1, 0x7fff,
                0x0421, -1, -1, -1,
                0x0421, 0x0421, -1, 0x7fff};
    pixels_lookup lookup = [&](const std::string&) -> const picture_pixels& { return px; };
    auto ok = [&](const char* value) {
        std::vector<std::string> fails;
        check_tally_figure("body_rows", nlohmann::json::parse(value), px, lookup, fails);
        return fails.empty();
    };
    EXPECT_TRUE(ok(R"({"at": [0, 0], "rows": {"0": {"first": [0, 0], "last": [1, 1]}, "1-2": {"last": [0, 1]}}})"));
    EXPECT_FALSE(ok(R"({"at": [0, 0], "rows": {"2": {"last": [3, 3]}}})")) << "a speck is not the body";
    EXPECT_FALSE(ok(R"({"at": [3, 0], "rows": {"1": {}}})")) << "a row the body misses";
    EXPECT_FALSE(ok(R"({"at": [2, 0], "rows": {"0": {}}})")) << "nothing stored at the start";
}

} // namespace
