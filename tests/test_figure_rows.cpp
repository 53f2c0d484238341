// The row_matches figure: listed row pairs share so many colours (the rest
// within one step), every other pair at most a limit.
#include "figure_rows.h"

#include <gtest/gtest.h>

namespace {

// 4 x 4: row 2 repeats row 0 but for one cell a step away; row 3 repeats
// row 1 in two cells, one of them far off.
picture_pixels rows_sample()
{
    picture_pixels px;
    px.max_x = 3;
    px.max_y = 3;
    px.value = {0x110c, 0x0ced, 0x21d4, 0x0421,
                0x2216, 0x1dd5, 0x19b4, 0x2637,
                0x110c, 0x0ced, 0x21d4, 0x0422,
                0x2216, 0x1dd5, 0x0001, -1};
    return px;
}

std::vector<std::string> check_rows(const char* value)
{
    std::vector<std::string> fails;
    EXPECT_TRUE(check_rows_figure("row_matches", nlohmann::json::parse(value), rows_sample(), fails));
    return fails;
}

TEST(FigureRows, ListedPairsAndTheRest)
{
    struct row_case {
        const char* value;
        size_t fails;
    } cases[] = {
        {R"({"pairs": [{"rows": [0, 2], "same": 3, "rest_within_one": true}], "others_at_most": 2})", 0},
        {R"({"pairs": [{"rows": [0, 2], "same": [2, 3]}]})", 0},
        {R"({"pairs": [{"rows": [0, 2], "same": 4}]})", 1},
        // rows 1 and 3 share two colours, but 0x19b4 and 0x0001 lie far apart
        {R"({"pairs": [{"rows": [1, 3], "same": 2, "rest_within_one": true}]})", 1},
        // without listing it, the pair 0/2 breaks a limit of 2
        {R"({"others_at_most": 2})", 1},
        {R"({"others_at_most": 3})", 0},
        {R"({"y": [1, 3], "others_at_most": 2})", 0},
    };
    for (const row_case& c : cases)
        EXPECT_EQ(check_rows(c.value).size(), c.fails) << c.value;
}

TEST(FigureRows, OtherKeysAreNotTaken)
{
    std::vector<std::string> fails;
    EXPECT_FALSE(check_rows_figure("row_pairs", nlohmann::json::object(), rows_sample(), fails));
}

} // namespace
