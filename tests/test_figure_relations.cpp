// The figures that relate one picture to another (or to itself), a table of
// cases for each kind: overlap, copy, shared_colours, alike and
// unique_blocks, each shown met and missed on small pictures.
#include "figure_relations.h"
#include "figures.h"

#include "figure_grid.h"
#include <deque>
#include <gtest/gtest.h>
#include <map>

using nlohmann::json;

namespace {

// A picture from rows of characters through a colour table; '.' and any
// character the table lacks are transparent.
picture_pixels from_rows(std::initializer_list<const char*> rows, const std::map<char, int>& colours)
{
    // The width comes from the first row, and every row is read for that many characters. Cells
    // are appended row by row, so (x, y) lands at index y * (max_x + 1) + x, which the cell fills
    // of draw_filled below rely on.
    picture_pixels p;
    p.max_y = (int)rows.size() - 1;
    p.max_x = (int)std::string(*rows.begin()).size() - 1;
    for (const char* r : rows)
        for (int x = 0; x <= p.max_x; ++x) {
            auto it = colours.find(r[x]);
            p.value.push_back(it == colours.end() ? -1 : it->second);
        }
    return p;
}

// Digits d are the colour 0x0100 + d.
picture_pixels digits(std::initializer_list<const char*> rows)
{
    // For example, '3' becomes 0x0103; any other character, '.' included, comes out transparent
    // through from_rows.
    std::map<char, int> table;
    for (char d = '0'; d <= '9'; ++d)
        table[d] = 0x0100 + (d - '0');
    return from_rows(rows, table);
}

// 'a' grey 1, 'b' grey 3, 'g' a green, 'o' an orange.
picture_pixels shapes(std::initializer_list<const char*> rows)
{
    return from_rows(rows, {{'a', 0x0421}, {'b', 0x0c63}, {'g', 0x0120}, {'o', 0x00df}});
}

// Near-black, greys, browns and a tan.
picture_pixels posts(std::initializer_list<const char*> rows)
{
    return from_rows(rows, {{'k', 0x0421}, {'g', 0x18c6}, {'G', 0x2d6b}, {'b', 0x110c}, {'t', 0x31d1}});
}

// 5 x 3, and the same moved one column right.
const picture_pixels mirror_shape = shapes({".aab.", "abbba", ".g.go"});

// 4 x 2: row 0 is 0x0421 0x0842 | 0x0421 0x0843 (the right half repeats the
// left moved two columns, one channel one step off); row 1 is 0x2108 -1 |
// 0x2108 0x7fff.
const picture_pixels halves = grid(4, 2, {0x0421, 0x0842, 0x0421, 0x0843, 0x2108, -1, 0x2108, 0x7fff});

// 4 x 3: row 0 two greys and a gap, row 1 browns, row 2 a repeat of row 1
// but for its last cell.
const picture_pixels browns = grid(4, 3, {0x0421, 0x0842, -1, 0x0421,
                                          0x110c, 0x0ced, 0x110c, 0x21d4,
                                          0x110c, 0x0ced, 0x110c, 0x0421});

// 4 x 3: row 0 greys, row 1 greens around a gap, row 2 mixed.
const picture_pixels greens = grid(4, 3, {0x0421, 0x0842, 0x0842, 0x0421,
                                          0x00a0, -1,     0x00a0, 0x0040,
                                          0x2108, 0x00a0, 0x2108, 0x7fff});

// A 2 x 4 picture that is the 4 x 2 "draw_wide" turned a quarter clockwise.
const picture_pixels tall_posts = posts({"tk", "bb", ".g", "GG"});

// 3 x 4: rows 2 and 3 repeat rows 1 and 0 turned over, one column to the
// left, but for (0, 3), and (2, 3) has nothing to repeat; a gap at (2, 2).
const picture_pixels turned_rows = grid(3, 4, {0x0421, 0x0842, 0x1084,
                                               0x2108, 0x0421, 0x0421,
                                               0x0421, 0x0421, -1,
                                               0x7fff, 0x1084, 0x0001});

// 2 x 2, against "draw_large" drawn larger: (x, y) here meets (x * 5 / 2,
// y * 5 / 2) there, rounded down. Here 0x0421 meets its own colour, 0x0842
// a colour one step off (0x0863) and 0x1084 white.
const picture_pixels small = grid(2, 2, {0x0421, 0x0842, 0x1084, -1});

// A 3 x 3 picture; "draw_quarter" is its quarter turn clockwise with
// colour 3 changed.
const picture_pixels nine = grid(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, -1});

