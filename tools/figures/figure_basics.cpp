// The basic figure kinds: counts, extents, colours, named cells and a
// silhouette grid (figure_basics.h).
#include "figure_basics.h"
#include "figure_common.h"

#include <algorithm>
#include <map>
#include <set>

using nlohmann::json;

namespace {

using namespace figure;

// Each check reads the picture through px and appends one message per miss to fails. None returns
// a result, so a fails list that has not grown after a call means the figure held.
struct basics {
    const picture_pixels& px;
    std::vector<std::string>& fails;

    void fail(const std::string& s) { fails.push_back(s); }

    // Visits every stored position (value >= 0) of the frame in row-major order, top row first,
    // passing x, y and the colour.
    template <class F> void each_stored(F f) const
    {
        for (int y = px.min_y; y <= px.max_y; ++y)
            for (int x = px.min_x; x <= px.max_x; ++x)
                if (px.at(x, y) >= 0)
                    f(x, y, px.at(x, y));
    }

    // Maps each stored colour to its pixel count; transparent positions are never counted.
    std::map<int, int> histogram() const
    {
        std::map<int, int> h;
        each_stored([&](int, int, int c) { ++h[c]; });
        return h;
    }

    void stored(const json& v)
    {
        int n = 0;
        each_stored([&](int, int, int) { ++n; });
        if (n != v.get<int>())
            fail("stored: " + std::to_string(n) + " pixels, want " + std::to_string(v.get<int>()));
    }

    // lo and hi start far outside any frame. A picture with no stored pixels therefore reports
    // 1073741824..-1073741824 and fails any expected span.
    void span(const json& v, bool columns)
    {
        int lo = 1 << 30, hi = -(1 << 30);
        each_stored([&](int x, int y, int) {
            int k = columns ? x : y;
            lo = std::min(lo, k);
            hi = std::max(hi, k);
        });
        if (lo != v[0].get<int>() || hi != v[1].get<int>())
            fail(std::string(columns ? "columns" : "rows") + ": " + std::to_string(lo) + ".." + std::to_string(hi) +
                 ", want " + std::to_string(v[0].get<int>()) + ".." + std::to_string(v[1].get<int>()));
    }

    void colours(const json& v)
    {
        int n = (int)histogram().size();
        if (n != v.get<int>())
            fail("colours: " + std::to_string(n) + " distinct, want " + std::to_string(v.get<int>()));
    }

    // by_count puts the colours with the most pixels first; stable_sort keeps the map's ascending
    // colour order among equal counts. Each listed [colour, n] must hold exactly n pixels, and the
    // count at rank i must equal n. Only the count at that rank is compared, so a colour tied with
    // the colour at that rank also passes.
    void commonest(const json& v)
    {
        auto h = histogram();
        std::vector<std::pair<int, int>> by_count(h.begin(), h.end());
        std::stable_sort(by_count.begin(), by_count.end(),
                         [](auto a, auto b) { return a.second > b.second; });
        for (size_t i = 0; i < v.size(); ++i) {
            int c = colour_of(v[i][0]), n = v[i][1].get<int>();
            if (h[c] != n)
                fail("commonest: " + hex(c) + " has " + std::to_string(h[c]) + " pixels, want " + std::to_string(n));
            else if (i >= by_count.size() || by_count[i].second != n)
                fail("commonest: " + hex(c) + " is not colour number " + std::to_string(i + 1) + " by count");
        }
    }

    // Fails once for each listed colour that has no stored pixel.
    void includes(const json& v)
    {
        auto h = histogram();
        for (const auto& c : v)
            if (!h.count(colour_of(c)))
                fail("includes: " + hex(colour_of(c)) + " is not stored");
    }

    // The reverse of includes: every stored colour must be listed, and a miss is reported with its
    // pixel count.
    void palette(const json& v)
    {
        std::set<int> allowed;
        for (const auto& c : v)
            allowed.insert(colour_of(c));
        for (auto [c, n] : histogram())
            if (!allowed.count(c))
                fail("palette: " + hex(c) + " (" + std::to_string(n) + " pixels) is not in the palette");
    }

    // One cell against a rule object: "colour", "transparent" or "stored".
    void cell(int x, int y, const json& rule, const std::string& what)
    {
        // v is negative for a transparent position. The three keys are tested independently, so
        // one rule object can add more than one message for the same cell.
        int v = px.at(x, y);
        if (rule.contains("colour") && v != colour_of(rule["colour"]))
            fail(what + " " + at(x, y) + ": " + (v < 0 ? std::string("transparent") : hex(v)) + ", want " +
                 hex(colour_of(rule["colour"])));
        if (rule.value("transparent", false) && v >= 0)
            fail(what + " " + at(x, y) + ": stored " + hex(v) + ", want transparent");
        if (rule.value("stored", false) && v < 0)
            fail(what + " " + at(x, y) + ": transparent, want stored");
    }

