// The figure kinds of figure_kinds.h, one small function each.
#include "figure_kinds.h"
#include "figure_common.h"
#include "colour_rule.h"
#include "colour_select.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <set>

using nlohmann::json;

namespace {

using namespace figure;

// Plays the same role as basics, but also holds the picture's entry, whose figures give the colour
// families, and the lookup of other pictures. Each check appends its misses to fails.
struct kinds {
    const picture_entry& e;
    const picture_pixels& px;
    const pixels_lookup& lookup;
    std::vector<std::string>& fails;

    void fail(const std::string& s) { fails.push_back(s); }

    // Takes the picture as a parameter and visits its stored positions row by row, top first.
    template <class F> void each_stored(const picture_pixels& p, F f) const
    {
        for (int y = p.min_y; y <= p.max_y; ++y)
            for (int x = p.min_x; x <= p.max_x; ++x)
                if (p.at(x, y) >= 0)
                    f(x, y, p.at(x, y));
    }

    std::map<int, int> histogram() const
    {
        std::map<int, int> h;
        each_stored(px, [&](int, int, int c) { ++h[c]; });
        return h;
    }

    // Reparses the "families" figure on every call, so each selector and each families check
    // builds its own copy of the rules.
    colour_families families() const { return colour_families::of(e.figures); }

    // Which stored pixels an object selects: "colour", "family", "rule", or
    // every stored pixel.
    std::function<bool(int)> selector(const json& o) const { return colour_selector(o, families()); }

    // The runs of selected pixels along row y (or column x).
    std::vector<std::pair<int, int>> runs_along(int line, bool rows, const std::function<bool(int)>& sel) const
    {
        std::vector<std::pair<int, int>> runs;
        // Along a row the runs cover the frame's x range; along a column, its y range.
        int lo = rows ? px.min_x : px.min_y, hi = rows ? px.max_x : px.max_y;
        for (int i = lo; i <= hi; ++i) {
            int v = rows ? px.at(i, line) : px.at(line, i);
            if (v < 0 || !sel(v))
                continue;
            // A selected position extends the last run only when it directly follows it. For
            // example, selected x = 3, 4, 6 gives runs 3..4 and 6..6. Transparent or unselected
            // positions are skipped and so break a run.
            if (!runs.empty() && runs.back().second == i - 1)
                runs.back().second = i;
            else
                runs.push_back({i, i});
        }
        return runs;
    }

    // Writes runs as "a..b, c..d", or "nothing" when there are none.
    static std::string runs_text(const std::vector<std::pair<int, int>>& runs)
    {
        if (runs.empty())
            return "nothing";
        std::string s;
        for (auto [a, b] : runs)
            s += (s.empty() ? "" : ", ") + num(a) + ".." + num(b);
        return s;
    }

    // Each key is a line or a range of lines read by key_range, and its value is the exact list of
    // [first, last] runs expected on every line of that range. The comparison is exact, so the
    // order and number of runs must match.
    void check_runs(const json& lines, bool rows, const std::function<bool(int)>& sel, const std::string& what)
    {
        for (const auto& [k, want] : lines.items()) {
            std::vector<std::pair<int, int>> w;
            for (const auto& r : want)
                w.push_back(pair_of(r));
            auto [a, b] = key_range(k);
            for (int line = a; line <= b; ++line) {
                auto have = runs_along(line, rows, sel);
                if (have != w)
                    fail(what + ": " + (rows ? "row " : "column ") + num(line) + " holds " + runs_text(have) +
                         ", want " + runs_text(w));
            }
        }
    }

    // Runs of all stored pixels along rows, whatever their colour.
    void row_runs(const json& v) { check_runs(v, true, [](int) { return true; }, "row_runs"); }

    // One object may test rows, columns or both, with the same colour selection for each.
    void spans(const json& v)
    {
        auto sel = selector(v);
        if (v.contains("rows"))
            check_runs(v["rows"], true, sel, "spans");
        if (v.contains("columns"))
            check_runs(v["columns"], false, sel, "spans");
    }

