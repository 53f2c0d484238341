// The stone figure kinds on small walls: stones found and numbered, their
// table rows, joint widths and corner contacts, splits, lit planes, long
// joint runs and blocks recurring under turns and recolouring.
#include "figure_stones.h"

#include "figure_grid.h"
#include <gtest/gtest.h>

namespace {

const int J = 0x0842;

// 6 x 4: stone 1 on the left (grey, lighter at the top), a joint column,
// stone 2 (olive) on the right, and stone 3 a single pixel at the bottom
// that meets stone 1 only at a pixel corner.
const int a = 0x2529, b = 0x1ce7, g = 0x1128, h = 0x0ce6;

picture_pixels wall()
{
    return grid(6, 4, {a, a, J, g, g, g,
                       a, b, J, g, h, J,
                       J, b, J, J, h, J,
                       J, J, b, J, J, J});
}

struct stones_checked {
    std::vector<std::string> fails;
    bool ok() const { return fails.empty(); }
};

stones_checked check_stones(const char* key, const char* value, const picture_pixels& px,
              const picture_pixels* other = nullptr)
{
    pixels_lookup lookup = [&](const std::string& name) -> const picture_pixels& {
        if (name != "draw_other" || !other)
            throw asset_error("no picture named " + name);
        return *other;
    };
    nlohmann::json all = {{"stones", {{"joint", "0x0842"}}}};
    stones_checked c;
    EXPECT_TRUE(check_stone_figure(key, nlohmann::json::parse(value), all, px, lookup, c.fails)) << key;
    return c;
}

TEST(FigureStones, FindsAndNumbersStones)
{
    int n = 0;
    picture_pixels px = wall();
    std::vector<int> label = label_stones(px, J, nlohmann::json::array(), n);
    // stone 1: the five grey cells; stone 2: the olive; the lone (2, 3) is
    // joined to nothing and comes last
    EXPECT_EQ(n, 3);
    EXPECT_EQ(label[0], 1);
    EXPECT_EQ(label[3], 2);
    EXPECT_EQ(label[3 * 6 + 2], 3);
    EXPECT_EQ(label[2], 0);

    // (4, 2) hangs on stone 2 by one edge: split there it is a stone of
    // its own, numbered before the bottom pixel
    nlohmann::json split = nlohmann::json::parse("[[[4, 1], [4, 2]]]");
    label = label_stones(px, J, split, n);
    EXPECT_EQ(n, 4);
    EXPECT_EQ(label[2 * 6 + 4], 3);
    EXPECT_EQ(label[3 * 6 + 2], 4);
    // a split inside a stone that still joins round it parts nothing
    label = label_stones(px, J, nlohmann::json::parse("[[[3, 0], [4, 0]]]"), n);
    EXPECT_EQ(n, 3);
}

TEST(FigureStones, TableRows)
{
    picture_pixels px = wall();
    struct { const char* value; bool ok; } cases[] = {
        {R"({"joint": "0x0842", "count": 3, "table": [{"n": 1, "x": [0, 1], "y": [0, 2], "pixels": 5, "cut": "top left",
             "family": "grey", "mean": 8.2, "commonest": ["0x2529"], "count": 3, "lightest": "0x2529", "darkest": "0x1ce7",
             "colours": 2, "ramp": ["0x2529", "0x1ce7"]}]})", true},
        {R"({"joint": "0x0842", "count": 4})", false},
        {R"({"joint": "0x0842", "table": [{"n": 1, "x": [0, 2]}]})", false},
        {R"({"joint": "0x0842", "table": [{"n": 1, "cut": "left"}]})", false},
        {R"({"joint": "0x0842", "table": [{"n": 1, "mean": 8.1}]})", false},
        {R"({"joint": "0x0842", "table": [{"n": 2, "family": "green"}]})", false},      // tint (1, -3.7): olive
        {R"({"joint": "0x0842", "table": [{"n": 2, "family": "olive", "cut": "top right"}]})", true},
        {R"({"joint": "0x0842", "table": [{"n": 2, "commonest": ["0x1128"], "count": 3}]})", false},   // it has 4
        {R"({"joint": "0x0842", "table": [{"n": 2, "commonest": ["0x1128", "0x0ce6"], "count": 4}]})", false},  // 4 and 2
        {R"({"joint": "0x0842", "table": [{"n": 2, "commonest": ["0x1128"], "count": 4, "darkest": "0x0ce6"}]})", true},
        {R"({"joint": "0x0842", "table": [{"n": 1, "lightest": "0x1ce7"}]})", false},
        {R"({"joint": "0x0842", "table": [{"n": 9}]})", false},
    };
    for (auto c : cases)
        EXPECT_EQ(check_stones("stones", c.value, px).ok(), c.ok) << c.value;
}

