// The figure kinds of figure_likeness.h, one small function each.
#include "figure_likeness.h"
#include "figure_common.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>

using nlohmann::json;

namespace {

using namespace figure;

// Sums the absolute differences of the three 5-bit fields at bits 0, 5 and 10 of two packed
// colours, ignoring any higher bits. For a = 33 (fields 1, 1, 0) and b = 0 the result is 2, and
// the largest possible is 3 × 31 = 93.
int channel_step(int a, int b)
{
    int s = 0;
    for (int k = 0; k < 15; k += 5)
        s += std::abs(((a >> k) & 31) - ((b >> k) & 31));
    return s;
}

// Holds only references to the picture, the lookup and the failure list, so it must not outlive
// the figure_context it was built from.
struct likeness {
    const picture_pixels& px;
    const pixels_lookup& lookup;
    std::vector<std::string>& fails;

    void fail(const std::string& s) { fails.push_back(s); }

    // How far apart pairs of rows (or columns) lie: the summed channel
    // difference of the two cells, over the cells of the span where both
    // are stored.
    void steps(const json& v)
    {
        for (const json& f : items(v)) {
            // With "between" set to anything other than "rows", a and b name columns, and k walks
            // down them instead of across.
            bool rows = f.value("between", std::string("rows")) == "rows";
            std::vector<std::pair<int, int>> pairs;
            // "neighbours" [3, 6] adds (3, 4), (4, 5) and (5, 6): the second bound is the last
            // index reached, not the count of pairs.
            if (f.contains("neighbours"))
                for (int k = f["neighbours"][0].get<int>(); k < f["neighbours"][1].get<int>(); ++k)
                    pairs.push_back({k, k + 1});
            for (const json& p : f.value("pairs", json::array()))
                pairs.push_back({p[0].get<int>(), p[1].get<int>()});
            std::set<std::pair<int, int>> skip;
            for (const json& p : f.value("except_pairs", json::array()))
                skip.insert({p[0].get<int>(), p[1].get<int>()});
            // The span runs along the compared lines, so along x for rows and along y for columns,
            // inclusive at both ends.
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
                    // A position where either cell is transparent (negative) is skipped, so m
                    // counts only the cells stored in both lines.
                    if (ca >= 0 && cb >= 0)
                        s += channel_step(ca, cb), ++m;
                }
                // The per-pair limit applies to the mean step per shared cell. A pair with no
                // shared stored cells is not tested.
                if (f.contains("each_at_most") && m && (double)s / m > f["each_at_most"].get<double>())
                    fail("steps between " + std::string(rows ? "rows " : "columns ") + std::to_string(a) + " and " +
                         std::to_string(b) + ": " + decimal((double)s / m, "%.3f") + ", want at most " + f["each_at_most"].dump());
                // The overall mean pools cells across pairs, so pairs with more shared cells weigh
                // more. A pair summing 10 over 10 cells and one summing 0 over 2 cells give 10 /
                // 12 ≈ 0.833, not 0.5.
                sum += s, n += m;
            }
            if (f.contains("mean")) {
                double mean = n ? (double)sum / n : 0;
                // With no shared cells in any pair, the mean check fails outright. The default
                // tolerance is 0.005.
                if (!n || std::fabs(mean - f["mean"].get<double>()) > f.value("within", 0.005))
                    fail("steps " + f.dump() + ": mean " + decimal(mean, "%.3f"));
            }
        }
    }

};

} // namespace

void check_steps(const json& v, const figure_context& c)
{
    likeness k{c.px, c.lookup, c.fails};
    k.steps(v);
}

bool check_likeness_figure(const std::string& key, const json& v, const picture_pixels& px,
                           const pixels_lookup& lookup, std::vector<std::string>& fails)
{
    // Likeness checks never read the entry, so one static default entry serves every call.
    static const picture_entry none;
    return check_family_figure(figure_family::likeness, key, v, {none, px, lookup, fails});
}
