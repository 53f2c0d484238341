// The self-match bounds: shares of pixels whose shifted or mirrored partner
// holds the same or a near colour.
#include "figure_bounds.h"

#include <gtest/gtest.h>

namespace {

// 4 x 2: row 0 is 0x0421 0x0842 | 0x0421 0x0843 (the right half repeats the
// left moved two columns, one channel one step off); row 1 is 0x2108 -1 |
// 0x2108 0x7fff.
picture_pixels sample()
{
    picture_pixels px;
    px.max_x = 3;
    px.max_y = 1;
    px.value = {0x0421, 0x0842, 0x0421, 0x0843, 0x2108, -1, 0x2108, 0x7fff};
    return px;
}

struct bound_case {
    const char* value;
    size_t fails;
};

TEST(FigureBounds, SharesOfSameAndNearPartners)
{
    const bound_case cases[] = {
        // right half (x 2..3) against two columns left: 4 stored, same 2, near 3
        {R"({"op": "shift", "by": [-2, 0], "x": [2, 3], "y": [0, 1], "same": {"more_than": [1, 3]}})", 0},
        {R"({"op": "shift", "by": [-2, 0], "x": [2, 3], "y": [0, 1], "same": {"more_than": [1, 2]}})", 1},
        {R"({"op": "shift", "by": [-2, 0], "x": [2, 3], "y": [0, 1], "near": {"more_than": [2, 3]}})", 0},
        {R"({"op": "shift", "by": [-2, 0], "x": [2, 3], "y": [0, 1], "near": {"more_than": [3, 4]}})", 1},
        {R"({"op": "shift", "by": [-2, 0], "x": [2, 2], "y": [0, 1], "near": {"more_than": [4, 5]}})", 0},
        // mirror about x = 3 (x <-> 3 - x): 7 stored, none the same, two near
        {R"({"op": "mirror", "axis": 3, "same": {"fewer_than": [1, 7]}})", 0},
        {R"({"op": "mirror", "axis": 3, "near": {"fewer_than": [3, 7]}})", 0},
        {R"({"op": "mirror", "axis": 3, "near": {"fewer_than": [2, 7]}})", 1},
        // about x = 2: five of the seven the same
        {R"([{"op": "mirror", "axis": 2, "same": {"fewer_than": [3, 7]}}, {"op": "mirror", "axis": 2, "same": {"more_than": [2, 7]}}])", 1},
        // about x = 3 six of the seven have a stored partner, all but (2, 1)
        {R"({"op": "mirror", "axis": 3, "stored": {"more_than": [5, 7]}})", 0},
        {R"({"op": "mirror", "axis": 3, "stored": {"more_than": [6, 7]}})", 1},
    };
    for (const auto& c : cases) {
        std::vector<std::string> fails;
        EXPECT_TRUE(check_bounds_figure("self_match", nlohmann::json::parse(c.value), sample(), fails));
        EXPECT_EQ(fails.size(), c.fails) << c.value;
    }
}

TEST(FigureBounds, MalformedValuesAndOtherKeys)
{
    for (const char* bad : {R"({"op": "turn", "by": [1, 0]})", R"({"op": "shift"})",
                            R"({"op": "mirror", "axis": 1, "same": {"more_than": [1, 0]}})"}) {
        std::vector<std::string> fails;
        EXPECT_TRUE(check_bounds_figure("self_match", nlohmann::json::parse(bad), sample(), fails));
        EXPECT_EQ(fails.size(), 1u) << bad;
    }
    std::vector<std::string> fails;
    EXPECT_FALSE(check_bounds_figure("self_matches", nlohmann::json::object(), sample(), fails));
}

} // namespace
