// Figure kinds built on colour rules and regions (see figure_rules.h).
#include "figure_rules.h"
#include "colour_rule.h"
#include "figure_common.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

using nlohmann::json;

namespace {

using namespace figure;

// ---- colour rules --------------------------------------------------------

// Rules and measures are read once and then looked up: a figure applies
// one to every cell of a picture.
int measure(const std::string& e, int c)
{
    // Parsed expressions are kept by their text in a function-local static map, so each distinct
    // measure is parsed once for the whole run and then reused for every cell that any figure
    // measures.
    static std::map<std::string, colour_expr> read;
    auto it = read.find(e);
    if (it == read.end())
        it = read.emplace(e, colour_expr::parse(e)).first;
    return it->second(c);
}

// ---- regions -------------------------------------------------------------

struct rule_checker {
    // References into the figure_context that rule_figure builds the checker from; the checker is
    // a local of that call, so it never outlives them.
    const picture_pixels& px;
    const pixels_lookup& lookup;
    // Each check appends one line per miss and then goes on, so one figure can report many
    // failures and the caller sees all of them.
    std::vector<std::string>& fails;

    void fail(const std::string& s) { fails.push_back(s); }

    // Visits the inclusive rectangle row by row, left to right, and calls f only for stored cells,
    // those whose value is not negative; transparent cells are passed over.
    template <class F> void each_stored(const rect& r, F f) const
    {
        for (int y = r.y0; y <= r.y1; ++y)
            for (int x = r.x0; x <= r.x1; ++x)
                if (px.at(x, y) >= 0)
                    f(x, y, px.at(x, y));
    }

    // The histogram covers the whole frame, through the same rect_of of an empty value that
    // parts_of uses for a missing "in". The keys of v are colour texts.
    void counts(const json& v)
    {
        std::map<int, int> h;
        each_stored(rect_of(json(), px), [&](int, int, int c) { ++h[c]; });
        for (const auto& [c, n] : v.items()) {
            // operator[] yields 0 for a colour the picture never uses, so a key listed with 0
            // passes and any other count for it fails.
            int have = h[colour_of(json(c))];
            if (have != n.get<int>())
                fail("counts: " + c + " has " + std::to_string(have) + " pixels, want " + std::to_string(n.get<int>()));
        }
    }

    // The rectangles of "in": one, a list of them (their union), or the
    // whole frame; with "each" every row or column of them on its own.
    std::vector<std::vector<rect>> parts_of(const json& f) const
    {
        std::vector<rect> in;
        json j = f.value("in", json());
        // An array is a union of rectangles; anything else, including a missing "in", goes to
        // rect_of as one rectangle.
        if (j.is_array())
            for (const auto& r : j)
                in.push_back(rect_of(r, px));
        else
            in.push_back(rect_of(j, px));
        std::string each = f.value("each", std::string());
        // Without "each" the whole union is a single part, and it is checked once.
        if (each.empty())
            return {in};
        std::vector<std::vector<rect>> parts;
        for (const rect& r : in) {
            // Each rectangle is split on its own: {"x": [2, 5], "y": [0, 1]} with "each": "row"
            // gives two parts, x 2..5 at y 0 and at y 1. A row covered by two listed rectangles
            // therefore shows up as two parts.
            if (each == "row")
                for (int y = r.y0; y <= r.y1; ++y)
                    parts.push_back({{r.x0, r.x1, y, y}});
            else if (each == "column")
                for (int x = r.x0; x <= r.x1; ++x)
                    parts.push_back({{x, x, r.y0, r.y1}});
            else
                throw asset_error("\"each\" is \"row\" or \"column\", not \"" + each + "\"");
        }
        return parts;
    }

    // Text for messages, such as " in x 0..3 y 1..1, x 5..6 y 1..1" for a part with two
    // rectangles.
    static std::string describe(const std::vector<rect>& part)
    {
        std::string s;
        for (const rect& r : part)
            s += (s.empty() ? " in x " : ", x ") + std::to_string(r.x0) + ".." + std::to_string(r.x1) + " y " +
                 std::to_string(r.y0) + ".." + std::to_string(r.y1);
        return s;
    }

