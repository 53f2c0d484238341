// The figure kinds of figure_likeness.h, one small function each.
#include "figure_likeness.h"
#include "figure_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>

using nlohmann::json;

namespace {

struct box {
    int x0, x1, y0, y1;
};

std::string num(double v)
{
    char b[32];
    std::snprintf(b, sizeof b, "%.3f", v);
    return b;
}

// One rectangle {"x": [x0, x1], "y": [y0, y1]} or a list of them; a
// missing side means the whole frame.
std::vector<box> boxes_of(const json& v, const picture_pixels& px)
{
    std::vector<box> out;
    if (v.is_null()) {
        out.push_back({px.min_x, px.max_x, px.min_y, px.max_y});
        return out;
    }
    for (const json& r : v.is_array() ? v : json::array({v})) {
        box b{px.min_x, px.max_x, px.min_y, px.max_y};
        if (r.contains("x"))
            b.x0 = r["x"][0].get<int>(), b.x1 = r["x"][1].get<int>();
        if (r.contains("y"))
            b.y0 = r["y"][0].get<int>(), b.y1 = r["y"][1].get<int>();
        out.push_back(b);
    }
    return out;
}

std::set<int> colours_in(const picture_pixels& px, const std::vector<box>& bs)
{
    std::set<int> out;
    for (const box& b : bs)
        for (int y = b.y0; y <= b.y1; ++y)
            for (int x = b.x0; x <= b.x1; ++x)
                if (px.at(x, y) >= 0)
                    out.insert(px.at(x, y));
    return out;
}

std::set<int> colours_of(const picture_pixels& px) { return colours_in(px, boxes_of(json(), px)); }

int channel_step(int a, int b)
{
    int s = 0;
    for (int k = 0; k < 15; k += 5)
        s += std::abs(((a >> k) & 31) - ((b >> k) & 31));
    return s;
}

struct likeness {
    const picture_pixels& px;
    const pixels_lookup& lookup;
    std::vector<std::string>& fails;

    void fail(const std::string& s) { fails.push_back(s); }

    static json listed(const json& v) { return v.is_array() ? v : json::array({v}); }

    // How far apart pairs of rows (or columns) lie: the summed channel
    // difference of the two cells, over the cells of the span where both
    // are stored.
    void steps(const json& v)
    {
        for (const json& f : listed(v)) {
            bool rows = f.value("between", std::string("rows")) == "rows";
            std::vector<std::pair<int, int>> pairs;
            if (f.contains("neighbours"))
                for (int k = f["neighbours"][0].get<int>(); k < f["neighbours"][1].get<int>(); ++k)
                    pairs.push_back({k, k + 1});
            for (const json& p : f.value("pairs", json::array()))
                pairs.push_back({p[0].get<int>(), p[1].get<int>()});
            std::set<std::pair<int, int>> skip;
            for (const json& p : f.value("except_pairs", json::array()))
                skip.insert({p[0].get<int>(), p[1].get<int>()});
            int lo = rows ? px.min_x : px.min_y, hi = rows ? px.max_x : px.max_y;
            if (f.contains("span"))
                lo = f["span"][0].get<int>(), hi = f["span"][1].get<int>();
            long sum = 0, n = 0;
            for (auto [a, b] : pairs) {
                if (skip.count({a, b}))
                    continue;
                long s = 0, m = 0;
                for (int k = lo; k <= hi; ++k) {
                    int ca = rows ? px.at(k, a) : px.at(a, k), cb = rows ? px.at(k, b) : px.at(b, k);
                    if (ca >= 0 && cb >= 0)
                        s += channel_step(ca, cb), ++m;
                }
                if (f.contains("each_at_most") && m && (double)s / m > f["each_at_most"].get<double>())
                    fail("steps between " + std::string(rows ? "rows " : "columns ") + std::to_string(a) + " and " +
                         std::to_string(b) + ": " + num((double)s / m) + ", want at most " + f["each_at_most"].dump());
                sum += s, n += m;
            }
            if (f.contains("mean")) {
                double mean = n ? (double)sum / n : 0;
                if (!n || std::fabs(mean - f["mean"].get<double>()) > f.value("within", 0.005))
                    fail("steps " + f.dump() + ": mean " + num(mean));
            }
        }
    }

    // Colours this picture shares with other pictures: with any of them
    // (and the cells they fill here), or with each of them within a range.
    void palette_overlap(const json& v)
    {
        for (const json& f : listed(v)) {
            std::set<int> mine;
            std::string where = f.value("where", std::string());
            for (int c : colours_of(px))
                if (where.empty() || colour_matches(where, c))
                    mine.insert(c);
            if (f.contains("with_any")) {
                std::set<int> theirs;
                for (const json& name : f["with_any"])
                    for (int c : colours_of(lookup(name.get<std::string>())))
                        theirs.insert(c);
                int colours = 0, cells = 0;
                for (int c : mine)
                    colours += theirs.count(c) > 0;
                for (int c : px.value)
                    cells += c >= 0 && mine.count(c) && theirs.count(c);
                if (f.contains("colours") && colours != f["colours"].get<int>())
                    fail("palette_overlap with any of " + f["with_any"].dump() + ": " + std::to_string(colours) +
                         " colours, want " + f["colours"].dump());
                if (f.contains("cells") && cells != f["cells"].get<int>())
                    fail("palette_overlap with any of " + f["with_any"].dump() + ": " + std::to_string(cells) +
                         " cells, want " + f["cells"].dump());
            }
            for (const json& name : f.value("with_each", json::array())) {
                std::set<int> theirs = colours_of(lookup(name.get<std::string>()));
                int n = 0;
                for (int c : mine)
                    n += theirs.count(c) > 0;
                if (n < f.value("min", 0) || n > f.value("max", 1 << 30))
                    fail("palette_overlap with " + name.get<std::string>() + ": " + std::to_string(n) +
                         " colours, want " + f.value("min", json(0)).dump() + ".." + f.value("max", json("any")).dump());
            }
        }
    }
};

} // namespace

bool check_likeness_figure(const std::string& key, const json& v, const picture_pixels& px,
                           const pixels_lookup& lookup, std::vector<std::string>& fails)
{
    likeness k{px, lookup, fails};
    if (key == "steps") k.steps(v);
    else if (key == "palette_overlap") k.palette_overlap(v);
    else return false;
    return true;
}
