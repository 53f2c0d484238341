// The figure kinds for pictures told part by part: class maps with their
// tie order, part labels and their counts, family ranges, connected areas
// and the contrast between neighbours.
#include "figures.h"

#include <gtest/gtest.h>
#include <cstring>

namespace {

// A picture from rows of characters: '.' transparent, any other character
// a colour from the table.
picture_pixels from_rows(std::initializer_list<const char*> rows)
{
    auto colour = [](char ch) {
        switch (ch) {
        case 'k': return 0x0421;   // near-black
        case 'g': return 0x18c6;   // dark grey
        case 'G': return 0x2d6b;   // light grey
        case 'b': return 0x110c;   // brown
        case 't': return 0x31d1;   // tan
        case 'B': return 0x0cc9;   // dark brown
        }
        return -1;
    };
    picture_pixels p;
    p.max_y = (int)rows.size() - 1;
    p.max_x = (int)std::strlen(*rows.begin()) - 1;
    for (const char* r : rows)
        for (int x = 0; x <= p.max_x; ++x)
            p.value.push_back(colour(r[x]));
    return p;
}

// 4 x 4: a brown post on grey stone, one hole, a dark corner.
const picture_pixels house = from_rows({"kbgG",
                                        "tbgG",
                                        "bb.g",
                                        "BbGG"});

// The same picture one column further left: its first column is x = -1.
picture_pixels shifted_left(picture_pixels p)
{
    p.min_x -= 1;
    p.max_x -= 1;
    return p;
}
const picture_pixels house_left = shifted_left(house);

// A 4 x 2 picture whose quarter turn clockwise is the 2 x 4 partner below.
const picture_pixels wide = from_rows({"kbgG",
                                       "tb.G"});
const picture_pixels tall = from_rows({"tk",
                                       "bb",
                                       ".g",
                                       "GG"});

std::vector<std::string> map_failures(const picture_pixels& px, const std::string& figures)
{
    picture_entry e;
    e.name = "draw_test";
    e.width = px.max_x + 1;
    e.height = px.max_y + 1;
    e.figures = nlohmann::json::parse("{" + figures + "}");
    return check_figures(e, px, [](const std::string& n) -> const picture_pixels& { return n == "draw_wide" ? wide : tall; });
}

const char* marks = R"("marks": [["k", "r <= 2 and g <= 2 and b <= 2"], ["g", "r == g and g == b and r <= 7"],
                                  ["G", "r == g and g == b"], ["b", "b <= 8"], ["t", "b >= 9"]])";

struct map_case {
    const char* what;
    const picture_pixels* px;
    std::string figures;
    bool met;
};

void PrintTo(const map_case& c, std::ostream* os) { *os << c.what; }

class FigureMaps : public testing::TestWithParam<map_case> {};

TEST_P(FigureMaps, MetOrMissed)
{
    auto fails = map_failures(*GetParam().px, GetParam().figures);
    std::string all;
    for (const auto& f : fails)
        all += f + "\n";
    EXPECT_EQ(fails.empty(), GetParam().met) << GetParam().what << "\n" << all;
}

const std::string house_labels = R"("labels": {"legend": {"p": "post", "s": "stone", "c": "corner"},
                                          "rows": ["cpss", "ppss", "pp.s", "ppss"]})";