    // Rows held to ranges: how many pixels, where the first and the last
    // stored pixel lie, and how many positions of a stretch are open.
    void row_ranges(const json& v)
    {
        // (a named reference, not a structured binding: the lambda below
        // uses it, which clang accepts of a binding only from version 16)
        for (const auto& row : v.items()) {
            const json& want = row.value();
            auto [a, b] = key_range(row.key());
            for (int y = a; y <= b; ++y) {
                // Every stored pixel counts here, whatever its colour.
                auto runs = runs_along(y, true, [](int) { return true; });
                int n = 0;
                for (auto [r0, r1] : runs)
                    n += r1 - r0 + 1;
                // Each bound is an inclusive [lo, hi] and is tested only when the row's object
                // names it.
                auto check = [&](const char* what, int have) {
                    if (!want.contains(what))
                        return;
                    auto [lo, hi] = pair_of(want[what]);
                    if (have < lo || have > hi)
                        fail("row_ranges: row " + num(y) + " " + what + " " + num(have) + ", want " + num(lo) +
                             ".." + num(hi));
                };
                check("count", n);
                // An empty row reports first 1048576 and last -1048576, so any ordinary bound on
                // either fails.
                check("first", runs.empty() ? 1 << 20 : runs.front().first);
                check("last", runs.empty() ? -(1 << 20) : runs.back().second);
                // Counts transparent positions in the stretch "x"; its inclusive bounds come from
                // "count".
                if (want.contains("open")) {
                    auto [x0, x1] = pair_of(want["open"]["x"]);
                    int open = 0;
                    for (int x = x0; x <= x1; ++x)
                        open += px.at(x, y) < 0;
                    auto [lo, hi] = pair_of(want["open"]["count"]);
                    if (open < lo || open > hi)
                        fail("row_ranges: row " + num(y) + " has " + num(open) + " open positions in " + num(x0) +
                             ".." + num(x1) + ", want " + num(lo) + ".." + num(hi));
                }
                // The gap rules reuse the runs already found for this row.
                if (want.contains("gaps"))
                    row_gaps(y, runs, want["gaps"]);
                if (want.contains("runs"))
                    colour_runs(y, want["runs"]);
            }
        }
    }

    void pixels(const json& v)
    {
        auto [ox, oy] = pair_of(v["origin"]);
        std::map<char, int> legend;
        // Only the first character of each legend key is used. A null value means transparent and
        // is kept as -1.
        for (const auto& [k, c] : v["legend"].items())
            legend[k.at(0)] = c.is_null() ? -1 : colour_of(c);
        int y = oy, bad = 0;
        for (const auto& line : v["rows"]) {
            std::string s = line.get<std::string>();
            for (int i = 0; i < (int)s.size(); ++i) {
                // A character missing from the legend throws instead of adding a miss, which stops
                // the figure.
                if (!legend.count(s[i]))
                    throw asset_error(std::string("pixels: '") + s[i] + "' is not in the legend");
                int have = px.at(ox + i, y), want = legend[s[i]];
                // bad counts every differing cell, but the post-increment lets only the first 8 be
                // reported singly. The total message below covers the rest.
                if (have != want && bad++ < 8)
                    fail("pixels " + at(ox + i, y) + ": " + (have < 0 ? "transparent" : hex(have)) + ", want " +
                         (want < 0 ? "transparent" : hex(want)));
            }
            ++y;
        }
        if (bad > 8)
            fail("pixels: " + num(bad) + " cells differ in all");
    }

    // Keys are rows or ranges, and every row in range must hold exactly n distinct stored colours.
    void row_colours(const json& v)
    {
        for (const auto& [k, n] : v.items()) {
            auto [a, b] = key_range(k);
            for (int y = a; y <= b; ++y) {
                std::set<int> s;
                for (int x = px.min_x; x <= px.max_x; ++x)
                    if (px.at(x, y) >= 0)
                        s.insert(px.at(x, y));
                if ((int)s.size() != n.get<int>())
                    fail("row_colours: row " + num(y) + " has " + num((int)s.size()) + " colours, want " +
                         num(n.get<int>()));
            }
        }
    }

    // Each stored colour goes to the first family whose rule it meets. A colour in none fails once
    // and is left out of every total.
    void families_figure(const json& v)
    {
        auto fams = families();
        std::map<std::string, std::pair<int, int>> got;   // colours, pixels
        for (auto [c, n] : histogram()) {
            std::string f = fams.of_colour(c);
            if (f.empty()) {
                fail("families: " + hex(c) + " (" + num(n) + " pixels) is in no family");
                continue;
            }
            got[f].first += 1;
            got[f].second += n;
        }
        for (const auto& f : v) {
            std::string name = f["name"].get<std::string>();
            // A family with no stored colours reads here as 0 colours and 0 pixels.
            auto [colours, pixels] = got[name];
            if (f.contains("colours") && colours != f["colours"].get<int>())
                fail("families: " + name + " has " + num(colours) + " colours, want " + num(f["colours"].get<int>()));
            if (f.contains("pixels") && pixels != f["pixels"].get<int>())
                fail("families: " + name + " has " + num(pixels) + " pixels, want " + num(f["pixels"].get<int>()));
            // Counts the family's colours that have fewer than "pixels" pixels each. For example,
            // with a limit of 3 and colours of 1, 2 and 5 pixels, n is 2.
            if (f.contains("fewer_than")) {
                int below = f["fewer_than"]["pixels"].get<int>(), n = 0;
                for (auto [c, k] : histogram())
                    n += fams.of_colour(c) == name && k < below;
                if (n != f["fewer_than"]["colours"].get<int>())
                    fail("families: " + name + " has " + num(n) + " colours of fewer than " + num(below) +
                         " pixels, want " + num(f["fewer_than"]["colours"].get<int>()));
            }
        }
    }