// A 2 x 2 block of three colours; "draw_block_turned" holds it turned a
// quarter and recoloured one for one, "draw_block_unlike" does not.
const picture_pixels block = grid(3, 2, {1, 2, 9, 3, 1, 9});
// Only two colours, set on the diagonals. draw_two_colours repeats the pattern in 7 and 8, so its
// one block recurs recoloured but falls below a min_colours of 3.
const picture_pixels two_colours = grid(2, 2, {1, 2, 2, 1});

// Keeps a picture made for one case.
const picture_pixels* keep(picture_pixels p)
{
    // A deque, because push_back keeps references to earlier elements valid, so every pointer
    // already handed to a case stays good, where a vector could move them. It is static, so
    // pictures built while the case tables are set up last as long as the tables.
    static std::deque<picture_pixels> kept;
    kept.push_back(std::move(p));
    return &kept.back();
}

// This is the lookup every case gets. The table is built once, on the first call, and a name not
// in it throws asset_error instead of returning a picture.
const picture_pixels& other(const std::string& name)
{
    static const std::map<std::string, picture_pixels> all = [] {
        std::map<std::string, picture_pixels> m;
        // Against "19.. / .3.7 / ..45" of the first overlap case, five positions are stored in
        // both: (0,0), (1,0), (1,1), (2,2) and (3,2). Four of them hold equal digits; only 9
        // against 2 differs. Of the colours, 1, 3, 4 and 5 appear in both, giving the four shared
        // colours.
        m["draw_source"] = digits({"12..", ".33.", "..45"});
        m["draw_moved"] = shapes({"..aab", ".abbb", "..g.g"});
        m["draw_ring"] = shapes({"aaa", "a.a", "aaa"});
        m["draw_wide"] = posts({"kbgG", "tb.G"});
        // With (x, y) meeting (x * 5 / 2, y * 5 / 2): (0, 0) meets 0x0421, (1, 0) meets (2, 0)
        // holding 0x0863, and (0, 1) meets (0, 2) holding 0x7fff, while (1, 1) is transparent
        // here. So three cells are stored on both sides and one of them has the same colour.
        m["draw_large"] = grid(3, 3, {0x0421, -1, 0x0863, -1, -1, -1, 0x7fff, -1, -1});
        picture_pixels filled = greens;
        // Index 5 is (1, 1) of the 4-wide grid, the gap, and index 11 is (3, 2). These are the two
        // cells that the copy case "the same outside two rectangles" leaves out.
        filled.value[5] = 0x0421;   // fills the gap
        filled.value[11] = 0x0001;
        m["draw_filled"] = filled;
        // browns holds 0x0421 at (0, 0), (3, 0) and (3, 2), and 0x21d4 at (3, 1).
        m["draw_pair"] = grid(2, 1, {0x0421, 0x21d4});
        // rows 1 and 2 of "browns" turned a quarter and moved
        m["draw_turned"] = grid(3, 5, {-1, 0x110c, 0x110c,
                                       -1, 0x0ced, 0x0ced,
                                       -1, 0x110c, 0x110c,
                                       -1, 0x0421, 0x21d4,
                                       -1, -1, -1});
        // This is row 1 of browns read right to left, so a mirror lines up all four of its cells
        // with that row: the best of 4 that the alike cases bound.
        m["draw_mirrored"] = grid(4, 1, {0x21d4, 0x110c, 0x0ced, 0x110c});
        // This is nine turned clockwise: its first column read upwards, 7 4 1, becomes the top
        // row, and so on. The 3 that would end the last row is replaced by 0x7c00, so the two
        // pictures share seven colours, 1, 2 and 4 to 8.
        m["draw_quarter"] = grid(3, 3, {7, 4, 1, 8, 5, 2, -1, 6, 0x7c00});
        // Turning 1 2 / 3 1 clockwise gives 3 1 / 1 2, and recolouring 3 to 6, 1 to 4 and 2 to 5
        // gives these cells. draw_block_unlike holds four different colours, so no one-for-one
        // recolouring of three colours can match it.
        m["draw_block_turned"] = grid(2, 2, {6, 4, 4, 5});
        m["draw_block_unlike"] = grid(2, 2, {4, 5, 6, 7});
        m["draw_two_colours"] = grid(2, 2, {7, 8, 8, 7});
        return m;
    }();
    auto it = all.find(name);
    if (it == all.end())
        throw asset_error("no picture named " + name);
    return it->second;
}