    void rule_counts(const json& v)
    {
        for (const auto& f : items(v)) {
            std::string where = f["where"].get<std::string>();
            for (const auto& part : parts_of(f)) {
                std::set<int> colours;
                std::set<std::pair<int, int>> seen;
                int cells = 0, stored = 0;
                std::string first_out, first_in;
                for (const rect& r : part)
                    each_stored(r, [&](int x, int y, int c) {
                        // A cell inside two rectangles of one part would otherwise be counted
                        // twice, so only its first visit counts.
                        if (!seen.insert({x, y}).second)
                            return;
                        ++stored;
                        if (colour_matches(where, c)) {
                            ++cells;
                            colours.insert(c);
                            // Only the first keeping cell and the first breaking cell in scan
                            // order are kept, to name one example in the "all" and "none"
                            // messages.
                            if (first_in.empty())
                                first_in = at(x, y) + " " + hex(c);
                        } else if (first_out.empty()) {
                            first_out = at(x, y) + " " + hex(c);
                        }
                    });
                std::string what = "rule_counts \"" + where + "\"" + describe(part);
                // Each present key is tested on its own, so one part can fail several of them at
                // once.
                if (f.contains("colours") && (int)colours.size() != f["colours"].get<int>())
                    fail(what + ": " + std::to_string(colours.size()) + " colours, want " + f["colours"].dump());
                if (f.contains("cells") && cells != f["cells"].get<int>())
                    fail(what + ": " + std::to_string(cells) + " cells, want " + f["cells"].dump());
                if (f.contains("at_most") && cells > f["at_most"].get<int>())
                    fail(what + ": " + std::to_string(cells) + " cells, want at most " + f["at_most"].dump());
                if (f.contains("at_least") && cells < f["at_least"].get<int>())
                    fail(what + ": " + std::to_string(cells) + " cells, want at least " + f["at_least"].dump());
                // "all" compares against the stored cells, not the rectangle's area, so
                // transparent cells neither keep nor break the rule.
                if (f.value("all", false) && cells != stored)
                    fail(what + ": " + std::to_string(stored - cells) + " cells break the rule, first " + first_out);
                if (f.value("none", false) && cells)
                    fail(what + ": " + std::to_string(cells) + " cells keep the rule, first " + first_in);
            }
        }
    }

    // Row strings are laid out from "origin": character i of row k is cell (ox + i, oy + k). '#'
    // must keep the rule, '.' must not, and any other character is not checked. A transparent cell
    // never counts as a hit, so it passes '.' and fails '#'.
    void rule_grid(const json& v)
    {
        for (const auto& g : items(v)) {
            std::string where = g["where"].get<std::string>();
            int ox = g["origin"][0].get<int>(), oy = g["origin"][1].get<int>(), row = 0;
            for (const auto& line : g["rows"]) {
                std::string s = line.get<std::string>();
                for (int i = 0; i < (int)s.size(); ++i) {
                    int x = ox + i, y = oy + row, c = px.at(x, y);
                    bool hit = c >= 0 && colour_matches(where, c);
                    if ((s[i] == '#' && !hit) || (s[i] == '.' && hit))
                        fail("rule_grid \"" + where + "\" " + at(x, y) + ": " +
                             (c < 0 ? std::string("transparent") : hex(c)) + ", want " + s[i]);
                }
                ++row;
            }
        }
    }

    // The mean of a measure over the stored cells of a rectangle that keep
    // a rule; with "each" once per row or per column of the rectangle.
    // The mean of a measure over the stored cells of some rectangles (one,
    // a list, or the frame; with "each" per row or column) that keep a
    // rule; "more_than" another such region's mean.
    double mean_of(const std::string& of, const std::string& where, const std::vector<rect>& part, int& n) const
    {
        // The sum is held as a long. n reports how many cells counted, because the returned 0 for
        // an empty region is indistinguishable from a real mean of 0.
        long sum = 0;
        std::set<std::pair<int, int>> seen;
        n = 0;
        for (const rect& r : part)
            each_stored(r, [&](int x, int y, int c) {
                // An empty rule lets every stored cell count; cells shared by two rectangles count
                // once.
                if (seen.insert({x, y}).second && (where.empty() || colour_matches(where, c))) {
                    sum += measure(of, c);
                    ++n;
                }
            });
        return n ? (double)sum / n : 0;
    }

    void means(const json& v)
    {
        for (const auto& m : items(v)) {
            std::string of = m["of"].get<std::string>(), where = m.value("where", std::string());
            for (const auto& part : parts_of(m)) {
                int n;
                double mean = mean_of(of, where, part, n);
                std::string what = "means of " + of + (where.empty() ? "" : " where \"" + where + "\"") +
                                   describe(part) + ": " + decimal(mean, "%.4g");
                // With no cells the mean is only the placeholder 0, so a single failure is
                // reported and the other tests are skipped.
                if (!n) {
                    fail(what + " over no cells");
                    continue;
                }
                // "within" defaults to 0.005, so "equals": 3 accepts any mean from 2.995 to 3.005.
                if (m.contains("equals") && std::fabs(mean - m["equals"].get<double>()) > m.value("within", 0.005))
                    fail(what + ", want " + m["equals"].dump());
                if (m.contains("min") && mean < m["min"].get<double>())
                    fail(what + ", want at least " + m["min"].dump());
                if (m.contains("max") && mean > m["max"].get<double>())
                    fail(what + ", want at most " + m["max"].dump());
                if (m.contains("more_than")) {
                    int k;
                    // The "more_than" value is read as the "in" of a region of its own, without
                    // "each", so [0] is its only part. It uses the same measure and rule, and the
                    // test also fails when that region has no cells.
                    double other = mean_of(of, where, parts_of(json{{"in", m["more_than"]}})[0], k);
                    if (!k || mean <= other)
                        fail(what + ", want more than " + decimal(other, "%.4g") + " there");
                }
            }
        }
    }