    // A stored pixel with a transparent (or off-frame) edge neighbour.
    bool on_edge(int x, int y) const
    {
        return px.at(x + 1, y) < 0 || px.at(x - 1, y) < 0 || px.at(x, y + 1) < 0 || px.at(x, y - 1) < 0;
    }

    // Selected pixels inside a rectangle (the whole frame by default), or
    // only those on the silhouette's edge.
    void colour_in(const json& v)
    {
        // Each entry is checked on its own. "areas" lists rectangles as [x0, x1, y0, y1] and takes
        // the place of "x" and "y"; a pixel in two overlapping areas is counted once for each.
        for (const auto& r : v) {
            auto sel = selector(r);
            std::vector<std::array<int, 4>> areas;   // x0, x1, y0, y1
            if (r.contains("areas"))
                for (const auto& a : r["areas"])
                    areas.push_back({a[0].get<int>(), a[1].get<int>(), a[2].get<int>(), a[3].get<int>()});
            else {
                std::pair<int, int> xs{px.min_x, px.max_x}, ys{px.min_y, px.max_y};
                if (r.contains("x"))
                    xs = pair_of(r["x"]);
                if (r.contains("y"))
                    ys = pair_of(r["y"]);
                areas.push_back({xs.first, xs.second, ys.first, ys.second});
            }
            // With "edge" true, only pixels that on_edge finds beside a transparent or off-frame
            // neighbour count.
            bool edge_only = r.value("edge", false);
            int n = 0;
            for (const auto& a : areas)
                for (int y = a[2]; y <= a[3]; ++y)
                    for (int x = a[0]; x <= a[1]; ++x)
                        n += px.at(x, y) >= 0 && sel(px.at(x, y)) && (!edge_only || on_edge(x, y));
            // Any of "pixels", "min" and "max" may be given, and each one given must hold; an
            // entry with none of them always passes.
            bool ok = (!r.contains("pixels") || n == r["pixels"].get<int>()) &&
                      (!r.contains("min") || n >= r["min"].get<int>()) &&
                      (!r.contains("max") || n <= r["max"].get<int>());
            if (!ok)
                fail("colour_in " + r.dump() + ": " + num(n) + " pixels");
        }
    }