// One case: the picture checked ("draw_here"), its figures, and how many
// failures they give (-1: at least one).
struct relation_case {
    const char* what;
    // Points at a picture defined in this file or one held by keep, so the case tables can be
    // built without copying pictures.
    const picture_pixels* here;
    const char* figures;
    int fails;
};

// Makes gtest print only the description when it shows a failing parameter.
void PrintTo(const relation_case& c, std::ostream* os) { *os << c.what; }

// Checks the case's figures against its picture under the name draw_here, with the size taken from
// max_x and max_y. A count of -1 only asks for some failure; any other count must match exactly,
// and the failure lines are printed when it does not.
void expect(const relation_case& c)
{
    picture_entry e;
    e.name = "draw_here";
    e.width = c.here->max_x + 1;
    e.height = c.here->max_y + 1;
    e.figures = json::parse(c.figures);
    auto fails = check_figures(e, *c.here, other);
    if (c.fails < 0)
        EXPECT_FALSE(fails.empty()) << c.what;
    else
        EXPECT_EQ(fails.size(), (size_t)c.fails) << c.what << ": " << testing::PrintToString(fails);
}

// gtest allows only letters, digits and underscores in parameter names, so each other character
// becomes '_'. Descriptions within one suite must still differ after this, as gtest rejects
// duplicate names. The cast to unsigned char keeps isalnum defined for characters with the high
// bit set.
std::string case_name(const testing::TestParamInfo<relation_case>& info)
{
    std::string s;
    for (const char* p = info.param.what; *p; ++p)
        s += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return s;
}

class Overlap : public testing::TestWithParam<relation_case> {};
// As a worked example, the mirror cases pair x with axis - x. For mirror_shape about axis 4, row 0
// has 3 cells stored on both sides, 1 of them alike. Row 1 has all 5 alike. Row 2 has only the two
// g cells, since the o at x 4 meets a gap. That makes both 10 and same 8.
TEST_P(Overlap, Counts) { expect(GetParam()); }

