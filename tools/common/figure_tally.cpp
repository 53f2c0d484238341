/*
 * Checks two figures about how a picture's pixels spread over its colours. check_spread_figure
 * picks tally or cover by key, and each builds a per-colour histogram and appends one failure line
 * to `fails` on a mismatch. A malformed value becomes one failure line rather than an exception.
 */
#include "figure_tally.h"

#include <algorithm>
#include <functional>
#include <map>

namespace {

// Pixels per colour value; negative values are skipped, so they count in neither figure.
std::map<int, long> histogram(const picture_pixels& px)
{
    std::map<int, long> h;
    for (int v : px.value)
        if (v >= 0)
            ++h[v];
    return h;
}

// {"1": 32, "2": 13}: exactly 32 colours hold one pixel each, 13 two.
void tally(const nlohmann::json& v, const picture_pixels& px, std::vector<std::string>& fails)
{
    // Inverts the histogram: for colours holding {5:1, 7:1, 9:2} pixels this gives {1:2, 2:1}.
    std::map<long, long> colours_holding;
    for (auto [c, n] : histogram(px))
        ++colours_holding[n];
    for (const auto& [pixels, want] : v.items()) {
        // std::stol throws std::invalid_argument or std::out_of_range, both std::logic_error,
        // which check_spread_figure turns into a failure.
        long n = std::stol(pixels);
        if (n < 1)
            throw std::invalid_argument("tally: pixel counts start at 1, not " + pixels);
        // A count that no colour has is compared as zero.
        long have = colours_holding.count(n) ? colours_holding[n] : 0;
        if (have != want.get<long>())
            fails.push_back("tally: " + std::to_string(have) + " colours hold " + pixels + " pixel(s) each, want " +
                            std::to_string(want.get<long>()));
    }
}

// {"share": [1, 2], "colours": 24}: the 24 commonest colours hold at least
// half of the stored pixels and the 23 commonest less than half.
void cover(const nlohmann::json& v, const picture_pixels& px, std::vector<std::string>& fails)
{
    long num = v.at("share").at(0).get<long>(), den = v.at("share").at(1).get<long>();
    long want = v.at("colours").get<long>();
    if (num < 1 || den < num)
        throw std::invalid_argument("cover: the share must lie in (0, 1]");
    std::vector<long> counts;
    long total = 0;
    for (auto [c, n] : histogram(px)) {
        counts.push_back(n);
        total += n;
    }
    std::sort(counts.begin(), counts.end(), std::greater<long>());
    long sum = 0, needed = 0;
    // Takes the commonest colours first until sum/total reaches num/den, compared without
    // division. With counts 5, 3, 2 and share 1/2, the loop stops after 5, since 5*2 >= 10*1, so
    // needed is 1.
    while (needed < static_cast<long>(counts.size()) && sum * den < total * num)
        sum += counts[needed++];
    // With no pixels the loop never runs and needed is 0; this check makes that case fail.
    if (total == 0 || needed != want)
        fails.push_back("cover: the " + std::to_string(needed) + " commonest colours reach " + std::to_string(num) +
                        "/" + std::to_string(den) + " of the " + std::to_string(total) + " pixels, want " +
                        std::to_string(want));
}

} // namespace

bool check_spread_figure(const std::string& key, const nlohmann::json& v, const picture_pixels& px,
                        std::vector<std::string>& fails)
{
    try {
        if (key == "tally")
            tally(v, px, fails);
        else if (key == "cover")
            cover(v, px, fails);
        else
            return false;
    } catch (const std::logic_error& err) {   // a count that does not parse
        fails.push_back("figure \"" + key + "\" is malformed: " + err.what());
    } catch (const nlohmann::json::exception& err) {
        fails.push_back("figure \"" + key + "\" is malformed: " + err.what());
    }
    // True means the key was recognised, even if its value was malformed.
    return true;
}