    // A coarse sketch: each character stands for a cell of the frame.
    // With "counts" a mark says how many of the cell's positions are stored;
    // with "marks" the cell is "." when fewer than half of its positions are
    // stored, else the mark of the commonest kind of its stored pixels.
    void sketch(const json& v)
    {
        // Character i of text row j covers the cw by ch block from (ox + i*cw, oy + j*ch). For
        // example, with origin [0, 0] and cell [4, 2], the third character of the second row
        // covers x 8..11 and y 2..3.
        auto [ox, oy] = pair_of(v["origin"]);
        auto [cw, ch] = pair_of(v["cell"]);
        std::vector<std::pair<char, colour_rule>> marks;
        if (v.contains("marks"))
            for (const auto& [k, r] : v["marks"].items())
                marks.emplace_back(k.at(0), colour_rule(r.get<std::string>()));
        int row = 0, bad = 0;
        for (const auto& line : v["rows"]) {
            std::string s = line.get<std::string>();
            for (int i = 0; i < (int)s.size(); ++i) {
                // '?' leaves the cell unchecked.
                if (s[i] == '?')
                    continue;
                int x0 = ox + i * cw, y0 = oy + row * ch, inside = 0, stored = 0;
                std::map<char, int> kinds;
                for (int y = y0; y < y0 + ch; ++y)
                    for (int x = x0; x < x0 + cw; ++x) {
                        // Positions outside the frame are not counted in inside, so a cell that
                        // straddles the edge is judged on its in-frame part.
                        if (x < px.min_x || x > px.max_x || y < px.min_y || y > px.max_y)
                            continue;
                        ++inside;
                        int c = px.at(x, y);
                        if (c < 0)
                            continue;
                        ++stored;
                        // '!' stands for a stored pixel that no mark rule matches; otherwise the
                        // first matching rule in marks gives the kind.
                        char k = '!';
                        for (const auto& [m, rule] : marks)
                            if (rule(c)) {
                                k = m;
                                break;
                            }
                        ++kinds[k];
                    }
                bool ok;
                std::string have;
                if (v.contains("counts")) {
                    // The cell's character looks up an inclusive [lo, hi] of stored positions; at
                    // throws for a character with no entry in "counts".
                    auto [lo, hi] = pair_of(v["counts"].at(std::string(1, s[i])));
                    ok = stored >= lo && stored <= hi;
                    have = num(stored) + " stored";
                } else if (stored * 2 < inside || stored == 0) {   // a cell off the frame holds nothing
                    ok = s[i] == '.';
                    have = ".";
                } else {
                    // With a tie, the expected mark passes if it is any of the commonest kinds,
                    // and have lists every tied mark.
                    int best = 0;
                    for (auto [k, n] : kinds)
                        best = std::max(best, n);
                    ok = kinds.count(s[i]) && kinds[s[i]] == best;
                    for (auto [k, n] : kinds)
                        if (n == best)
                            have += k;
                }
                // Caps single reports at 12, as pixels does at 8; the total message below covers
                // the rest.
                if (!ok && bad++ < 12)
                    fail("sketch cell " + at(x0, y0) + ": " + have + ", want " + s[i]);
            }
            ++row;
        }
        if (bad > 12)
            fail("sketch: " + num(bad) + " cells differ in all");
    }

