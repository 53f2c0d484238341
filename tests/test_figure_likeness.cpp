// The steps between rows and columns, shown passing and failing on small
// pictures.
#include "figure_likeness.h"

#include "figure_grid.h"
#include <gtest/gtest.h>

namespace {

// 4 x 3: row 0 two greys and a gap, row 1 browns, row 2 a repeat of row 1
// but for its last cell.
picture_pixels likeness_sample()
{
    return grid(4, 3, {0x0421, 0x0842, -1, 0x0421,
                       0x110c, 0x0ced, 0x110c, 0x21d4,
                       0x110c, 0x0ced, 0x110c, 0x0421});
}

struct likeness_checked {
    std::vector<std::string> fails;
    bool ok() const { return fails.empty(); }
};

likeness_checked check_likeness(const char* key, const char* value, const picture_pixels& other)
{
    picture_pixels px = likeness_sample();
    pixels_lookup lookup = [&](const std::string& name) -> const picture_pixels& {
        if (name != "draw_other")
            throw asset_error("no picture named " + name);
        return other;
    };
    likeness_checked c;
    EXPECT_TRUE(check_likeness_figure(key, nlohmann::json::parse(value), px, lookup, c.fails)) << key;
    return c;
}

likeness_checked check_likeness(const char* key, const char* value) { return check_likeness(key, value, likeness_sample()); }

TEST(FigureLikeness, StepsBetweenRowsAndColumns)
{
    // rows 1 and 2 differ only at x 3: 21d4 (20,14,8) against 0421 (1,1,1),
    // 19 + 13 + 7 = 39 over 4 cells
    EXPECT_TRUE(check_likeness("steps", R"({"between": "rows", "pairs": [[1, 2]], "mean": 9.75})").ok());
    EXPECT_FALSE(check_likeness("steps", R"({"between": "rows", "pairs": [[1, 2]], "mean": 9.7})").ok());
    // a gap is passed over: columns 1 and 2 meet in rows 1 and 2 only
    // (0ced 13,7,3 against 110c 12,8,4: 3 each)
    EXPECT_TRUE(check_likeness("steps", R"({"between": "columns", "pairs": [[1, 2]], "mean": 3})").ok());
    EXPECT_TRUE(check_likeness("steps", R"({"between": "rows", "neighbours": [1, 2], "span": [0, 2], "mean": 0})").ok());
    EXPECT_FALSE(check_likeness("steps", R"({"between": "rows", "neighbours": [0, 2], "each_at_most": 9})").ok());
    EXPECT_TRUE(check_likeness("steps", R"({"between": "rows", "neighbours": [0, 2], "except_pairs": [[1, 2]],
                                   "each_at_most": 26})").ok());
}

TEST(FigureLikeness, OtherKeysAreNotTaken)
{
    picture_pixels px = likeness_sample();
    std::vector<std::string> fails;
    pixels_lookup none = [](const std::string& n) -> const picture_pixels& { throw asset_error(n); };
    EXPECT_FALSE(check_likeness_figure("stored", nlohmann::json(3), px, none, fails));
    EXPECT_TRUE(fails.empty());
}

} // namespace
