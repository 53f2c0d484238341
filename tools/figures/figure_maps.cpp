// The figure kinds of figure_maps.h, one small function each.
#include "figure_maps.h"
#include "figure_common.h"
#include "colour_rule.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>

using nlohmann::json;

namespace {

using namespace figure;

// Pairs the picture's figures with its pixels so that a check can read another figure such as
// "labels" or "families". Checks append their messages to fails. label_rows and family_detail
// throw asset_error when the figure they need is absent.
struct maps {
    const json& figures;
    const picture_pixels& px;
    const pixels_lookup& lookup;
    std::vector<std::string>& fails;

    void fail(const std::string& s) { fails.push_back(s); }

    // Checks that counts list the commonest colours in order: each listed
    // colour exactly, and with "fewer" every other colour below the last
    // (with "ties" at most as many as the last).
    void commonest(const std::map<int, int>& hist, const json& list, bool fewer, const std::string& what,
                   bool ties = false)
    {
        std::set<int> named;
        // last ends as the count of the final listed entry. The order of the listed counts is not
        // checked, only each count, and below, the unlisted colours against the last.
        int last = 1 << 30;
        for (const auto& e : list) {
            int c = colour_of(e[0]), n = e[1].get<int>();
            named.insert(c);
            last = n;
            auto it = hist.find(c);
            int have = it == hist.end() ? 0 : it->second;
            if (have != n)
                fail(what + ": " + hex(c) + " fills " + std::to_string(have) + ", want " + std::to_string(n));
        }
        if (!fewer)
            return;
        // With the list [[A, 5], [B, 3]] and "fewer", an unlisted colour filling 3 fails without
        // "ties" (3 >= 3) but passes with it (3 > 3 is false).
        for (auto [c, n] : hist)
            if (!named.count(c) && (ties ? n > last : n >= last))
                fail(what + ": " + hex(c) + " fills " + std::to_string(n) + (ties ? ", more than" : ", as many as") +
                     " a listed colour");
    }

    // A coarse map: each cell shows the mark held by most of its positions
    // ('.' for a transparent one), ties going to the mark first in "order".
    void block_map(const json& v)
    {
        auto [ox, oy] = pair_of(v["origin"]);
        auto [cw, ch] = pair_of(v["cell"]);
        // Marks are tried in their listed order, and a pixel takes the first whose rule matches. A
        // stored pixel matching none counts as '?'.
        std::vector<std::pair<char, colour_rule>> marks;
        for (const auto& m : v["marks"])
            marks.emplace_back(m[0].get<std::string>().at(0), colour_rule(m[1].get<std::string>()));
        std::string order = v["order"].get<std::string>();
        int row = 0, bad = 0;
        for (const auto& line : v["rows"]) {
            std::string s = line.get<std::string>();
            for (int i = 0; i < (int)s.size(); ++i) {
                std::map<char, int> n;
                // Cell (i, row) covers x from ox + i*cw to ox + (i+1)*cw - 1. With origin [0, 0]
                // and cell [4, 4], cell (2, 1) covers x 8..11 and y 4..7.
                for (int y = oy + row * ch; y < oy + (row + 1) * ch; ++y)
                    for (int x = ox + i * cw; x < ox + (i + 1) * cw; ++x) {
                        // Positions outside the picture bounds are not counted at all, while
                        // transparent ones inside count as '.'. A cell lying wholly outside has an
                        // empty tally and reports '?'.
                        if (x < px.min_x || x > px.max_x || y < px.min_y || y > px.max_y)
                            continue;
                        int c = px.at(x, y);
                        char m = '.';
                        if (c >= 0) {
                            m = '?';
                            for (const auto& [k, rule] : marks)
                                if (rule(c)) {
                                    m = k;
                                    break;
                                }
                        }
                        ++n[m];
                    }
                int best = 0;
                for (auto [m, k] : n)
                    best = std::max(best, k);
                char got = '?';
                // A mark missing from "order" can never be chosen, even as the sole winner; such a
                // cell reports '?'.
                for (char m : order)
                    if (n.count(m) && n[m] == best) {
                        got = m;
                        break;
                    }
                // Only the first 12 mismatches get a line each, but bad still counts all of them
                // for the summary below.
                if (got != s[i] && bad++ < 12)
                    fail("block_map cell " + at(ox + i * cw, oy + row * ch) + ": " + got + ", want " + s[i]);
            }
            ++row;
        }
        if (bad > 12)
            fail("block_map: " + std::to_string(bad) + " cells differ in all");
    }

    // The part label of every frame position, from the "labels" figure.
    std::vector<std::string> label_rows() const
    {
        if (!figures.contains("labels"))
            throw asset_error("no labels figure");
        return figures["labels"]["rows"].get<std::vector<std::string>>();
    }