    // Each entry gives its position as "at": [x, y] and carries its own colour, transparent or
    // stored keys.
    void cells(const json& v)
    {
        for (const auto& c : v)
            cell(c["at"][0].get<int>(), c["at"][1].get<int>(), c, "cell");
    }

    // Both ranges are inclusive, so {"x": [2, 3], "y": [5, 5]} checks the two cells (2, 5) and (3,
    // 5) against the entry's keys.
    void rects(const json& v)
    {
        for (const auto& r : v)
            for (int y = r["y"][0].get<int>(); y <= r["y"][1].get<int>(); ++y)
                for (int x = r["x"][0].get<int>(); x <= r["x"][1].get<int>(); ++x)
                    cell(x, y, r, "rect");
    }

    // Keys are row numbers as text. An empty list wants the row wholly transparent, and a pair
    // [lo, hi] wants its first and last stored x. Only the ends are compared, so gaps between them
    // go unchecked.
    void row_extents(const json& v)
    {
        for (const auto& [row, want] : v.items()) {
            int y = std::stoi(row), lo = 1 << 30, hi = -(1 << 30);
            for (int x = px.min_x; x <= px.max_x; ++x)
                if (px.at(x, y) >= 0) {
                    lo = std::min(lo, x);
                    hi = std::max(hi, x);
                }
            // No stored pixel moved the sentinels, so lo still exceeds hi.
            bool empty = lo > hi;
            if (want.empty() ? !empty : (empty || lo != want[0].get<int>() || hi != want[1].get<int>()))
                fail("row_extents: row " + row + " spans " +
                     (empty ? std::string("nothing") : std::to_string(lo) + ".." + std::to_string(hi)) +
                     ", want " + want.dump());
        }
    }

    // Each entry gives an inclusive rectangle and the exact number of stored positions in it; each
    // comparison adds 1 or 0.
    void count_in(const json& v)
    {
        for (const auto& r : v) {
            int n = 0;
            for (int y = r["y"][0].get<int>(); y <= r["y"][1].get<int>(); ++y)
                for (int x = r["x"][0].get<int>(); x <= r["x"][1].get<int>(); ++x)
                    n += px.at(x, y) >= 0;
            if (n != r["stored"].get<int>())
                fail("count_in " + r.dump() + ": " + std::to_string(n) + " stored");
        }
    }

    // Rows of text are laid out from origin, one per successive y. '#' wants stored and '.' wants
    // transparent. Any other character leaves its position unchecked, so rows may differ in
    // length.
    void grid(const json& v)
    {
        int ox = v["origin"][0].get<int>(), oy = v["origin"][1].get<int>(), row = 0;
        for (const auto& line : v["rows"]) {
            std::string s = line.get<std::string>();
            for (int i = 0; i < (int)s.size(); ++i) {
                int x = ox + i, y = oy + row;
                bool stored = px.at(x, y) >= 0;
                if ((s[i] == '#' && !stored) || (s[i] == '.' && stored))
                    fail("grid " + at(x, y) + ": " + (stored ? "stored" : "transparent") + ", want " + s[i]);
            }
            ++row;
        }
    }
};

// Binds a member check at compile time, so each exported function builds a fresh basics over the
// context's picture and fail list. span takes a second argument, so check_columns and check_rows
// call it directly.
template <void (basics::*f)(const json&)> void basic_figure(const json& v, const figure_context& c)
{
    basics b{c.px, c.fails};
    (b.*f)(v);
}

} // namespace

void check_stored(const json& v, const figure_context& c) { basic_figure<&basics::stored>(v, c); }
void check_columns(const json& v, const figure_context& c) { basics{c.px, c.fails}.span(v, true); }
void check_rows(const json& v, const figure_context& c) { basics{c.px, c.fails}.span(v, false); }
void check_colours(const json& v, const figure_context& c) { basic_figure<&basics::colours>(v, c); }
void check_commonest(const json& v, const figure_context& c) { basic_figure<&basics::commonest>(v, c); }
void check_includes(const json& v, const figure_context& c) { basic_figure<&basics::includes>(v, c); }
void check_palette(const json& v, const figure_context& c) { basic_figure<&basics::palette>(v, c); }
void check_cells(const json& v, const figure_context& c) { basic_figure<&basics::cells>(v, c); }
void check_rects(const json& v, const figure_context& c) { basic_figure<&basics::rects>(v, c); }
void check_row_extents(const json& v, const figure_context& c) { basic_figure<&basics::row_extents>(v, c); }
void check_count_in(const json& v, const figure_context& c) { basic_figure<&basics::count_in>(v, c); }
void check_grid(const json& v, const figure_context& c) { basic_figure<&basics::grid>(v, c); }