// The case "a wrong count of each kind fails once each" expects two failures, so each wrong count
// is reported as its own failure line.
INSTANTIATE_TEST_SUITE_P(
    Figures, Overlap,
    testing::Values(
        relation_case{"shared positions and equal colours", keep(digits({"19..", ".3.7", "..45"})),
                      R"({"overlap": {"of": "draw_source", "both": 5, "same": 4}})", 0},
        relation_case{"a wrong count of each kind fails once each", keep(digits({"19..", ".3.7", "..45"})),
                      R"({"overlap": {"of": "draw_source", "both": 6, "same": 3}})", 2},
        relation_case{"moved by one column, within one row", keep(digits({".12.", "..33", "...4"})),
                      R"({"overlap": {"of": "draw_source", "op": "shift", "by": [1, 0], "y": [0, 1], "both": 4, "same": 4}})", 0},
        relation_case{"mirror pairs", &mirror_shape, R"({"overlap": {"op": "mirror", "axis": 4, "both": 10, "same": 8}})", 0},
        relation_case{"mirror pairs, wrong", &mirror_shape, R"({"overlap": {"op": "mirror", "axis": 5, "both": 7}})", 1},
        relation_case{"shifted, with what only one side stores", &mirror_shape,
                      R"({"overlap": {"of": "draw_moved", "op": "shift", "by": [-1, 0], "x": [-1, 4], "both": 9, "same": 9, "only_here": 2, "only_there": 0}})", 0},
        relation_case{"mirrored and as it is, wrong", &mirror_shape,
                      R"({"overlap": [{"of": "draw_moved", "op": "mirror", "both": 7}, {"of": "draw_moved", "op": "same", "both": 7, "same": 1}]})", -1},
        relation_case{"within rows", &mirror_shape,
                      R"({"overlap": {"of": "draw_moved", "op": "mirror", "y": [2, 2], "both": 0, "only_here": 3, "only_there": 2}})", 0},
        relation_case{"within rows, wrong", &mirror_shape,
                      R"({"overlap": {"of": "draw_moved", "op": "mirror", "x": [0, 3], "y": [2, 2], "only_here": 3}})", -1},
        // the right half (x 2..3) against two columns left: 4 stored, same 2, near 3
        relation_case{"share of the same, met", &halves, R"({"overlap": {"op": "shift", "by": [2, 0], "x": [2, 3], "y": [0, 1], "same": {"more_than": [1, 3]}}})", 0},
        relation_case{"share of the same, missed", &halves, R"({"overlap": {"op": "shift", "by": [2, 0], "x": [2, 3], "y": [0, 1], "same": {"more_than": [1, 2]}}})", 1},
        relation_case{"share of the near, met", &halves, R"({"overlap": {"op": "shift", "by": [2, 0], "x": [2, 3], "y": [0, 1], "near": {"more_than": [2, 3]}}})", 0},
        relation_case{"share of the near, missed", &halves, R"({"overlap": {"op": "shift", "by": [2, 0], "x": [2, 3], "y": [0, 1], "near": {"more_than": [3, 4]}}})", 1},
        relation_case{"share of the near in one column", &halves, R"({"overlap": {"op": "shift", "by": [2, 0], "x": [2, 2], "y": [0, 1], "near": {"more_than": [4, 5]}}})", 0},
        // mirrored about x = 3 (x <-> 3 - x): 7 stored, none the same, two near
        relation_case{"mirrored, fewer than a share the same", &halves, R"({"overlap": {"op": "mirror", "axis": 3, "same": {"fewer_than": [1, 7]}}})", 0},
        relation_case{"mirrored, fewer than a share near", &halves, R"({"overlap": {"op": "mirror", "axis": 3, "near": {"fewer_than": [3, 7]}}})", 0},
        relation_case{"mirrored, too many near", &halves, R"({"overlap": {"op": "mirror", "axis": 3, "near": {"fewer_than": [2, 7]}}})", 1},
        // about x = 2: five of the seven the same
        relation_case{"about another axis, both shares", &halves,
                      R"({"overlap": [{"op": "mirror", "axis": 2, "same": {"fewer_than": [3, 7]}}, {"op": "mirror", "axis": 2, "same": {"more_than": [2, 7]}}]})", 1},
        // about x = 3 six of the seven have a stored partner, all but (2, 1)
        relation_case{"a repeating shape, met", &halves, R"({"overlap": {"op": "mirror", "axis": 3, "both": {"more_than": [5, 7]}}})", 0},
        relation_case{"a repeating shape, missed", &halves, R"({"overlap": {"op": "mirror", "axis": 3, "both": {"more_than": [6, 7]}}})", 1},
        relation_case{"an unknown op", &halves, R"({"overlap": {"op": "turn", "by": [1, 0]}})", 1},
        relation_case{"a shift without its amount", &halves, R"({"overlap": {"op": "shift"}})", 1},
        relation_case{"a share without a denominator", &halves, R"({"overlap": {"op": "mirror", "axis": 1, "same": {"more_than": [1, 0]}}})", 1},
        relation_case{"turned a quarter",
                      &tall_posts, R"({"overlap": {"of": "draw_wide", "op": "turn_cw", "both": 7, "same": 7, "only_here": 0, "only_there": 0, "near": 7, "block_complete": 1, "block_within_one": 0, "their_colours": 5}})", 0},
        relation_case{"turned the other way round", &tall_posts, R"({"overlap": {"of": "draw_wide", "op": "turn_ccw", "same": 6}})", -1},
        relation_case{"turned by an unknown op", &tall_posts, R"({"overlap": {"of": "draw_wide", "op": "flip"}})", -1},
        // turned over about row 1.5 and one column left, (x, y) meets (x + 1, 3 - y)
        relation_case{"turned rows met", &turned_rows, R"({"overlap": {"map": [[1, 0, 1], [0, -1, 3]], "y": [2, 3], "stored": 5, "same": 3}})", 0},
        relation_case{"a rule narrows the cells", &turned_rows,
                      R"({"overlap": {"map": [[1, 0, 1], [0, -1, 3]], "y": [2, 3], "where": "c != 0x0421", "stored": 3, "same": 1}})", 0},
        relation_case{"one match too many", &turned_rows, R"({"overlap": [{"map": [[1, 0, 1], [0, -1, 3]], "y": [2, 3], "same": 4}]})", -1},
        relation_case{"a map off the frame matches nothing", &turned_rows, R"({"overlap": {"map": [[1, 0, 5], [0, 1, 0]], "stored": 11, "same": 0}})", 0},
        relation_case{"at another scale", &small,
                      R"({"overlap": {"of": "draw_large", "map": [[5, 0, 0], [0, 5, 0]], "divide": [2, 2], "stored": 3, "both": 3, "same": 1, "near": 2}})", 0},
        relation_case{"at another scale, near within more steps", &small,
                      R"({"overlap": {"of": "draw_large", "map": [[5, 0, 0], [0, 5, 0]], "divide": [2, 2], "within": 31, "near": 3}})", 0},
        relation_case{"at another scale, a rule there", &small,
                      R"({"overlap": {"of": "draw_large", "map": [[5, 0, 0], [0, 5, 0]], "divide": [2, 2], "there": "c != 0x7fff", "both": 2}})", 0},
        relation_case{"at another scale, undivided: off the frame", &small,
                      R"({"overlap": {"of": "draw_large", "map": [[5, 0, 0], [0, 5, 0]], "both": 3}})", -1},
        relation_case{"at another scale against itself", &small, R"({"overlap": {"map": [[5, 0, 0], [0, 5, 0]], "divide": [2, 2], "both": 3}})", -1},
        relation_case{"at another scale, too few near", &small,
                      R"({"overlap": {"of": "draw_large", "map": [[5, 0, 0], [0, 5, 0]], "divide": [2, 2], "near": 1}})", -1},
        relation_case{"a map dividing by zero", &small, R"({"overlap": {"map": [[1, 0, 0], [0, 1, 0]], "divide": [0, 1]}})", 1}),
    case_name);