INSTANTIATE_TEST_SUITE_P(Cases, FigureMaps, testing::Values(
    // top-left cell: k, b, t, b -> b; top-right: g, G, g, G -> tie, g first;
    // bottom-left: b, b, B, b -> b; bottom-right: '.', g, G, G -> G
    map_case{"class map", &house, std::string(R"("block_map": {"origin": [0, 0], "cell": [2, 2], )") + marks +
                                      R"(, "order": "kgGbt.", "rows": ["bg", "bG"]})", true},
    map_case{"class map, a tie broken the other way", &house, std::string(R"("block_map": {"origin": [0, 0], "cell": [2, 2], )") + marks +
                                      R"(, "order": "kGgbt.", "rows": ["bg", "bG"]})", false},
    map_case{"class map, a cell with a transparent position", &wide, std::string(R"("block_map": {"origin": [2, 0], "cell": [1, 2], )") + marks +
                                      R"(, "order": "kgGbt.", "rows": ["gG"]})", true},
    map_case{"labels", &house, house_labels, true},
    map_case{"labels, a letter on the hole", &house, R"("labels": {"legend": {"p": "post", "s": "stone", "c": "corner"},
                                          "rows": ["cpss", "ppss", "ppps", "ppss"]})", false},
    map_case{"labels from column -1", &house_left, R"("labels": {"origin": [-1, 0], "legend": {"p": "post", "s": "stone", "c": "corner"},
                                          "rows": ["cpss", "ppss", "pp.s", "ppss"]}, "label_parts": [{"labels": "c", "x": [-1, -1], "y": [0, 0], "pixels": 1}])", true},
    map_case{"labels from column -1, origin left out", &house_left, house_labels, false},
    map_case{"part counts", &house, house_labels + R"(, "label_parts": [{"labels": "p", "pixels": 7, "colours": 3,
                                      "commonest": [["0x110c", 5]]}, {"labels": "s", "y": [0, 1], "pixels": 4}])", true},
    map_case{"part counts of a colour rule", &house, house_labels + R"(, "label_parts": [{"labels": "ps", "where": "r > b", "pixels": 7}])", true},
    map_case{"part counts, a colour as common as the last listed", &house, house_labels + R"(, "label_parts": [{"labels": "s",
                                      "commonest": [["0x18c6", 3]]}])", false},
    map_case{"part counts, others may tie when asked", &house, house_labels + R"(, "label_parts": [{"labels": "s",
                                      "commonest": [["0x18c6", 3]], "fewer": false}])", true},
    // the post holds tan and dark brown once each after its five browns
    map_case{"part counts, a tie after the last listed", &house, house_labels + R"(, "label_parts": [{"labels": "p",
                                      "commonest": [["0x110c", 5], ["0x31d1", 1]]}])", false},
    map_case{"part counts, a tie allowed", &house, house_labels + R"(, "label_parts": [{"labels": "p",
                                      "commonest": [["0x110c", 5], ["0x31d1", 1]], "ties": true}])", true},
    map_case{"part counts, ties allowed, a commoner colour", &house, house_labels + R"(, "label_parts": [{"labels": "s",
                                      "commonest": [["0x18c6", 3]], "ties": true}])", false},
    map_case{"family ranges and commonest", &house, R"("families": [{"name": "grey", "rule": "r == g and g == b"},
                                      {"name": "wood", "rule": "r > b"}], "family_detail": [{"family": "wood", "r": [9, 17],
                                      "commonest": [["0x110c", 5]]}, {"family": "grey", "g": [1, 11]}])", true},
    map_case{"family ranges, wrong", &house, R"("families": [{"name": "grey", "rule": "r == g and g == b"},
                                      {"name": "wood", "rule": "r > b"}], "family_detail": [{"family": "wood", "b": [4, 12]}])", false},
    map_case{"connected brown", &house, R"("connected": {"at": [1, 0], "rule": "r > b", "pixels": 7, "columns": [0, 1], "rows": [0, 3]})", true},
    map_case{"connected from a grey", &house, R"("connected": {"at": [2, 0], "rule": "r > b", "pixels": 0})", true},
    // pairs of the top row: k-b 21, b-g 10, g-G 15; their mean is 46 / 3
    map_case{"contrast", &house, R"("neighbour_contrast": {"y": [0, 0], "mean": 15.333, "within": 0.01})", true},
    map_case{"contrast, wrong", &house, R"("neighbour_contrast": {"y": [0, 0], "mean": 13.0})", false}
));

}   // namespace
