/*
 * Checks a picture's "colour_sizes" figure against its stored pixels, and returns false for any
 * other key so that the caller can try its other figure checks. It first counts the opaque pixels
 * of each colour. Then each spec's inclusive "pixels" range selects the colours whose count falls
 * inside it, and their number and summed pixels are compared with the optional "colours" and
 * "total". Each mismatch is added to `fails` as one message. A range below 1 or reversed throws
 * asset_error instead.
 */
#include "figure_sizes.h"

#include <map>

namespace {

std::string range_text(int lo, int hi)
{
    return lo == hi ? std::to_string(lo) : std::to_string(lo) + ".." + std::to_string(hi);
}

} // namespace

bool check_size_figure(const std::string& key, const nlohmann::json& v, const picture_pixels& px,
                       std::vector<std::string>& fails)
{
    if (key != "colour_sizes")
        return false;
    std::map<int, int> pixels_of;
    for (int c : px.value)
        if (c >= 0)
            ++pixels_of[c];
    // A single object is treated as a list of one spec.
    const nlohmann::json list = v.is_array() ? v : nlohmann::json::array({v});
    for (const auto& s : list) {
        int lo = s.at("pixels").at(0).get<int>(), hi = s.at("pixels").at(1).get<int>();
        if (lo < 1 || hi < lo)
            throw asset_error("colour_sizes: pixel range " + range_text(lo, hi) + " is empty");
        int colours = 0, total = 0;
        // With counts {red: 3, blue: 10} and a range of 1..5, only red matches, so colours is 1
        // and total is 3.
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
