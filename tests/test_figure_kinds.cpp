// The figure check's richer kinds: each one on a small picture, once met
// and once missed, and the colour rules they are written in.
#include "colour_rule.h"
#include "figure_rules.h"
#include "figures.h"

#include <fstream>
#include <gtest/gtest.h>

using nlohmann::json;

namespace {

// 'a' grey 1, 'b' grey 3, 'g' a green, 'o' an orange; '.' transparent.
picture_pixels pixels_from(const std::vector<std::string>& rows, int min_x = 0)
{
    // Rows are read top to bottom and always start at y 0, while min_x moves the frame sideways:
    // with min_x -1 and rows three wide, the columns run from -1 to 1.
    picture_pixels px;
    px.min_x = min_x;
    px.max_x = min_x + (int)rows[0].size() - 1;
    px.max_y = (int)rows.size() - 1;
    // Values are pushed row by row, left to right. Any character other than the four letters
    // becomes -1, the transparent value, and that includes '.'.
    for (const std::string& r : rows)
        for (char c : r)
            px.value.push_back(c == 'a' ? 0x0421 : c == 'b' ? 0x0c63 : c == 'g' ? 0x0120 : c == 'o' ? 0x00df : -1);
    return px;
}

const picture_pixels& shape()
{
    // The shape is built once and shared by every case. It holds 8 grey pixels in two colours (4
    // of each), 2 green and 1 orange, so 11 are stored in all. They form one part through the full
    // row 1, which is what the families, counts and components cases expect.
    static picture_pixels px = pixels_from({
        ".aab.",
        "abbba",
        ".g.go",
    });
    return px;
}

// The shape moved one column right, and a ring with a hole.
const picture_pixels& lookup(const std::string& name)
{
    static picture_pixels moved = pixels_from({
        "..aab",
        ".abbb",
        "..g.g",
    });
    // The ring's eight pixels surround one transparent position. That gives the single hole and
    // the single eight-pixel part that the holes test expects.
    static picture_pixels ring = pixels_from({"aaa", "a.a", "aaa"});
    if (name == "draw_moved")
        return moved;
    if (name == "draw_ring")
        return ring;
    // Only these two names resolve. Any other name throws asset_error instead of returning a
    // picture.
    throw asset_error("no picture named " + name);
}

std::vector<std::string> check(const picture_pixels& px, const std::string& figures)
{
    picture_entry e;
    e.name = "draw_shape";
    e.width = px.max_x + 1;
    e.height = px.max_y + 1;
    // The figures text must parse as one JSON object; if it does not, json::parse throws before
    // check_figures runs.
    e.figures = json::parse(figures);
    // The result is a list of failure messages, and the cases treat an empty list as every figure
    // met.
    return check_figures(e, px, lookup);
}

// This is written as a JSON member rather than an object, so cases can splice it after other
// members inside the braces that MetOrMissed adds. Its numbers match shape(): 8 grey pixels in 2
// colours, 2 green in 1 colour, and the one orange that 'r > g' catches.
const char* families = R"("families": [
    {"name": "grey", "rule": "r == g and g == b", "colours": 2, "pixels": 8},
    {"name": "green", "rule": "g > r and g > b", "colours": 1, "pixels": 2},
    {"name": "warm", "rule": "r > g", "colours": 1, "pixels": 1}])";

struct figure_case {
    const char* what;
    std::string figures;
    bool met;
};

// Lets gtest print a case by its description instead of by its bytes.
void PrintTo(const figure_case& c, std::ostream* os) { *os << c.what; }

class FigureKinds : public testing::TestWithParam<figure_case> {};

TEST_P(FigureKinds, MetOrMissed)
{
    // Each case holds bare members, so the braces are added here to make one object.
    auto fails = check(shape(), "{" + GetParam().figures + "}");
    // The messages are joined so that a miss shows every failure under the case's description.
    std::string all;
    for (const auto& f : fails)
        all += f + "\n";
    EXPECT_EQ(fails.empty(), GetParam().met) << GetParam().what << "\n" << all;
}