    // Sizes of the edge-connected parts of the stored pixels, largest first.
    void components(const json& v)
    {
        // A flood fill runs from each unseen stored pixel using an explicit stack. Positions go
        // into seen when they are pushed, so none is counted twice.
        std::set<std::pair<int, int>> seen;
        std::vector<int> sizes;
        each_stored(px, [&](int x, int y, int) {
            if (seen.count({x, y}))
                return;
            int n = 0;
            std::vector<std::pair<int, int>> todo{{x, y}};
            seen.insert({x, y});
            while (!todo.empty()) {
                auto [cx, cy] = todo.back();
                todo.pop_back();
                ++n;
                const int d[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
                for (auto& s : d) {
                    int nx = cx + s[0], ny = cy + s[1];
                    if (px.at(nx, ny) >= 0 && seen.insert({nx, ny}).second)
                        todo.push_back({nx, ny});
                }
            }
            sizes.push_back(n);
        });
        // Sorting in descending order lets the expected list be written largest first; the
        // comparison is exact, including how many parts there are.
        std::sort(sizes.rbegin(), sizes.rend());
        std::vector<int> want = v.get<std::vector<int>>();
        if (sizes != want) {
            std::string s;
            for (int n : sizes)
                s += " " + num(n);
            fail("components: sizes" + s + ", want " + v.dump());
        }
    }

    // Transparent positions of the frame that no edge-connected path of
    // transparent positions joins to the frame's border.
    void holes(const json& v)
    {
        // Floods from the transparent border positions in frame-local coordinates (0..w-1, 0..h-1)
        // and marks every reachable one open. Transparent positions left unmarked are holes. For
        // example, a stored 3x3 ring with a transparent centre inside a 5x5 frame gives 1.
        int w = px.max_x - px.min_x + 1, h = px.max_y - px.min_y + 1;
        std::vector<char> open((size_t)w * h, 0);
        std::vector<std::pair<int, int>> todo;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if ((x == 0 || y == 0 || x == w - 1 || y == h - 1) && px.at(x + px.min_x, y + px.min_y) < 0) {
                    open[y * w + x] = 1;
                    todo.push_back({x, y});
                }
        while (!todo.empty()) {
            auto [x, y] = todo.back();
            todo.pop_back();
            const int d[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
            for (auto& s : d) {
                int nx = x + s[0], ny = y + s[1];
                // The bounds test keeps the flood inside the frame, so transparency beyond it
                // never connects two border positions.
                if (nx < 0 || ny < 0 || nx >= w || ny >= h || open[ny * w + nx] ||
                    px.at(nx + px.min_x, ny + px.min_y) >= 0)
                    continue;
                open[ny * w + nx] = 1;
                todo.push_back({nx, ny});
            }
        }
        int n = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                n += !open[y * w + x] && px.at(x + px.min_x, y + px.min_y) < 0;
        if (n != v.get<int>())
            fail("holes: " + num(n) + " enclosed transparent positions, want " + num(v.get<int>()));
    }

    // The gaps of a row: runs of transparent positions with a stored pixel
    // on both sides. Each rule looks at the gaps lying wholly within its
    // stretch "x" (the whole row by default): their widths, the stretches
    // "at" they must lie within, and how many there are.
    void row_gaps(int y, const std::vector<std::pair<int, int>>& runs, const json& v)
    {
        // Gaps are taken between consecutive runs, so transparent stretches before the first or
        // after the last stored pixel never count. The default stretch of ±1048576 takes every
        // gap.
        for (const json& g : v.is_array() ? v : json::array({v})) {
            int x0 = -(1 << 20), x1 = 1 << 20;
            if (g.contains("x"))
                std::tie(x0, x1) = pair_of(g["x"]);
            int n = 0;
            for (size_t i = 1; i < runs.size(); ++i) {
                int a = runs[i - 1].second + 1, b = runs[i].first - 1;
                // A gap that lies partly outside the stretch is skipped, not clipped.
                if (a < x0 || b > x1)
                    continue;
                ++n;
                std::string where = "row_ranges: row " + num(y) + " gap " + num(a) + ".." + num(b);
                if (g.contains("width")) {
                    auto [lo, hi] = pair_of(g["width"]);
                    if (b - a + 1 < lo || b - a + 1 > hi)
                        fail(where + " is " + num(b - a + 1) + " wide, want " + num(lo) + ".." + num(hi));
                }
                // "at" lists inclusive stretches, and the gap must fit wholly within at least one
                // of them.
                if (g.contains("at") && std::none_of(g["at"].begin(), g["at"].end(), [&](const json& s) {
                        return s[0].get<int>() <= a && b <= s[1].get<int>();
                    }))
                    fail(where + " lies outside " + g["at"].dump());
            }
            if (g.contains("count")) {
                auto [lo, hi] = pair_of(g["count"]);
                if (n < lo || n > hi)
                    fail("row_ranges: row " + num(y) + " has " + num(n) + " gaps within " + num(x0) + ".." +
                         num(x1) + ", want " + num(lo) + ".." + num(hi));
            }
        }
    }

    // How many runs of one colour the stored pixels of a stretch of a row
    // pass in; a transparent position ends a run.
    void colour_runs(int y, const json& v)
    {
        // A run starts at x0 if that position is stored, or at any stored pixel whose left
        // neighbour holds a different value, transparent included. For example, A A B, then a
        // transparent position, then B over x0..x0+4 gives 3 runs.
        auto [x0, x1] = pair_of(v["x"]);
        int n = 0;
        for (int x = x0; x <= x1; ++x)
            n += px.at(x, y) >= 0 && (x == x0 || px.at(x - 1, y) != px.at(x, y));
        auto [lo, hi] = pair_of(v["count"]);
        if (n < lo || n > hi)
            fail("row_ranges: row " + num(y) + " passes in " + num(n) + " colour runs over " + num(x0) + ".." +
                 num(x1) + ", want " + num(lo) + ".." + num(hi));
    }
};

// Builds a fresh kinds for each call; it holds only references into the context.
kinds kinds_of(const figure_context& c) { return kinds{c.e, c.px, c.lookup, c.fails}; }

} // namespace

void check_row_runs(const json& v, const figure_context& c) { kinds_of(c).row_runs(v); }
// spans and sketch accept one object or a list of them, checking each in turn with the same kinds.
void check_spans(const json& v, const figure_context& c)
{
    kinds k = kinds_of(c);
    for (const json& one : items(v))
        k.spans(one);
}
void check_row_ranges(const json& v, const figure_context& c) { kinds_of(c).row_ranges(v); }
void check_pixels(const json& v, const figure_context& c) { kinds_of(c).pixels(v); }
void check_row_colours(const json& v, const figure_context& c) { kinds_of(c).row_colours(v); }
void check_families(const json& v, const figure_context& c) { kinds_of(c).families_figure(v); }
void check_colour_in(const json& v, const figure_context& c) { kinds_of(c).colour_in(v); }
void check_sketch(const json& v, const figure_context& c)
{
    kinds k = kinds_of(c);
    for (const json& one : items(v))
        k.sketch(one);
}
// The value is the full list of part sizes, largest first.
void check_components(const json& v, const figure_context& c) { kinds_of(c).components(v); }
void check_holes(const json& v, const figure_context& c) { kinds_of(c).holes(v); }
