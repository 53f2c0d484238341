// The label_map figure: blocks named by the part covering most of their
// stored pixels, '.' for mostly transparent blocks, merged labels, ties
// and blocks clipped to a range of rows.
#include "figures.h"

#include <gtest/gtest.h>
#include <cstring>

namespace {

// 4 x 6: row 0 empty, then a post (p) beside stones (s), a hole, and a
// corner (c) that the map may merge into the post.
picture_pixels label_picture()
{
    const char* rows[] = {"....",
                          "ppss",
                          "ppss",
                          "pc.s",
                          "cc..",
                          "pp.."};
    picture_pixels p;
    p.max_x = 3;
    p.max_y = 5;
    for (const char* r : rows)
        for (int x = 0; x < 4; ++x)
            p.value.push_back(r[x] == '.' ? -1 : 0x2108);
    return p;
}

// The legend letters name the parts, and the rows repeat label_picture()'s layout letter for
// letter. label_map fails without this member, as NeedsLabels shows.
const std::string labels = R"("labels": {"legend": {"p": "post", "s": "stone", "c": "corner"},
                                          "rows": ["....", "ppss", "ppss", "pc.s", "cc..", "pp.."]})";

struct label_map_case {
    const char* what;
    std::string map;
    bool met;
};

// Names each generated test after its description.
void PrintTo(const label_map_case& c, std::ostream* os) { *os << c.what; }

class LabelMap : public testing::TestWithParam<label_map_case> {};

TEST_P(LabelMap, MetOrMissed)
{
    picture_pixels px = label_picture();
    picture_entry e;
    e.name = "draw_test";
    e.width = 4;
    e.height = 6;
    // The label map is spliced in beside the labels, inside one figures object.
    e.figures = nlohmann::json::parse("{" + labels + ", \"label_map\": " + GetParam().map + "}");
    // Every name resolves to the test picture itself.
    auto fails = check_figures(e, px, [&](const std::string&) -> const picture_pixels& { return px; });
    std::string all;
    for (const auto& f : fails)
        all += f + "\n";
    EXPECT_EQ(fails.empty(), GetParam().met) << GetParam().what << "\n" << all;
}

// Traced with 2 x 2 blocks from (0, 1) down to row 4: the top blocks hold 4 p and 4 s. The bottom
// left block holds 1 p and 3 c, so c names it unless c is merged into p. The bottom right block
// stores only 1 of 4 pixels, so it is '.'. From row 4, the left block is 2 c against 2 p, a tie.
// With 2 x 4 blocks from row 0, the right block stores 5 of 8 pixels, so it is s, not '.'.
INSTANTIATE_TEST_SUITE_P(
    Figures, LabelMap,
    testing::Values(
        label_map_case{"rows 1..4 in 2 x 2 blocks from (0, 1), the corner merged into the post",
                       R"({"cell": [2, 2], "origin": [0, 1], "rows_to": 4, "merge": {"c": "p"}, "rows": ["ps", "p."]})", true},
        label_map_case{"a wrong part", R"({"cell": [2, 2], "origin": [0, 1], "rows_to": 4, "merge": {"c": "p"}, "rows": ["pp", "p."]})", false},
        label_map_case{"unmerged, the corner holds its own block",
                       R"({"cell": [2, 2], "origin": [0, 1], "rows_to": 4, "rows": ["ps", "c."]})", true},
        label_map_case{"a mostly transparent block named", R"({"cell": [2, 2], "origin": [0, 1], "rows_to": 4, "merge": {"c": "p"}, "rows": ["ps", "ps"]})", false},
        label_map_case{"a tie lets either part name the block",
                       R"({"cell": [2, 2], "origin": [0, 4], "rows_from": 4, "rows_to": 5, "rows": ["c."]})", true},
        label_map_case{"the other side of the tie", R"({"cell": [2, 2], "origin": [0, 4], "rows_from": 4, "rows_to": 5, "rows": ["p."]})", true},
        label_map_case{"'?' leaves a block unchecked", R"({"cell": [2, 2], "origin": [0, 4], "rows_from": 4, "rows_to": 5, "rows": ["??"]})", true},
        label_map_case{"a part absent from the block", R"({"cell": [2, 2], "origin": [0, 4], "rows_from": 4, "rows_to": 5, "rows": ["s."]})", false},
        label_map_case{"clipping keeps the empty row 0 out of the first block",
                       R"({"cell": [2, 3], "rows_from": 1, "rows_to": 5, "rows": ["ps"]})", true},
        label_map_case{"without clipping the first block's row 0 counts as transparent",
                       R"({"cell": [2, 3], "rows": ["ps"]})", true},
        label_map_case{"a block more than half transparent is '.'",
                       R"({"cell": [2, 4], "origin": [0, 2], "rows": ["p."]})", true},
        label_map_case{"a block less than half transparent is not '.'", R"({"cell": [2, 4], "rows": ["p."]})", false}));

TEST(LabelMap, NeedsLabels)
{
    picture_pixels px = label_picture();
    picture_entry e;
    e.name = "draw_test";
    e.width = 4;
    e.height = 6;
    e.figures = nlohmann::json::parse(R"({"label_map": {"cell": [2, 2], "rows": ["ps"]}})");
    auto fails = check_figures(e, px, [&](const std::string&) -> const picture_pixels& { return px; });
    // There must be exactly one failure, and it must say that the labels are missing.
    ASSERT_EQ(fails.size(), 1u);
    EXPECT_NE(fails[0].find("no labels"), std::string::npos);
}

}   // namespace