// Traced against shape(): row 2 holds g at x 1, g at 3 and o at 4, so its runs are [1, 1] and [3,
// 4] and its one gap is x 2, width 1. Rows 0 and 1 hold 3 and 5 pixels, first at x 1 and 0, last
// at 3 and 4. With 5 x 1 cells the rows count 3, 5 and 3, hence x, X, x. A key such as "0-1"
// applies to each of those rows, and row 1's run 0..4 misses [1, 3].
INSTANTIATE_TEST_SUITE_P(Cases, FigureKinds, testing::Values(
    figure_case{"runs", R"("row_runs": {"0": [[1, 3]], "1": [[0, 4]], "2": [[1, 1], [3, 4]]})", true},
    figure_case{"runs, a range of rows", R"("row_runs": {"0-1": [[1, 3]]})", false},
    figure_case{"runs, split run", R"("row_runs": {"2": [[1, 4]]})", false},
    figure_case{"spans of a family", std::string(R"("spans": {"family": "grey", "columns": {"0": [[1, 1]], "4": [[1, 1]]}}, )") + families, true},
    figure_case{"spans of a rule", R"("spans": [{"rule": "g > r", "rows": {"2": [[1, 1], [3, 3]]}}, {"rows": {"0": [[0, 3]]}}])", false},
    figure_case{"row ranges", R"("row_ranges": {"0-1": {"count": [3, 5], "first": [0, 1], "last": [3, 4]}, "2": {"open": {"x": [0, 2], "count": [2, 2]}}})", true},
    figure_case{"row ranges, too few", R"("row_ranges": {"0": {"count": [4, 5]}})", false},
    figure_case{"row ranges, last too far", R"("row_ranges": {"1": {"last": [0, 3]}})", false},
    figure_case{"row ranges, open stretch", R"("row_ranges": {"2": {"open": {"x": [0, 4], "count": [0, 1]}}})", false},
    figure_case{"every pixel", R"("pixels": {"origin": [0, 0], "legend": {".": null, "a": "0x0421", "b": "0x0c63", "g": "0x0120", "o": "0x00df"}, "rows": [".aab.", "abbba", ".g.go"]})", true},
    figure_case{"every pixel, one wrong", R"("pixels": {"origin": [0, 0], "legend": {".": null, "a": "0x0421", "b": "0x0c63", "g": "0x0120", "o": "0x00df"}, "rows": [".aaa.", "abbba", ".g.go"]})", false},
    figure_case{"every pixel, unknown mark", R"("pixels": {"origin": [0, 0], "legend": {".": null}, "rows": ["z"]})", false},
    figure_case{"colour counts", R"("counts": {"0x0421": 4, "0x0c63": 4, "0x00df": 1})", true},
    figure_case{"colour counts, wrong", R"("counts": {"0x0421": 5})", false},
    figure_case{"colours per row", R"("row_colours": {"0-1": 2, "2": 2})", true},
    figure_case{"colours per row, wrong", R"("row_colours": {"0-2": 2, "1": 3})", false},
    figure_case{"families", families, true},
    figure_case{"families, a colour in none", R"("families": [{"name": "grey", "rule": "r == g and g == b"}, {"name": "green", "rule": "g > r"}])", false},
    figure_case{"families, few-pixel colours", R"("families": [{"name": "all", "rule": "c != 0", "fewer_than": {"pixels": 3, "colours": 2}}])", true},
    figure_case{"families, few-pixel colours wrong", R"("families": [{"name": "all", "rule": "c != 0", "fewer_than": {"pixels": 5, "colours": 2}}])", false},
    figure_case{"families, wrong count", R"("families": [{"name": "grey", "rule": "r == g == b", "pixels": 9}, {"name": "rest", "rule": "c != 0"}])", false},
    figure_case{"colour in a rectangle", std::string(R"("colour_in": [{"family": "green", "y": [2, 2], "pixels": 2}, {"colour": "0x0c63", "x": [2, 4], "min": 2, "max": 3}], )") + families, true},
    figure_case{"colour in a rectangle, too few", R"("colour_in": [{"rule": "r == 1", "x": [0, 1], "pixels": 3}])", false},
    figure_case{"colour on the edge", R"("colour_in": [{"colour": "0x0c63", "edge": true, "pixels": 2}])", true},
    figure_case{"colour in areas", R"("colour_in": [{"colour": "0x0421", "areas": [[0, 0, 0, 2], [2, 4, 0, 0]], "pixels": 2}])", true},
    figure_case{"colour in, unknown family", R"("colour_in": [{"family": "blue", "pixels": 0}])", false},
    figure_case{"sketch by kinds", R"("sketch": {"origin": [0, 0], "cell": [2, 2], "marks": {"s": "r == g and g == b", "v": "g > r"}, "rows": ["ss?", "vv?"]})", true},
    figure_case{"sketch by kinds, wrong kind", R"("sketch": {"origin": [0, 0], "cell": [2, 2], "marks": {"s": "r == g and g == b", "v": "g > r"}, "rows": ["sv."]})", false},
    figure_case{"sketch from left of the frame", R"("sketch": {"origin": [-2, 0], "cell": [2, 2], "marks": {"s": "r == g and g == b", "v": "g > r"}, "rows": [".ss", ".vv"]})", true},
    figure_case{"sketch from left of the frame, a mark off it", R"("sketch": {"origin": [-2, 0], "cell": [2, 2], "marks": {"s": "r == g and g == b", "v": "g > r"}, "rows": ["sss"]})", false},
    figure_case{"sketch by counts", R"("sketch": {"origin": [0, 0], "cell": [5, 1], "counts": {"X": [4, 5], "x": [1, 3]}, "rows": ["x", "X", "x"]})", true},
    figure_case{"sketch by counts, wrong", R"("sketch": {"origin": [0, 0], "cell": [5, 1], "counts": {"X": [4, 5], "x": [1, 3]}, "rows": ["x", "X", "X"]})", false},
    figure_case{"parts", R"("components": [11])", true},
    figure_case{"parts, wrong", R"("components": [9, 1, 1])", false},
    figure_case{"no holes", R"("holes": 0)", true},
    figure_case{"bad rule", R"("families": [{"name": "x", "rule": "r >"}])", false},
    figure_case{"bad row key", R"("row_runs": {"one": []})", false},
    figure_case{"row gaps", R"("row_ranges": {"2": {"gaps": {"width": [1, 1], "at": [[2, 2]], "count": [1, 1]}}, "0-1": {"gaps": {"count": [0, 0]}}})", true},
    figure_case{"row gaps, too narrow", R"("row_ranges": {"2": {"gaps": {"width": [2, 4]}}})", false},
    figure_case{"row gaps, outside the stretches", R"("row_ranges": {"2": {"gaps": [{"at": [[0, 1], [3, 4]]}]}})", false},
    figure_case{"row gaps, one too many", R"("row_ranges": {"2": {"gaps": {"count": [0, 0]}}})", false},
    figure_case{"colour runs of a stretch", R"("row_ranges": {"1": {"runs": {"x": [0, 4], "count": [3, 3]}}, "0": {"runs": {"x": [0, 4], "count": [2, 2]}}})", true},
    figure_case{"colour runs of a stretch, too few", R"("row_ranges": {"1": {"runs": {"x": [1, 3], "count": [2, 3]}}})", false},
    figure_case{"row gaps, only those within x", R"("row_ranges": {"2": {"gaps": [{"x": [3, 4], "count": [0, 0]}, {"x": [1, 3], "count": [1, 1]}]}})", true}
));

