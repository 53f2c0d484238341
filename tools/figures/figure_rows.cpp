// Rows that recur: for listed pairs of rows, how many columns of a stretch
// hold the same colour in both (and whether the rest differ by at most one
// step per channel); every other pair of rows at most so many.
#include "figure_rows.h"
#include "figure_common.h"

#include <cstdlib>
#include <set>

using nlohmann::json;

namespace {

using namespace figure;

// {"x": [x0, x1], "y": [y0, y1], "pairs": [{"rows": [a, b], "same": N or [lo, hi],
//   "rest_within_one": true}, ...], "others_at_most": N}
void row_matches(const json& f, const picture_pixels& px, std::vector<std::string>& fails)
{
    int x0 = f.contains("x") ? f["x"][0].get<int>() : px.min_x, x1 = f.contains("x") ? f["x"][1].get<int>() : px.max_x;
    int y0 = f.contains("y") ? f["y"][0].get<int>() : px.min_y, y1 = f.contains("y") ? f["y"][1].get<int>() : px.max_y;
    auto same = [&](int a, int b, bool& near) {
        int n = 0;
        near = true;
        for (int x = x0; x <= x1; ++x) {
            int ca = px.at(x, a), cb = px.at(x, b);
            if (ca < 0 || cb < 0)
                continue;
            if (ca == cb)
                ++n;
            else if (!within(ca, cb, 1))
                near = false;
        }
        return n;
    };
    std::set<std::pair<int, int>> listed;
    for (const json& p : f.value("pairs", json::array())) {
        int a = p["rows"][0].get<int>(), b = p["rows"][1].get<int>();
        listed.insert({std::min(a, b), std::max(a, b)});
        bool near = false;
        int n = same(a, b, near);
        const json& want = p["same"];
        int lo = want.is_array() ? want[0].get<int>() : want.get<int>();
        int hi = want.is_array() ? want[1].get<int>() : lo;
        std::string rows = "rows " + std::to_string(a) + " and " + std::to_string(b);
        if (n < lo || n > hi)
            fails.push_back("row_matches: " + rows + " share " + std::to_string(n) + " colours, want " + want.dump());
        if (p.value("rest_within_one", false) && !near)
            fails.push_back("row_matches: " + rows + " differ by more than one step somewhere");
    }
    if (f.contains("others_at_most")) {
        int limit = f["others_at_most"].get<int>();
        for (int a = y0; a <= y1; ++a)
            for (int b = a + 1; b <= y1; ++b) {
                if (listed.count({a, b}))
                    continue;
                bool near = false;
                int n = same(a, b, near);
                if (n > limit)
                    fails.push_back("row_matches: rows " + std::to_string(a) + " and " + std::to_string(b) + " share " +
                                    std::to_string(n) + " colours, want at most " + std::to_string(limit));
            }
    }
}

} // namespace

void check_row_matches(const json& v, const figure_context& c)
{
    for (const json& f : items(v))
        row_matches(f, c.px, c.fails);
}

bool check_rows_figure(const std::string& key, const json& v, const picture_pixels& px, std::vector<std::string>& fails)
{
    static const picture_entry none;
    static const pixels_lookup no_lookup = [](const std::string& n) -> const picture_pixels& {
        throw asset_error("no picture " + n);
    };
    return check_family_figure(figure_family::rows, key, v, {none, px, no_lookup, fails});
}
