#include "figure_sizes.h"

#include <algorithm>
#include <functional>
#include <map>

namespace {

std::string range_text(int lo, int hi)
{
    return lo == hi ? std::to_string(lo) : std::to_string(lo) + ".." + std::to_string(hi);
}

// {"share": [1, 2], "colours": 24}: the 24 commonest colours hold at least
// half of the stored pixels and the 23 commonest less than half.
void cover(const nlohmann::json& v, const std::map<int, int>& pixels_of, std::vector<std::string>& fails)
{
    long num = v.at("share").at(0).get<long>(), den = v.at("share").at(1).get<long>();
    long want = v.at("colours").get<long>();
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
    while (needed < (long)counts.size() && sum * den < total * num)
        sum += counts[needed++];
    if (total == 0 || needed != want)
        fails.push_back("cover: the " + std::to_string(needed) + " commonest colours reach " + std::to_string(num) +
                        "/" + std::to_string(den) + " of the " + std::to_string(total) + " pixels, want " +
                        std::to_string(want));
}

} // namespace

bool check_size_figure(const std::string& key, const nlohmann::json& v, const picture_pixels& px,
                       std::vector<std::string>& fails)
{
    if (key != "colour_sizes" && key != "cover")
        return false;
    std::map<int, int> pixels_of;
    for (int c : px.value)
        if (c >= 0)
            ++pixels_of[c];
    if (key == "cover") {
        cover(v, pixels_of, fails);
        return true;
    }
    const nlohmann::json list = v.is_array() ? v : nlohmann::json::array({v});
    for (const auto& s : list) {
        int lo = s.at("pixels").at(0).get<int>(), hi = s.at("pixels").at(1).get<int>();
        if (lo < 1 || hi < lo)
            throw asset_error("colour_sizes: pixel range " + range_text(lo, hi) + " is empty");
        int colours = 0, total = 0;
        for (auto [c, n] : pixels_of)
            if (lo <= n && n <= hi) {
                ++colours;
                total += n;
            }
        std::string what = "colour_sizes: colours of " + range_text(lo, hi) + " pixels";
        if (s.contains("colours") && colours != s["colours"].get<int>())
            fails.push_back(what + ": " + std::to_string(colours) + ", want " + std::to_string(s["colours"].get<int>()));
        if (s.contains("total") && total != s["total"].get<int>())
            fails.push_back(what + " fill " + std::to_string(total) + " pixels, want " +
                            std::to_string(s["total"].get<int>()));
    }
    return true;
}