class Copy : public testing::TestWithParam<relation_case> {};
// Each case compares this picture with another cell by cell. "except" lists single cells or
// rectangles where a difference is allowed, so "92.." fails once, because (0, 0) lies outside x
// 2..3 of row 2, and passes once [0, 0] is listed.
TEST_P(Copy, Differences) { expect(GetParam()); }

// In "82.." the source's 0x0101 at (0, 0) has become 8, not 7, so the mapped colour fails once.
// "78.. / .99. / ..99" keeps 1 as 7 and may change every unmapped colour. An empty recolour still
// compares positions: ".999" stores (1, 2), a gap in draw_source, which gives the one failure.
INSTANTIATE_TEST_SUITE_P(
    Figures, Copy,
    testing::Values(
        relation_case{"a change inside the left-out rectangle passes", keep(digits({"12..", ".33.", "..99"})),
                      R"({"copy": {"of": "draw_source", "op": "same", "except": [{"x": [2, 3], "y": [2, 2]}]}})", 0},
        relation_case{"a change outside the rectangle fails", keep(digits({"92..", ".33.", "..45"})),
                      R"({"copy": {"of": "draw_source", "op": "same", "except": [{"x": [2, 3], "y": [2, 2]}]}})", 1},
        relation_case{"cells and rectangles mix", keep(digits({"92..", ".33.", "..99"})),
                      R"({"copy": {"of": "draw_source", "op": "same", "except": [[0, 0], {"x": [2, 3], "y": [2, 2]}]}})", 0},
        relation_case{"a mapped colour must follow its map", keep(digits({"72..", ".33.", "..45"})),
                      R"({"copy": {"of": "draw_source", "op": "same", "recolour": {"0x0101": "0x0107"}}})", 0},
        relation_case{"a mapped colour that went elsewhere fails", keep(digits({"82..", ".33.", "..45"})),
                      R"({"copy": {"of": "draw_source", "op": "same", "recolour": {"0x0101": "0x0107"}}})", 1},
        relation_case{"unmapped colours of a recolour are free", keep(digits({"78..", ".99.", "..99"})),
                      R"({"copy": {"of": "draw_source", "op": "same", "recolour": {"0x0101": "0x0107"}}})", 0},
        relation_case{"a recolour still compares the positions", keep(digits({"78..", ".99.", ".999"})),
                      R"({"copy": {"of": "draw_source", "recolour": {}}})", 1},
        relation_case{"an area", &mirror_shape, R"({"copy": [{"of": "draw_moved", "x": [0, 3], "y": [0, 2], "map": [[1, 0, 1], [0, 1, 0]]}]})", 0},
        relation_case{"an area of itself, turned", &mirror_shape, R"({"copy": [{"of": "draw_here", "x": [0, 2], "y": [0, 0], "map": [[0, 1, 0], [1, 0, 0]]}]})", -1},
        relation_case{"an area, except", &mirror_shape, R"({"copy": [{"of": "draw_here", "x": [0, 0], "y": [1, 1], "map": [[1, 0, 4], [0, 1, 0]], "except": []}]})", 0},
        relation_case{"an area, where both are grey", &mirror_shape,
                      R"({"copy": [{"of": "draw_moved", "x": [0, 4], "y": [0, 2], "map": [[1, 0, 0], [0, 1, 0]], "rule": "r == g and g == b"}]})", -1},
        relation_case{"an area, where both are green", &mirror_shape,
                      R"({"copy": [{"of": "draw_moved", "x": [0, 4], "y": [0, 2], "map": [[1, 0, 0], [0, 1, 0]], "rule": "g > r"}]})", 0},
        relation_case{"the same outside two rectangles", &greens,
                      R"({"copy": {"of": "draw_filled", "op": "same", "except": [{"x": [1, 1], "y": [1, 1]}, {"x": [3, 3], "y": [2, 2]}]}})", 0},
        relation_case{"the same outside one rectangle", &greens,
                      R"({"copy": {"of": "draw_filled", "op": "same", "except": [{"x": [1, 1], "y": [1, 1]}]}})", 1},
        relation_case{"beyond this frame, the other's pixels differ", &greens,
                      R"({"copy": {"of": "draw_moved", "op": "same", "x": [4, 4], "y": [0, 2]}})", 1}),
    case_name);