TEST(FigureStones, JointWidthsContactsAndTints)
{
    // rows 0 and 1 hold a joint one wide between stones, row 2 one two wide
    // (columns 2 and 3); runs that reach the frame's edge do not count, so
    // no column holds one. (2, 3) touches stone 1 at a corner across the
    // joint pixels (1, 3) and (2, 2).
    picture_pixels px = wall();
    EXPECT_TRUE(check_stones("stones", R"({"joint": "0x0842", "row_widths": [2, 1, 0, 0]})", px).ok());
    EXPECT_FALSE(check_stones("stones", R"({"joint": "0x0842", "row_widths": [3, 0, 0, 0]})", px).ok());
    EXPECT_TRUE(check_stones("stones", R"({"joint": "0x0842", "column_widths": [0, 0, 0, 0]})", px).ok());
    // the same as figures of their own, the joint read from the stones figure
    EXPECT_TRUE(check_stones("joint_widths", R"({"rows": [2, 1, 0, 0], "columns": [0, 0, 0, 0]})", px).ok());
    EXPECT_FALSE(check_stones("joint_widths", R"({"rows": [2, 0, 0, 0]})", px).ok());
    EXPECT_TRUE(check_stones("corner_contacts", R"({"contacts": 1, "pairs": 1})", px).ok());
    EXPECT_FALSE(check_stones("stone_tints", R"({"within_one": 11})", px).ok());
    EXPECT_TRUE(check_stones("stone_row_means", R"({"0": 7.8})", px).ok());
    EXPECT_FALSE(check_stones("stone_shades", R"({"grey_only": [2]})", px).ok());
    EXPECT_TRUE(check_stones("stone_colours", R"([{"colour": "0x1ce7", "in_stones": 2}])", px).ok());
    EXPECT_TRUE(check_stones("stones", R"({"joint": "0x0842", "corner_contacts": {"contacts": 1, "pairs": 1}})", px).ok());
    EXPECT_FALSE(check_stones("stones", R"({"joint": "0x0842", "corner_contacts": {"contacts": 2, "pairs": 1}})", px).ok());
    EXPECT_TRUE(check_stones("stones", R"({"joint": "0x0842", "tint_within_one": 12})", px).ok());
    EXPECT_TRUE(check_stones("stones", R"({"joint": "0x0842", "row_means": {"0": 7.8, "0-1": 7.5}})", px).ok());
    EXPECT_FALSE(check_stones("stones", R"({"joint": "0x0842", "row_means": {"0": 7.6}})", px).ok());
    EXPECT_TRUE(check_stones("stones", R"({"joint": "0x0842", "only_in": [{"where": "g>r", "stones": [2]}], "grey_only": [1]})", px).ok());
    EXPECT_FALSE(check_stones("stones", R"({"joint": "0x0842", "only_in": [{"where": "g>r", "stones": [1]}]})", px).ok());
    // 0x1ce7 lies in stones 1 (two pixels) and 3 (one)
    EXPECT_TRUE(check_stones("stones", R"({"joint": "0x0842", "colour_stones": [{"colour": "0x1ce7", "stones": {"1": 2, "2": 0}, "in_stones": 2, "group": {"stones": [1, 3], "pixels": 3}}]})", px).ok());
    EXPECT_FALSE(check_stones("stones", R"({"joint": "0x0842", "colour_stones": [{"colour": "0x1ce7", "stones": {"3": 2}}]})", px).ok());
    EXPECT_FALSE(check_stones("stones", R"({"joint": "0x0842", "colour_stones": [{"colour": "0x1ce7", "in_stones": 1}]})", px).ok());
    EXPECT_FALSE(check_stones("stones", R"({"joint": "0x0842", "colour_stones": [{"colour": "0x1ce7", "group": {"stones": [1], "pixels": 3}}]})", px).ok());
}

