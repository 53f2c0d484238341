// The rule-based figure kinds: colour rules, rule counts, rule grids, means,
// symmetry, strips and sameness outside rectangles, each shown failing on
// a small picture so a checker that passes everything is caught.
#include "figure_rules.h"

#include <gtest/gtest.h>

namespace {

// A 4 x 3 picture: row 0 greys, row 1 greens around a gap, row 2 mixed.
picture_pixels rules_sample()
{
    // The picture is stored row-major, so the cell (x, y) sits at value[y * (max_x + 1) + x]; a
    // value of -1 marks the gap at (1, 1).
    picture_pixels px;
    px.max_x = 3;
    px.max_y = 2;
    px.value = {0x0421, 0x0842, 0x0842, 0x0421,
                0x00a0, -1,     0x00a0, 0x0040,
                0x2108, 0x00a0, 0x2108, 0x7fff};
    return px;
}

// Each call builds its own picture "draw_other" and its own failure list, so no state carries over
// between cases; px defaults to a fresh sample.
std::vector<std::string> check_rules(const char* key, const char* value, const picture_pixels& px = rules_sample())
{
    // draw_other is the sample with two cells changed, so figures that compare against it see
    // exactly those two differences.
    picture_pixels other = rules_sample();
    // Index 5 is (1, 1), which is row 1 times width 4 plus column 1.
    other.value[5] = 0x0421;   // fills the gap
    // Index 11 is (3, 2), the last cell.
    other.value[11] = 0x0001;
    // The lambda captures other by reference, so the reference it returns stays valid only while
    // this call runs; any name except draw_other throws.
    pixels_lookup lookup = [&](const std::string& name) -> const picture_pixels& {
        if (name != "draw_other")
            throw asset_error("no picture named " + name);
        return other;
    };
    std::vector<std::string> fails;
    // When the check throws, EXPECT_TRUE is skipped and the exception text becomes the single
    // counted failure.
    try {   // the figure check reports a malformed figure as one failure
        // EXPECT_TRUE requires check_rule_figure to report that it took the key; the number of
        // failures is counted separately by the caller.
        EXPECT_TRUE(check_rule_figure(key, nlohmann::json::parse(value), px, lookup, fails));
    } catch (const asset_error& e) {
        fails.push_back(e.what());
    }
    return fails;
}

// fails is the exact number of failure strings expected for one key and JSON value.
struct rule_case {
    const char* key;
    const char* value;
    size_t fails;
};

TEST(FigureRules, KindsPassAndFail)
{
    // In the first counts case, 0x0842 appears twice (indices 1 and 2) and 0x00a0 three times (4,
    // 6 and 9), so there are no failures. In the second case, the wrong count for 0x0842 and the
    // absent 0x1234 each add one failure, giving 2.
    const rule_case cases[] = {
        {"counts", R"({"0x0842": 2, "0x00a0": 3})", 0},
        {"counts", R"({"0x0842": 3, "0x1234": 1})", 2},
        {"rule_counts", R"([{"where": "g>r & g>b", "colours": 2, "cells": 4}])", 0},
        {"rule_counts", R"([{"where": "g>r & g>b", "colours": 1, "cells": 3}])", 2},
        {"rule_counts", R"([{"where": "r=g & g=b", "in": {"x": [0, 3], "y": [0, 0]}, "all": true}])", 0},
        {"rule_counts", R"([{"where": "r=g & g=b", "in": {"x": [0, 3], "y": [1, 1]}, "none": true}])", 0},
        {"rule_counts", R"([{"where": "r=g & g=b", "all": true}])", 1},
        {"rule_counts", R"([{"where": "g>r", "in": [{"x": [0, 1], "y": [1, 2]}, {"x": [1, 2], "y": [1, 1]}], "cells": 3}])", 0},
        {"rule_counts", R"([{"where": "g>r", "each": "row", "at_most": 2}])", 1},   // row 1 has three
        {"rule_counts", R"([{"where": "g>r", "each": "column", "at_least": 1}])", 0},
        {"rule_counts", R"([{"where": "g>r", "each": "diagonal"}])", 1},
        {"rule_grid", R"({"where": "g>r", "origin": [0, 1], "rows": ["#.##", ".#.?"]})", 0},
        {"rule_grid", R"({"where": "g>r", "origin": [0, 1], "rows": ["##"]})", 1},   // the gap is no green
        {"means", R"([{"of": "max", "in": {"x": [0, 3], "y": [0, 0]}, "equals": 1.5}])", 0},
        {"means", R"([{"of": "max", "in": {"x": [0, 3], "y": [0, 0]}, "equals": 1.4, "within": 0.05}])", 1},
        {"means", R"([{"of": "g", "where": "g>r", "equals": 4.25}])", 0},
        {"means", R"([{"of": "max", "each": "column", "in": {"x": [0, 3], "y": [0, 0]}, "min": 1, "max": 1}])", 2},
        {"means", R"([{"of": "max", "in": {"x": [1, 2], "y": [0, 0]}, "more_than": {"x": [0, 0], "y": [0, 0]}}])", 0},
        {"means", R"([{"of": "max", "in": {"x": [0, 0], "y": [0, 0]}, "more_than": [{"x": [3, 3], "y": [0, 0]}]}])", 1},
        {"means", R"([{"of": "sum", "in": [{"x": [0, 0], "y": [0, 0]}, {"x": [3, 3], "y": [2, 2]}], "equals": 48}])", 0},
        {"symmetry", R"([{"about": 1, "x": [0, 2], "y": [0, 2]}])", 1},                // row 0: 0x0421 vs 0x0842
        {"symmetry", R"([{"about": 1, "x": [0, 2], "y": [1, 2]}])", 0},
        {"symmetry", R"([{"about": 1, "x": [0, 2], "y": [0, 2], "except": [[0, 0]]}])", 0},
        {"strips", R"([{"at": [0, 1], "colours": ["0x00a0", null, "0x00a0"]}])", 0},
        {"strips", R"([{"at": [1, 0], "dir": "down", "colours": ["0x0842", "0x00a0"]}])", 1},
        {"strips", R"([{"at": [0, 1], "stored_only": true, "colours": ["0x00a0", "0x00a0", "0x0040"]}])", 0},
        {"strips", R"([{"at": [0, 1], "stored_only": true, "colours": ["0x00a0", "0x0040"]}])", 1},
        {"commonest_in", R"([{"in": {"x": [0, 3], "y": [1, 2]}, "order": ["0x00a0"]}])", 0},   // 3 of 7
        {"commonest_in", R"([{"in": {"x": [0, 3], "y": [0, 0]}, "order": ["0x0842"]}])", 1},   // a tie
        {"commonest_in", R"([{"in": {"x": [0, 3], "y": [1, 2]}, "order": ["0x00a0", "0x2108"]}])", 0},
        {"commonest_in", R"([{"in": {"x": [0, 3], "y": [1, 2]}, "order": ["0x00a0"], "next": ["0x0040"]}])", 1},
        {"commonest_in", R"([{"in": {"x": [0, 3], "y": [1, 2]}, "order": ["0x00a0"], "next": ["0x2108"]}])", 0},
        // among the greys 0x0421, 0x0842 and 0x2108 tie; below row 0 0x2108 leads
        {"commonest_in", R"([{"in": {"x": [0, 3], "y": [0, 2]}, "where": "r=g & g=b", "order": ["0x0421"]}])", 1},
        {"commonest_in", R"([{"in": {"x": [0, 3], "y": [1, 2]}, "where": "r=g & g=b", "order": ["0x2108"]}])", 0},
        {"commonest_in", R"([{"in": {"x": [0, 3], "y": [1, 2]}, "where": "r=g & g=b", "order": ["0x00a0"]}])", 1},
        {"row_pairs", R"({"x": [0, 0], "y": [0, 2], "equal": []})", 0},
        {"row_pairs", R"({"x": [1, 2], "y": [0, 0], "equal": []})", 0},
        {"row_pairs", R"({"x": [0, 2], "y": [1, 2], "equal": [[1, 2]]})", 1},   // they differ
        {"row_pairs", R"({"x": [2, 2], "y": [0, 2], "equal": []})", 0},
        {"row_pairs", R"({"x": [3, 3], "y": [0, 1], "equal": []})", 0},
    };
    // On a mismatch, the key and value are printed so the failing case can be found in the table.
    for (const auto& c : cases)
        EXPECT_EQ(check_rules(c.key, c.value).size(), c.fails) << c.key << " " << c.value;
}

// A key that is not one of the rule kinds must return false and leave fails untouched, so that
// another checker can take it.
TEST(FigureRules, OtherKeysAreLeftToTheCaller)
{
    std::vector<std::string> fails;
    // This lookup throws for every name, so any attempt to read a second picture would surface as
    // an exception instead of passing quietly.
    pixels_lookup none = [](const std::string& n) -> const picture_pixels& { throw asset_error(n); };
    // The value 12 converts to a JSON number; it is never read, because the key is rejected first.
    EXPECT_FALSE(check_rule_figure("stored", 12, rules_sample(), none, fails));
    EXPECT_TRUE(fails.empty());
}

} // namespace