    // The labels' first row and column stand at "origin" (default [0, 0]),
    // so a picture with pixels at x = -1 can label them.
    char label_at(const std::vector<std::string>& rows, int x, int y) const
    {
        if (figures.contains("labels") && figures["labels"].contains("origin")) {
            x -= figures["labels"]["origin"][0].get<int>();
            y -= figures["labels"]["origin"][1].get<int>();
        }
        // Positions beyond the label grid read as '.', like a transparent mark, so a stored pixel
        // there fails the labels check.
        if (y < 0 || y >= (int)rows.size() || x < 0 || x >= (int)rows[y].size())
            return '.';
        return rows[y][x];
    }

    // The labels cover the stored pixels exactly: a letter of the legend
    // on each stored position, '.' on each transparent one.
    void labels(const json& v)
    {
        // The rows come from v, but label_at takes its offset from the "origin" of the "labels"
        // entry in figures.
        auto rows = v["rows"].get<std::vector<std::string>>();
        const json& legend = v["legend"];
        int bad = 0;
        for (int y = px.min_y; y <= px.max_y; ++y)
            for (int x = px.min_x; x <= px.max_x; ++x) {
                char l = label_at(rows, x, y);
                bool stored = px.at(x, y) >= 0;
                // A stored position needs a letter that is a key of "legend". Only the keys are
                // consulted.
                bool ok = stored ? (l != '.' && legend.contains(std::string(1, l))) : l == '.';
                if (!ok && bad++ < 8)
                    fail("labels " + at(x, y) + ": '" + std::string(1, l) + "' on a " +
                         (stored ? "stored" : "transparent") + " position");
            }
        if (bad > 8)
            fail("labels: " + std::to_string(bad) + " positions wrong in all");
    }

    // Pixels of the given labels inside a rectangle: how many, how many
    // colours, and the commonest colours.
    void label_parts(const json& v)
    {
        // Throws asset_error if there is no "labels" figure, before any entry is checked.
        auto rows = label_rows();
        for (const auto& p : v) {
            std::string letters = p["labels"].get<std::string>(), name = p.value("name", letters);
            auto [x0, x1, y0, y1] = rect_of(p, px);
            // "where" defaults to a rule that accepts every stored colour. A counted position must
            // be stored, carry one of the letters and pass the rule.
            colour_rule where(p.value("where", std::string("c >= 0")));
            std::map<int, int> hist;
            int n = 0;
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x) {
                    int c = px.at(x, y);
                    // A '.' among the letters also matches positions beyond the label grid,
                    // because label_at returns '.' there.
                    if (c < 0 || letters.find(label_at(rows, x, y)) == std::string::npos || !where(c))
                        continue;
                    ++n;
                    ++hist[c];
                }
            if (p.contains("pixels") && n != p["pixels"].get<int>())
                fail("label_parts " + name + ": " + std::to_string(n) + " pixels, want " +
                     std::to_string(p["pixels"].get<int>()));
            if (p.contains("colours") && (int)hist.size() != p["colours"].get<int>())
                fail("label_parts " + name + ": " + std::to_string(hist.size()) + " colours, want " +
                     std::to_string(p["colours"].get<int>()));
            if (p.contains("commonest"))
                commonest(hist, p["commonest"], p.value("fewer", true), "label_parts " + name, p.value("ties", false));
        }
    }

    // Channel ranges and commonest colours of the families of the
    // "families" figure (a colour belongs to the first family it meets).
    void family_detail(const json& v)
    {
        if (!figures.contains("families"))
            throw asset_error("no families figure");
        // Families keep their listed order, so a colour matching several rules is counted only in
        // the first.
        std::vector<std::pair<std::string, colour_rule>> fams;
        for (const auto& f : figures["families"])
            fams.emplace_back(f["name"].get<std::string>(), colour_rule(f["rule"].get<std::string>()));
        std::map<std::string, std::map<int, int>> hist;
        for (int y = px.min_y; y <= px.max_y; ++y)
            for (int x = px.min_x; x <= px.max_x; ++x) {
                int c = px.at(x, y);
                if (c < 0)
                    continue;
                for (const auto& [name, rule] : fams)
                    if (rule(c)) {
                        ++hist[name][c];
                        break;
                    }
            }
        const char* names[3] = {"r", "g", "b"};
        for (const auto& d : v) {
            std::string name = d["family"].get<std::string>();
            for (int i = 0; i < 3; ++i) {
                if (!d.contains(names[i]))
                    continue;
                auto [lo, hi] = pair_of(d[names[i]]);
                // A family with no pixels keeps 99..-1 and reports that range.
                int have_lo = 99, have_hi = -1;
                // hist[name] creates an empty entry for a name that "families" lacks, so an
                // unknown name behaves as an empty family instead of throwing.
                for (auto [c, n] : hist[name]) {
                    have_lo = std::min(have_lo, channel(c, i));
                    have_hi = std::max(have_hi, channel(c, i));
                }
                if (have_lo != lo || have_hi != hi)
                    fail("family_detail " + name + ": " + names[i] + " runs " + std::to_string(have_lo) + ".." +
                         std::to_string(have_hi) + ", want " + std::to_string(lo) + ".." + std::to_string(hi));
            }
            if (d.contains("commonest"))
                commonest(hist[name], d["commonest"], d.value("fewer", true), "family_detail " + name,
                          d.value("ties", false));
        }
    }