TEST(FigureStones, PlanesRiseTowardsTheLight)
{
    // one grey stone 5 x 5, lighter up and left: each channel 12 - x - y,
    // so the channel sum rises 3 a pixel leftwards and upwards (45 degrees,
    // 4.24 a pixel); and the same stone lit from straight above
    std::vector<int> v, above;
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) {
            int k = 12 - x - y, u = 12 - y;
            v.push_back(k | (k << 5) | (k << 10));
            above.push_back(u | (u << 5) | (u << 10));
        }
    picture_pixels px = grid(5, 5, v);
    EXPECT_TRUE(check_stones("stone_planes", R"({"stones": [1], "angle": [40, 50], "slope": [4.0, 4.5], "mean_angle": 45})", px).ok());
    EXPECT_FALSE(check_stones("stone_planes", R"({"stones": [1], "angle": [60, 90]})", px).ok());
    EXPECT_FALSE(check_stones("stone_planes", R"([{"stones": [1], "slope": [1.0, 2.0]}])", px).ok());
    EXPECT_FALSE(check_stones("stone_planes", R"({"stones": [2]})", px).ok());
    EXPECT_TRUE(check_stones("stone_planes", R"({"stones": [1], "angle": [90, 90], "slope": [3.0, 3.0]})", grid(5, 5, above)).ok());
}

TEST(FigureStones, JointRunsAndRareColours)
{
    picture_pixels px = wall();
    // three runs of three: column 2 rows 0..2, column 5 rows 1..3 and row 3
    // columns 3..5; all others are shorter
    EXPECT_TRUE(check_stones("joint_runs", R"({"joint": "0x0842", "longest": [{"x": [2, 2], "y": [0, 2]}, {"x": [5, 5], "y": [1, 3]}, {"x": [3, 5], "y": [3, 3]}], "others_below": 3})", px).ok());
    EXPECT_FALSE(check_stones("joint_runs", R"({"joint": "0x0842", "longest": [{"x": [2, 2], "y": [0, 2]}], "others_below": 3})", px).ok());
    EXPECT_FALSE(check_stones("joint_runs", R"({"joint": "0x0842", "longest": [{"x": [2, 2], "y": [0, 1]}, {"x": [3, 5], "y": [3, 3]}], "others_below": 3})", px).ok());
    // a 3, b 3, olive 4 and 2, joint 12
    EXPECT_TRUE(check_stones("rare_colours", R"({"at_most": 3, "colours": 3, "once": 0})", px).ok());
    EXPECT_FALSE(check_stones("rare_colours", R"({"at_most": 2, "colours": 2})", px).ok());
}

TEST(FigureStones, WallsApart)
{
    picture_pixels a = wall();
    picture_pixels b = wall();
    // the same wall: all 12 joint cells shared, and the joints coincide
    stones_checked same = check_stones("walls_apart", R"({"with": "draw_other", "joint": "0x0842", "same_joint": 12})", a, &b);
    ASSERT_EQ(same.fails.size(), 1u);
    EXPECT_NE(same.fails[0].find("coincide"), std::string::npos);
    b.value[0] = J;   // one more joint there: nothing maps onto it exactly
    EXPECT_TRUE(check_stones("walls_apart", R"({"with": "draw_other", "joint": "0x0842", "same_joint": 12})", a, &b).ok());
}

} // namespace
