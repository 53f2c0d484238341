// The registry of figure kinds: docs/assets.md lists exactly its keys with
// their descriptions, and a manifest key no kind has fails the check,
// naming the picture and the key, while notes for people pass.
#include "figure_registry.h"
#include "figure_grid.h"
#include "figures.h"

#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <set>
#include <sstream>

namespace {

// Reads all of docs/assets.md from the source directory that the ELFSHORE_SOURCE_DIR macro gives.
// A file that cannot be opened gives an empty string, which the checks below then find lacking its
// markers and table rows.
std::string assets_doc()
{
    std::ifstream in(ELFSHORE_SOURCE_DIR "/docs/assets.md");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(FigureRegistry, EachKindOnceWithAOneLineDescription)
{
    std::set<std::string> keys;
    for (const figure_kind& k : figure_kinds()) {
        // set::insert reports false in .second for a key already present, so a duplicate is
        // reported at its second entry.
        EXPECT_TRUE(keys.insert(k.key).second) << k.key << " is listed twice";
        EXPECT_NE(k.check, nullptr) << k.key;
        std::string d = k.description;
        // Each description must fit on one line, because the docs list below gives each kind as a
        // single "- `key`: description" line.
        EXPECT_FALSE(d.empty() || d.find('\n') != std::string::npos) << k.key;
        // This compares addresses: a lookup by key must return this very registry entry, so with a
        // duplicate key the later entry fails here too.
        EXPECT_EQ(find_figure_kind(k.key), &k) << k.key;
        // A key that also counted as a note would be passed over before its check could run.
        EXPECT_FALSE(is_figure_note(k.key)) << k.key << " would be passed over as a note";
    }
}

// The list between the markers: "- `key`: description", in the registry's order.
TEST(FigureRegistry, DocsListTheSameKindsAndDescriptions)
{
    std::string doc = assets_doc();
    size_t a = doc.find("<!-- figure kinds: begin -->"), b = doc.find("<!-- figure kinds: end -->");
    // These are ASSERTs, so the test stops here when a marker is missing, before the substring
    // below is taken with npos.
    ASSERT_NE(a, std::string::npos);
    ASSERT_NE(b, std::string::npos);
    std::vector<std::string> listed, want;
    // The slice ends just before the end marker, so every line after the begin marker, blank lines
    // included, must equal the registry entry at the same place.
    std::istringstream lines(doc.substr(a, b - a));
    std::string line;
    std::getline(lines, line);   // the begin marker
    while (std::getline(lines, line))
        listed.push_back(line);
    for (const figure_kind& k : figure_kinds())
        want.push_back(std::string("- `") + k.key + "`: " + k.description);
    EXPECT_EQ(listed, want) << "docs/assets.md's list of figure kinds differs from tools/figures/figure_registry.cpp";
}

// Every key the tables of values name (their first column) is a kind, and
// every kind has a row.
TEST(FigureRegistry, DocTablesGiveTheValuesOfEveryKind)
{
    std::string doc = assets_doc();
    std::set<std::string> in_tables, kinds;
    // With multiline, ^ matches at every line start, so row takes the first cell of each table row
    // and key takes every backticked lowercase name in that cell; a cell such as "`stored`,
    // `columns`" adds both keys.
    std::regex row(R"(^\| ([^|]+) \|)", std::regex::multiline), key("`([a-z_]+)`");
    for (auto r = std::sregex_iterator(doc.begin(), doc.end(), row); r != std::sregex_iterator(); ++r) {
        std::string cell = (*r)[1];
        for (auto k = std::sregex_iterator(cell.begin(), cell.end(), key); k != std::sregex_iterator(); ++k)
            in_tables.insert((*k)[1]);
    }
    for (const figure_kind& k : figure_kinds())
        kinds.insert(k.key);
    // The two are compared as sets, so order and repeats in the tables do not matter; only a
    // missing or an extra key fails.
    EXPECT_EQ(in_tables, kinds);
}

struct key_case {
    const char* what;
    const char* figures;
    std::vector<std::string> fails;
};

void PrintTo(const key_case& c, std::ostream* os) { *os << c.what; }

class FigureKeys : public testing::TestWithParam<key_case> {};

TEST_P(FigureKeys, UnknownKeysFailNotesPass)
{
    // One stored pixel and one transparent: "stored": 1 is met, and "stored": 2 fails with "1
    // pixels, want 2".
    const picture_pixels px = grid(2, 1, {0x0421, -1});
    picture_entry e;
    e.name = "draw_post";
    e.width = 2;
    e.height = 1;
    e.figures = nlohmann::json::parse(GetParam().figures);
    // Every name looks up this same picture, since no case here names another.
    EXPECT_EQ(check_figures(e, px, [&](const std::string&) -> const picture_pixels& { return px; }),
              GetParam().fails);
}

// Expected failures follow the manifest's keys in nlohmann::json's sorted order, hence "Stored"
// before "colour". A kind's own failure, such as the one for stored, carries no picture name,
// while unknown-key lines start with "draw_post:". Cases are named by their index.
INSTANTIATE_TEST_SUITE_P(
    Figures, FigureKeys,
    testing::Values(
        key_case{"known keys", R"({"stored": 1, "columns": [0, 0]})", {}},
        key_case{"a misspelt key", R"({"stored": 1, "stroed": 1})", {"draw_post: unknown figure \"stroed\""}},
        key_case{"each unknown key once", R"({"colour": 1, "Stored": 1})",
                 {"draw_post: unknown figure \"Stored\"", "draw_post: unknown figure \"colour\""}},
        key_case{"\"unmet\" among the figures", R"({"stored": 2, "unmet": {}})",
                 {"stored: 1 pixels, want 2", "draw_post: unknown figure \"unmet\""}},
        key_case{"notes are prose", R"({"note": "read by eye", "note_rows": ["a", "b"], "notes": {}})", {}},
        key_case{"a malformed value", R"({"stored": "many"})",
                 {"figure \"stored\" is malformed: [json.exception.type_error.302] type must be number, but is "
                  "string"}},
        key_case{"a colour that does not parse", R"({"includes": ["0xzz"], "palette": ["0x0421", "0x10000"]})",
                 {"figure \"includes\": \"0xzz\" is not a colour",
                  "figure \"palette\": \"0x10000\" is not a colour"}}),
    [](const auto& info) { return std::to_string(info.index); });

} // namespace