    // The area of positions whose colours meet a rule, joined side by side
    // to a start position: its size and extent.
    void connected(const json& v)
    {
        for (const auto& o : v) {
            colour_rule rule(o["rule"].get<std::string>());
            auto [sx, sy] = pair_of(o["at"]);
            // Transparency and the rule together bound the area. If the start position fails ok,
            // seen stays empty.
            auto ok = [&](int x, int y) { return px.at(x, y) >= 0 && rule(px.at(x, y)); };
            std::set<std::pair<int, int>> seen;
            std::vector<std::pair<int, int>> todo;
            if (ok(sx, sy)) {
                seen.insert({sx, sy});
                todo.push_back({sx, sy});
            }
            // When nothing is reached, columns and rows stay at 1073741824..-1, so any expected
            // extent fails.
            int x0 = 1 << 30, x1 = -1, y0 = 1 << 30, y1 = -1;
            // This is a depth-first fill with an explicit stack. seen.insert marks a position as
            // it is pushed, so none is pushed twice and seen.size() is the area.
            while (!todo.empty()) {
                auto [x, y] = todo.back();
                todo.pop_back();
                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
                const int d[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
                for (auto& s : d)
                    if (ok(x + s[0], y + s[1]) && seen.insert({x + s[0], y + s[1]}).second)
                        todo.push_back({x + s[0], y + s[1]});
            }
            std::string what = "connected from " + at(sx, sy);
            if (o.contains("pixels") && (int)seen.size() != o["pixels"].get<int>())
                fail(what + ": " + std::to_string(seen.size()) + " pixels, want " +
                     std::to_string(o["pixels"].get<int>()));
            if (o.contains("columns") && std::make_pair(x0, x1) != pair_of(o["columns"]))
                fail(what + ": columns " + std::to_string(x0) + ".." + std::to_string(x1));
            if (o.contains("rows") && std::make_pair(y0, y1) != pair_of(o["rows"]))
                fail(what + ": rows " + std::to_string(y0) + ".." + std::to_string(y1));
        }
    }

    // Sums the absolute differences of the three values that channel returns for the two colours.
    static int difference(int a, int b)
    {
        int d = 0;
        for (int i = 0; i < 3; ++i)
            d += std::abs(channel(a, i) - channel(b, i));
        return d;
    }

    // The mean difference (sum over the channels) between stored pixels
    // side by side or one above the other, both inside the rectangle.
    void neighbour_contrast(const json& v)
    {
        for (const auto& o : v) {
            auto [x0, x1, y0, y1] = rect_of(o, px);
            long sum = 0, pairs = 0;
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x) {
                    int c = px.at(x, y);
                    if (c < 0)
                        continue;
                    // Each stored pixel pairs only with its right and lower neighbours, so each
                    // adjacent pair inside the rectangle counts once and pairs crossing its edge
                    // are left out. A fully stored 2×2 rectangle gives 4 pairs.
                    if (x < x1 && px.at(x + 1, y) >= 0) {
                        sum += difference(c, px.at(x + 1, y));
                        ++pairs;
                    }
                    if (y < y1 && px.at(x, y + 1) >= 0) {
                        sum += difference(c, px.at(x, y + 1));
                        ++pairs;
                    }
                }
            // With no pairs the mean is 0, so the check passes only when the wanted mean lies
            // within the tolerance (default 0.05) of 0.
            double mean = pairs ? (double)sum / pairs : 0.0, want = o["mean"].get<double>();
            if (std::abs(mean - want) > o.value("within", 0.05))
                fail("neighbour_contrast " + o.dump() + ": " + decimal(mean, "%.4g"));
        }
    }

};

} // namespace

namespace {

// The returned maps holds references into c, so it must be used while c is alive.
maps maps_of(const figure_context& c) { return maps{c.e.figures, c.px, c.lookup, c.fails}; }

} // namespace

void check_block_map(const json& v, const figure_context& c)
{
    maps m = maps_of(c);
    // block_map takes one object per call, whereas connected and neighbour_contrast loop over
    // items(v) themselves.
    for (const auto& o : items(v))
        m.block_map(o);
}
void check_labels(const json& v, const figure_context& c) { maps_of(c).labels(v); }
void check_label_parts(const json& v, const figure_context& c) { maps_of(c).label_parts(v); }
void check_family_detail(const json& v, const figure_context& c) { maps_of(c).family_detail(v); }
void check_connected(const json& v, const figure_context& c) { maps_of(c).connected(items(v)); }
void check_neighbour_contrast(const json& v, const figure_context& c) { maps_of(c).neighbour_contrast(items(v)); }
