// The figure kinds of figure_sizes.h.
#include "figure_sizes.h"
#include "figure_common.h"

#include <algorithm>
#include <functional>
#include <map>

namespace {

std::string range_text(int lo, int hi)
{
    // Gives "3" for a one-value range and "3..7" otherwise.
    return lo == hi ? std::to_string(lo) : std::to_string(lo) + ".." + std::to_string(hi);
}

// The pixels of each colour inside an area: a rectangle {"x": [x0, x1],
// "y": [y0, y1]} (a missing side is the whole frame) or a list of them,
// counted once where they overlap.
std::map<int, int> sizes_within(const picture_pixels& px, const nlohmann::json& in)
{
    // items lets a single rectangle and a list of rectangles be handled alike.
    const nlohmann::json rects = figure::items(in);
    std::map<int, int> sizes;
    // The whole frame is scanned and each cell tested against every rectangle, so a cell covered
    // by several rectangles still counts once.
    for (int y = px.min_y; y <= px.max_y; ++y)
        for (int x = px.min_x; x <= px.max_x; ++x) {
            bool inside = false;
            for (const auto& r : rects) {
                auto within = [&](const char* side, int v) {
                    // A missing side accepts any coordinate, so {"y": [0, 3]} takes every column
                    // of rows 0..3.
                    return !r.contains(side) || (r[side].at(0).get<int>() <= v && v <= r[side].at(1).get<int>());
                };
                inside = inside || (within("x", x) && within("y", y));
            }
            if (inside && px.at(x, y) >= 0)
                ++sizes[px.at(x, y)];
        }
    return sizes;
}

// {"share": [1, 2], "colours": 24}: the 24 commonest colours hold at least
// half of the stored pixels and the 23 commonest less than half.
void cover(const nlohmann::json& v, const std::map<int, int>& pixels_of, std::vector<std::string>& fails)
{
    long num = v.at("share").at(0).get<long>(), den = v.at("share").at(1).get<long>();
    long want = v.at("colours").get<long>();
    // The share num/den must be greater than 0 and at most 1.
    if (num < 1 || den < num)
        throw asset_error("cover: the share must lie in (0, 1]");
    std::vector<long> counts;
    long total = 0;
    for (auto [c, n] : pixels_of) {
        counts.push_back(n);
        total += n;
    }
    std::sort(counts.begin(), counts.end(), std::greater<long>());
    long sum = 0, needed = 0;
    // Adds the largest counts until they reach num/den of the total, cross-multiplied to avoid
    // division. With counts 5, 3, 2 and share 1/2: 0·2 < 10·1 takes 5, then 5·2 < 10·1 is false,
    // so needed is 1.
    while (needed < (long)counts.size() && sum * den < total * num)
        sum += counts[needed++];
    // An empty picture (total 0) fails whatever count is wanted.
    if (total == 0 || needed != want)
        fails.push_back("cover: the " + std::to_string(needed) + " commonest colours reach " + std::to_string(num) +
                        "/" + std::to_string(den) + " of the " + std::to_string(total) + " pixels, want " +
                        std::to_string(want));
}

std::map<int, int> pixels_of_colours(const picture_pixels& px)
{
    std::map<int, int> pixels_of;
    // px.value holds every cell of the picture; negative values are transparent and are not
    // counted.
    for (int c : px.value)
        if (c >= 0)
            ++pixels_of[c];
    return pixels_of;
}

} // namespace

void check_cover(const nlohmann::json& v, const figure_context& c) { cover(v, pixels_of_colours(c.px), c.fails); }

void check_colour_sizes(const nlohmann::json& v, const figure_context& ctx)
{
    const picture_pixels& px = ctx.px;
    std::vector<std::string>& fails = ctx.fails;
    std::map<int, int> pixels_of = pixels_of_colours(px);
    for (const auto& s : figure::items(v)) {
        std::map<int, int> within;
        // Only filled when "in" is present; otherwise the whole-picture counts are used.
        if (s.contains("in"))
            within = sizes_within(px, s["in"]);
        const std::map<int, int>& sizes = s.contains("in") ? within : pixels_of;
        int lo = s.at("pixels").at(0).get<int>(), hi = s.at("pixels").at(1).get<int>();
        // The range must start at 1 at least and not be empty; a bad range throws instead of
        // reporting a miss.
        if (lo < 1 || hi < lo)
            throw asset_error("colour_sizes: pixel range " + range_text(lo, hi) + " is empty");
        int colours = 0, total = 0;
        for (auto [c, n] : sizes)
            if (lo <= n && n <= hi) {
                ++colours;
                total += n;
            }
        std::string what = "colour_sizes: colours of " + range_text(lo, hi) + " pixels" +
                           (s.contains("in") ? " in " + s["in"].dump() : "");
        if (s.contains("colours") && colours != s["colours"].get<int>())
            fails.push_back(what + ": " + std::to_string(colours) + ", want " + std::to_string(s["colours"].get<int>()));
        if (s.contains("total") && total != s["total"].get<int>())
            fails.push_back(what + " fill " + std::to_string(total) + " pixels, want " +
                            std::to_string(s["total"].get<int>()));
    }
}

bool check_size_figure(const std::string& key, const nlohmann::json& v, const picture_pixels& px,
                       std::vector<std::string>& fails)
{
    static const picture_entry none;
    static const pixels_lookup no_lookup = [](const std::string& n) -> const picture_pixels& {
        throw asset_error("no picture " + n);
    };
    return check_family_figure(figure_family::sizes, key, v, {none, px, no_lookup, fails});
}