    // Raw values are compared, so a transparent cell matches only a transparent mirror. A
    // mismatched pair with both cells inside the rectangle is met from both sides and adds 2 to
    // bad.
    void symmetry(const json& v)
    {
        for (const auto& s : items(v)) {
            int about = s["about"].get<int>();
            rect r = rect_of(s, px);
            std::set<std::pair<int, int>> except;
            for (const auto& c : s.value("except", json::array()))
                except.insert({c[0].get<int>(), c[1].get<int>()});
            int bad = 0;
            std::string first;
            for (int y = r.y0; y <= r.y1; ++y)
                for (int x = r.x0; x <= r.x1; ++x) {
                    // Mirror column about "about": about 4 maps x 1 to 7 and x 4 to itself.
                    int mx = 2 * about - x;
                    // Listing either cell of a pair skips that pair in both directions.
                    if (except.count({x, y}) || except.count({mx, y}))
                        continue;
                    if (px.at(x, y) != px.at(mx, y) && bad++ == 0)
                        first = at(x, y);
                }
            if (bad)
                fail("symmetry about column " + std::to_string(about) + ": " + std::to_string(bad) +
                     " cells differ from their mirror, first at " + first);
        }
    }

    void strips(const json& v)
    {
        for (const auto& s : items(v)) {
            int x = s["at"][0].get<int>(), y = s["at"][1].get<int>();
            bool down = s.value("dir", std::string("right")) == "down";
            // This mode walks from "at" to the frame's right or bottom edge and compares the
            // stored cells it meets, in order, with the whole list; the lengths must match too.
            if (s.value("stored_only", false)) {   // the stored cells in order, gaps passed over
                std::vector<int> have;
                // The conditional lvalue picks which coordinate advances: y when going down, x
                // otherwise.
                for (; down ? y <= px.max_y : x <= px.max_x; (down ? y : x) += 1)
                    if (px.at(x, y) >= 0)
                        have.push_back(px.at(x, y));
                std::vector<int> want;
                for (const auto& c : s["colours"])
                    want.push_back(colour_of(c));
                if (have != want)
                    fail("strips from " + at(s["at"][0].get<int>(), s["at"][1].get<int>()) + ": " +
                         std::to_string(have.size()) + " stored cells, not the " + std::to_string(want.size()) +
                         " colours listed in order");
                continue;
            }
            // The plain mode checks consecutive cells from "at", one per listed colour; null means
            // the cell must be transparent.
            for (const auto& want : s["colours"]) {
                int c = px.at(x, y);
                if (want.is_null() ? c >= 0 : c != colour_of(want))
                    fail("strips " + at(x, y) + ": " + (c < 0 ? std::string("transparent") : hex(c)) + ", want " +
                         (want.is_null() ? std::string("transparent") : want.get<std::string>()));
                (down ? y : x) += 1;
            }
        }
    }