// The ring has one enclosed transparent position, so holes 1 with one part of 8 gives no failures,
// while holes 0 gives exactly one.
TEST(FigureKinds, HolesCountEnclosedTransparentPositions)
{
    picture_entry e;
    e.name = "draw_ring";
    e.figures = json::parse(R"({"holes": 1, "components": [8]})");
    EXPECT_TRUE(check_figures(e, lookup("draw_ring"), lookup).empty());
    e.figures = json::parse(R"({"holes": 0})");
    EXPECT_EQ(check_figures(e, lookup("draw_ring"), lookup).size(), 1u);
}

TEST(FigureKinds, RowsLeftOfTheFrame)
{
    // min_x -1 puts row 0's pixel in column -1 and row 1's two pixels in columns 0 and 1. In the
    // spans, the key "-1" names that column, not a range.
    picture_pixels px = pixels_from({"a..", ".aa"}, -1);
    EXPECT_TRUE(check(px, R"({"row_runs": {"0": [[-1, -1]], "1": [[0, 1]]}, "spans": {"columns": {"-1": [[0, 0]]}}})").empty());
}

// The shared table of rules, which the painting scripts' reader is held to
// as well (tools/art/tests/test_colour_rules.py).
TEST(ColourRule, MeetsTheSharedTable)
{
    std::ifstream in(ELFSHORE_TEST_DIR "/colour_rules.json");
    auto table = nlohmann::json::parse(in);
    // More than 20 cases are required, so an empty or cut-short table cannot pass by checking
    // nothing.
    ASSERT_GT(table["holds"].size(), 20u);
    for (const auto& c : table["holds"]) {
        std::string rule = c[0].get<std::string>();
        // Colours in the table are written in hex, the same way as in the figures' legends.
        int colour = (int)std::stoul(c[1].get<std::string>(), nullptr, 16);
        // The compiled rule applied to the colour, and the one-shot colour_matches, must each give
        // the table's answer.
        EXPECT_EQ(colour_rule(rule)(colour), c[2].get<bool>()) << rule << " " << c[1];
        EXPECT_EQ(colour_matches(rule, colour), c[2].get<bool>()) << rule << " " << c[1];
    }
    for (const auto& bad : table["bad"]) {
        std::string rule = bad.get<std::string>();
        // A bad rule must be refused when it is constructed, with an asset_error whose message
        // quotes the rule. If construction does not throw, the test records a failure.
        try {
            colour_rule r(rule);
            ADD_FAILURE() << "accepted \"" << rule << "\"";
        } catch (const asset_error& err) {
            EXPECT_NE(std::string(err.what()).find("\"" + rule + "\""), std::string::npos) << err.what();
        }
    }
}

} // namespace
