// The figures that relate one picture to another: copies with left-out
// rectangles and fixed recolours, and the counts of what two pictures share.
#include "figures.h"

#include <gtest/gtest.h>

namespace {

// A 4 x 3 picture from rows of characters: '.' transparent, a digit d the
// colour 0x0100 + d.
picture_pixels from_rows(std::initializer_list<const char*> rows)
{
    picture_pixels p;
    p.max_x = 3;
    p.max_y = (int)rows.size() - 1;
    for (const char* r : rows)
        for (int x = 0; x <= p.max_x; ++x)
            p.value.push_back(r[x] == '.' ? -1 : 0x0100 + (r[x] - '0'));
    return p;
}

const picture_pixels source = from_rows({"12..",
                                         ".33.",
                                         "..45"});

std::vector<std::string> check(const picture_pixels& px, const char* figures)
{
    picture_entry e;
    e.name = "draw_test";
    e.width = px.max_x + 1;
    e.height = px.max_y + 1;
    e.figures = nlohmann::json::parse(figures);
    return check_figures(e, px, [](const std::string&) -> const picture_pixels& { return source; });
}

struct relation_case {
    const char* what;
    picture_pixels px;
    const char* figures;
    size_t failures;
};

class Relations : public testing::TestWithParam<relation_case> {};

TEST_P(Relations, CountFailures)
{
    const relation_case& c = GetParam();
    auto fails = check(c.px, c.figures);
    EXPECT_EQ(fails.size(), c.failures) << c.what << ": " << testing::PrintToString(fails);
}

INSTANTIATE_TEST_SUITE_P(
    Figures, Relations,
    testing::Values(
        relation_case{"a change inside the left-out rectangle passes",
                      from_rows({"12..", ".33.", "..99"}),
                      R"({"copy": {"of": "s", "op": "same", "except": [{"x": [2, 3], "y": [2, 2]}]}})", 0},
        relation_case{"a change outside the rectangle fails",
                      from_rows({"92..", ".33.", "..45"}),
                      R"({"copy": {"of": "s", "op": "same", "except": [{"x": [2, 3], "y": [2, 2]}]}})", 1},
        relation_case{"cells and rectangles mix",
                      from_rows({"92..", ".33.", "..99"}),
                      R"({"copy": {"of": "s", "op": "same", "except": [[0, 0], {"x": [2, 3], "y": [2, 2]}]}})", 0},
        relation_case{"a mapped colour must follow its map",
                      from_rows({"72..", ".33.", "..45"}),
                      R"({"copy": {"of": "s", "op": "recolour", "map": {"0x0101": "0x0107"}}})", 0},
        relation_case{"a mapped colour that went elsewhere fails",
                      from_rows({"82..", ".33.", "..45"}),
                      R"({"copy": {"of": "s", "op": "recolour", "map": {"0x0101": "0x0107"}}})", 1},
        relation_case{"unmapped colours of a recolour are free",
                      from_rows({"78..", ".99.", "..99"}),
                      R"({"copy": {"of": "s", "op": "recolour", "map": {"0x0101": "0x0107"}}})", 0},
        relation_case{"shared positions and equal colours",
                      from_rows({"19..", ".3.7", "..45"}),
                      R"({"shares": {"of": "s", "both": 5, "same": 4, "colours": 4}})", 0},
        relation_case{"a wrong count of each kind fails once each",
                      from_rows({"19..", ".3.7", "..45"}),
                      R"({"shares": {"of": "s", "both": 6, "same": 3, "colours": 5}})", 3},
        relation_case{"moved by one column, within one row",
                      from_rows({".12.", "..33", "...4"}),
                      R"({"shares": {"of": "s", "by": [1, 0], "y": [0, 1], "both": 4, "same": 4}})", 0}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

} // namespace