    // The commonest colours of a region, in the order listed, each strictly
    // ahead of the next; then "next", the following ones in any order.
    void commonest_in(const json& v)
    {
        for (const auto& f : items(v)) {
            std::map<int, int> h;
            std::set<std::pair<int, int>> seen;
            // Only the first part is used, so with "each" only the first row or column is ranked.
            const std::vector<rect> region = parts_of(f)[0];
            const std::string rule = f.value("where", std::string());   // only colours keeping it
            for (const rect& r : region)
                each_stored(r, [&](int x, int y, int c) {
                    // Only colours that keep the rule are counted, and each cell counts once even
                    // when rectangles overlap.
                    if ((rule.empty() || colour_matches(rule, c)) && seen.insert({x, y}).second)
                        ++h[c];
                });
            std::vector<std::pair<int, int>> ranked;   // (count, colour), commonest first
            for (auto [c, n] : h)
                ranked.push_back({n, c});
            // Among equal counts the order is unspecified. Every listed position must be strictly
            // ahead of the one after it, so a tie fails whichever way it was sorted.
            std::sort(ranked.begin(), ranked.end(), [](auto a, auto b) { return a.first > b.first; });
            std::vector<int> order, next;
            for (const auto& c : f["order"])
                order.push_back(colour_of(c));
            for (const auto& c : f.value("next", json::array()))
                next.push_back(colour_of(c));
            // Positions past the end count as 0, so the last ranked colour is always ahead of the
            // nothing that follows. With counts 9, 5, 5, "order": [A] passes (9 > 5) but [A, B]
            // fails, since B ties the third colour.
            auto count = [&](size_t i) { return i < ranked.size() ? ranked[i].first : 0; };
            std::string where = "commonest_in" + describe(region);
            for (size_t i = 0; i < order.size(); ++i)
                if (i >= ranked.size() || ranked[i].second != order[i] || count(i) == count(i + 1))
                    fail(where + ": colour number " + std::to_string(i + 1) + " is not " + hex(order[i]) +
                         " ahead of the rest (" + hex(i < ranked.size() ? ranked[i].second : 0) + " has " +
                         std::to_string(count(i)) + ")");
            size_t k = order.size();
            std::set<int> want(next.begin(), next.end()), have;
            for (size_t i = k; i < k + next.size() && i < ranked.size(); ++i)
                have.insert(ranked[i].second);
            // "next" compares as a set, so ties inside it are allowed, but its last colour must
            // still be strictly ahead of the colour that follows.
            if (!next.empty() && (have != want || count(k + next.size() - 1) == count(k + next.size())))
                fail(where + ": the next " + std::to_string(next.size()) + " colours are not the ones listed");
        }
    }

    // Which rows are equal within a rectangle: exactly the pairs listed.
    void row_pairs(const json& v)
    {
        // Here v is one object, not a list. Listed pairs only match when written smaller row
        // first, because the loop only tests pairs with a < b.
        rect r = rect_of(v, px);
        std::set<std::pair<int, int>> want;
        for (const auto& p : v.value("equal", json::array()))
            want.insert({p[0].get<int>(), p[1].get<int>()});
        for (int a = r.y0; a <= r.y1; ++a)
            for (int b = a + 1; b <= r.y1; ++b) {
                bool same = true;
                // Values are compared raw, transparent included, over the rectangle's columns; the
                // loop stops at the first difference.
                for (int x = r.x0; x <= r.x1 && same; ++x)
                    same = px.at(x, a) == px.at(x, b);
                if (same != (want.count({a, b}) > 0))
                    fail("row_pairs: rows " + std::to_string(a) + " and " + std::to_string(b) + " are " +
                         (same ? "equal" : "not equal") + " in x " + std::to_string(r.x0) + ".." +
                         std::to_string(r.x1));
            }
    }

};

} // namespace

bool colour_matches(const std::string& rule, int colour)
{
    // Like measure, rules are parsed once per distinct text and cached for the rest of the run.
    static std::map<std::string, colour_rule> read;
    auto it = read.find(rule);
    if (it == read.end())
        it = read.emplace(rule, colour_rule(rule)).first;
    return it->second(colour);
}

namespace {

// Builds a fresh checker from the context and calls the chosen member check on v; the eight check_
// functions below differ only in that member.
template <void (rule_checker::*f)(const json&)> void rule_figure(const json& v, const figure_context& c)
{
    rule_checker k{c.px, c.lookup, c.fails};
    (k.*f)(v);
}

} // namespace

void check_counts(const json& v, const figure_context& c) { rule_figure<&rule_checker::counts>(v, c); }
void check_rule_counts(const json& v, const figure_context& c) { rule_figure<&rule_checker::rule_counts>(v, c); }
void check_rule_grid(const json& v, const figure_context& c) { rule_figure<&rule_checker::rule_grid>(v, c); }
void check_means(const json& v, const figure_context& c) { rule_figure<&rule_checker::means>(v, c); }
void check_symmetry(const json& v, const figure_context& c) { rule_figure<&rule_checker::symmetry>(v, c); }
void check_strips(const json& v, const figure_context& c) { rule_figure<&rule_checker::strips>(v, c); }
void check_row_pairs(const json& v, const figure_context& c) { rule_figure<&rule_checker::row_pairs>(v, c); }
void check_commonest_in(const json& v, const figure_context& c) { rule_figure<&rule_checker::commonest_in>(v, c); }

bool check_rule_figure(const std::string& key, const json& v, const picture_pixels& px, const pixels_lookup& lookup,
                       std::vector<std::string>& fails)
{
    // rule_checker reads only px, lookup and fails, so an empty entry fills the slot. It is static
    // so the context's reference to it stays valid.
    static const picture_entry none;
    return check_family_figure(figure_family::rules, key, v, {none, px, lookup, fails});
}