class SharedColours : public testing::TestWithParam<relation_case> {};
// Within browns, row 0 holds 0x0421 and 0x0842, while rows 1 and 2 hold 0x110c, 0x0ced, 0x21d4 and
// 0x0421, so one colour is shared. Row 1 alone lacks 0x0421, so none is shared. Rows 1 and 2 share
// 0x110c and 0x0ced, two colours, which is over a max of 1.
TEST_P(SharedColours, Counts) { expect(GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    Figures, SharedColours,
    testing::Values(
        relation_case{"colours both use", keep(digits({"19..", ".3.7", "..45"})),
                      R"({"shared_colours": {"with": "draw_source", "colours": 4}})", 0},
        relation_case{"colours both use, wrong", keep(digits({"19..", ".3.7", "..45"})),
                      R"({"shared_colours": {"with": "draw_source", "colours": 5}})", 1},
        relation_case{"the shared colours listed", &mirror_shape,
                      R"({"shared_colours": {"with": "draw_moved", "list": ["0x0421", "0x0c63", "0x0120"], "colours": 3}})", 0},
        relation_case{"the shared colours listed, wrong", &mirror_shape, R"({"shared_colours": {"with": "draw_ring", "list": ["0x0c63"]}})", -1},
        relation_case{"two regions of one picture", &browns,
                      R"({"shared_colours": {"with": "draw_here", "in": {"y": [0, 0]}, "there_in": {"y": [1, 2]}, "colours": 1}})", 0},
        relation_case{"two regions of one picture, wrong", &browns,
                      R"({"shared_colours": {"with": "draw_here", "in": {"y": [0, 0]}, "there_in": {"y": [1, 1]}, "colours": 1}})", -1},
        relation_case{"two columns of one picture", &browns,
                      R"({"shared_colours": [{"with": "draw_here", "in": {"x": [0, 0]}, "there_in": {"x": [2, 2]}, "colours": 1}]})", 0},
        relation_case{"two regions, at most", &browns,
                      R"({"shared_colours": {"with": "draw_here", "in": {"y": [0, 0]}, "there_in": {"y": [1, 2]}, "max": 1}})", 0},
        relation_case{"two regions, more than at most", &browns,
                      R"({"shared_colours": {"with": "draw_here", "in": {"y": [1, 1]}, "there_in": {"y": [2, 2]}, "max": 1}})", -1},
        // shared with draw_pair: 0421 (3 cells here) and 21d4 (1 cell)
        relation_case{"with any, and their cells", &browns, R"({"shared_colours": {"with": ["draw_pair"], "colours": 2, "cells": 4}})", 0},
        relation_case{"with any, too many cells", &browns, R"({"shared_colours": {"with": ["draw_pair"], "colours": 2, "cells": 5}})", -1},
        relation_case{"with each, within bounds", &browns, R"({"shared_colours": {"with": ["draw_pair"], "each": true, "min": 2, "max": 2}})", 0},
        relation_case{"with each, too few", &browns, R"({"shared_colours": {"with": ["draw_pair"], "each": true, "min": 3}})", -1},
        relation_case{"with each, too many", &browns, R"({"shared_colours": {"with": ["draw_pair"], "each": true, "max": 1}})", -1},
        // only the greys of this picture: 0421 (3 cells) and 0842
        relation_case{"with any, greys only", &browns,
                      R"({"shared_colours": {"with": ["draw_pair"], "where": "r=g & g=b", "colours": 1, "cells": 3}})", 0},
        relation_case{"this picture's colours the other stores", &nine,
                      R"({"shared_colours": [{"with": "draw_quarter", "colours": 7, "cells": 7}]})", 0},
        relation_case{"those keeping a rule", &nine,
                      R"({"shared_colours": [{"with": "draw_quarter", "where": "r<=4", "colours": 3, "cells": 3}]})", 0},
        relation_case{"one colour too many", &nine, R"({"shared_colours": [{"with": "draw_quarter", "colours": 8}]})", 1}),
    case_name);

class Alike : public testing::TestWithParam<relation_case> {};
// Each case gives an upper bound on the best count of equal cells. The best of 8 for draw_turned
// passes max_equal 8 and fails max_equal 7.
TEST_P(Alike, Bounds) { expect(GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    Figures, Alike,
    testing::Values(
        // all 8 cells of draw_turned meet the colours here at the best shift
        relation_case{"turned and moved, at the bound", &browns, R"({"alike": {"with": ["draw_turned"], "max_equal": 8}})", 0},
        relation_case{"turned and moved, over the bound", &browns, R"({"alike": {"with": ["draw_turned"], "max_equal": 7}})", -1},
        // within the top row only the two 0421 cells can meet
        relation_case{"within a row", &browns, R"({"alike": {"with": ["draw_turned"], "max_equal": 1, "in": {"y": [0, 0]}}})", 0},
        relation_case{"mirrored, over the bound", &browns, R"({"alike": {"with": ["draw_mirrored"], "max_equal": 3}})", -1},
        relation_case{"mirrored, at the bound", &browns, R"({"alike": {"with": ["draw_mirrored"], "max_equal": 4}})", 0},
        // without turns the quarter-turned copy no longer lines up: at most
        // the two 110c cells of one of its columns meet a row here
        relation_case{"without turns", &browns, R"({"alike": {"with": ["draw_turned"], "max_equal": 3, "turns": false}})", 0},
        relation_case{"without turns, mirrored still", &browns, R"({"alike": {"with": ["draw_mirrored"], "max_equal": 3, "turns": false}})", -1},
        // draw_quarter turned back matches in 7 stored cells ((2, 0) differs)
        relation_case{"without shifts, at the bound", &nine, R"({"alike": {"with": ["draw_quarter"], "max_equal": 7, "shifts": false}})", 0},
        relation_case{"without shifts, over the bound", &nine, R"({"alike": {"with": ["draw_quarter"], "max_equal": 6, "shifts": false}})", 1},
        relation_case{"without shifts, turned back only by a turn", &nine,
                      R"({"alike": {"with": ["draw_quarter"], "max_equal": 2, "shifts": false, "turns": false}})", 0},
        relation_case{"without shifts, frames of two sizes", &browns, R"({"alike": {"with": ["draw_quarter"], "max_equal": 9, "shifts": false}})", 1}),
    case_name);

class UniqueBlocks : public testing::TestWithParam<relation_case> {};
// greens and draw_filled differ only at (1, 1) and (3, 2), so the block at x 2..3, y 0..1 is the
// same in both, and with every block counted colour for colour one failure is expected. The grey
// rule leaves none. two_colours fails once only when min_colours does not set it aside.
TEST_P(UniqueBlocks, Recurrence) { expect(GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    Figures, UniqueBlocks,
    testing::Values(
        relation_case{"a block recurs colour for colour", &greens,
                      R"({"unique_blocks": {"with": ["draw_filled"], "size": 2, "where": "sum>=0", "turns": false, "recolour": false}})", 1},
        relation_case{"no grey block recurs", &greens,
                      R"({"unique_blocks": {"with": ["draw_filled"], "size": 2, "where": "r=g & g=b", "turns": false, "recolour": false}})", 0},
        relation_case{"turned and recoloured", &block, R"({"unique_blocks": {"with": ["draw_block_turned"], "size": 2, "min_colours": 3}})", -1},
        relation_case{"turned and recoloured, but not looked for", &block,
                      R"({"unique_blocks": {"with": ["draw_block_turned"], "size": 2, "min_colours": 3, "turns": false}})", 0},
        relation_case{"recoloured, but colour for colour", &block,
                      R"({"unique_blocks": {"with": "draw_block_turned", "size": 2, "recolour": false}})", 0},
        relation_case{"nowhere else", &block, R"({"unique_blocks": {"with": ["draw_block_unlike"], "size": 2, "min_colours": 3}})", 0},
        relation_case{"two colours only: not counted", &two_colours,
                      R"({"unique_blocks": {"with": ["draw_two_colours"], "size": 2, "min_colours": 3}})", 0},
        relation_case{"two colours counted", &two_colours, R"({"unique_blocks": {"with": ["draw_two_colours"], "size": 2}})", 1}),
    case_name);

// Keys this check does not own, whether near misses of its own such as "overlaps" or keys of other
// kinds such as "stored", come back false and add nothing to fails.
TEST(Relations, OtherKeysAreLeftToTheCaller)
{
    picture_entry e;
    e.name = "draw_here";
    std::vector<std::string> fails;
    for (const char* key : {"overlaps", "self_match", "compare", "stored"})
        EXPECT_FALSE(check_relation_figure(key, json::object(), e, mirror_shape, other, fails)) << key;
    EXPECT_TRUE(fails.empty());
}

} // namespace
