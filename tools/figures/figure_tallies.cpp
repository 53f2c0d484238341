// The tally figure kinds of figure_tallies.h.
#include "figure_tallies.h"
#include "colour_rule.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

using nlohmann::json;

namespace {

std::string text(int v) { return std::to_string(v); }

// {"map": [[a, b, c], [d, e, f]], "x": [x0, x1], "y": [y0, y1], "where": RULE,
//  "stored": N, "same_colour": N}: the stored cells of the rectangle whose
// colour keeps the rule, and how many of them have the colour of the cell
// at (a x + b y + c, d x + e y + f) of this picture. With "of" that cell is
// the other picture's, with "divide": [p, q] its column and row are divided
// by p and q (rounded down: a picture drawn at another scale), "there": RULE
// keeps only partners whose colour meets it; "both" counts the cells whose
// partner is stored, "near" those whose partner lies within "within" steps
// (default 1) in each channel.
void map_matches(const json& v, const picture_pixels& px, const pixels_lookup& lookup,
                 std::vector<std::string>& fails)
{
    auto floor_div = [](int n, int d) { return n / d - ((n % d != 0) && ((n < 0) != (d < 0))); };
    for (const json& f : v.is_array() ? v : json::array({v})) {
        const json& m = f["map"];
        int a = m[0][0], b = m[0][1], c = m[0][2], d = m[1][0], e = m[1][1], g = m[1][2];
        int p = 1, q = 1;
        if (f.contains("divide"))
            p = f["divide"][0], q = f["divide"][1];
        if (p <= 0 || q <= 0)
            throw asset_error("map_matches divides by a number below 1");
        const picture_pixels& there = f.contains("of") ? lookup(f["of"].get<std::string>()) : px;
        int x0 = px.min_x, x1 = px.max_x, y0 = px.min_y, y1 = px.max_y;
        if (f.contains("x"))
            x0 = f["x"][0], x1 = f["x"][1];
        if (f.contains("y"))
            y0 = f["y"][0], y1 = f["y"][1];
        std::optional<colour_rule> rule, rule_there;
        if (f.contains("where"))
            rule.emplace(f["where"].get<std::string>());
        if (f.contains("there"))
            rule_there.emplace(f["there"].get<std::string>());
        int within = f.value("within", 1);
        int stored = 0, same = 0, both = 0, near = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                int here = px.at(x, y);
                if (here < 0 || (rule && !(*rule)(here)))
                    continue;
                ++stored;
                int other = there.at(floor_div(a * x + b * y + c, p), floor_div(d * x + e * y + g, q));
                if (other < 0 || (rule_there && !(*rule_there)(other)))
                    continue;
                same += other == here;
                ++both;
                bool close = true;
                for (int shift = 0; shift < 15; shift += 5)
                    close = close && std::abs(((here >> shift) & 31) - ((other >> shift) & 31)) <= within;
                near += close;
            }
        if (f.contains("stored") && stored != f["stored"].get<int>())
            fails.push_back("map_matches " + f.dump() + ": " + text(stored) + " cells");
        if (f.contains("same_colour") && same != f["same_colour"].get<int>())
            fails.push_back("map_matches " + f.dump() + ": " + text(same) + " of the same colour");
        if (f.contains("both") && both != f["both"].get<int>())
            fails.push_back("map_matches " + f.dump() + ": " + text(both) + " with a partner");
        if (f.contains("near") && near != f["near"].get<int>())
            fails.push_back("map_matches " + f.dump() + ": " + text(near) + " near their partner");
    }
}

// {"80-122": [89, 93], ...}: in each listed row the first and the last
// stored column add up to a number within the range (an outline centred
// on a column, give or take).
void row_end_sums(const json& v, const picture_pixels& px, std::vector<std::string>& fails)
{
    for (const auto& [key, range] : v.items()) {
        auto dash = key.find('-', 1);
        int y0 = std::stoi(key.substr(0, dash)), y1 = dash == std::string::npos ? y0 : std::stoi(key.substr(dash + 1));
        int lo = range[0], hi = range[1];
        for (int y = y0; y <= y1; ++y) {
            int first = px.max_x + 1, last = px.min_x - 1;
            for (int x = px.min_x; x <= px.max_x; ++x)
                if (px.at(x, y) >= 0) {
                    first = std::min(first, x);
                    last = x;
                }
            if (last < first)
                fails.push_back("row_end_sums: row " + text(y) + " is empty");
            else if (first + last < lo || first + last > hi)
                fails.push_back("row_end_sums: row " + text(y) + " runs " + text(first) + ".." + text(last) +
                                ", sum " + text(first + last));
        }
    }
}

// {"at": [x, y], "rows": {"1-9": {"first": [48, 61], "last": [157, 161]}, ...}}:
// the piece of stored pixels joined side by side to `at` (a body apart
// from the specks around it); in each listed row its first and last
// column lie within the ranges.
void body_rows(const json& v, const picture_pixels& px, std::vector<std::string>& fails)
{
    int w = px.max_x - px.min_x + 1, h = px.max_y - px.min_y + 1;
    std::vector<char> in(w * h, 0);
    auto index = [&](int x, int y) { return (y - px.min_y) * w + (x - px.min_x); };
    int ax = v["at"][0], ay = v["at"][1];
    if (px.at(ax, ay) < 0) {
        fails.push_back("body_rows: nothing stored at (" + text(ax) + ", " + text(ay) + ")");
        return;
    }
    std::vector<std::pair<int, int>> todo{{ax, ay}};
    in[index(ax, ay)] = 1;
    while (!todo.empty()) {
        auto [x, y] = todo.back();
        todo.pop_back();
        const int step[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (const auto& d : step) {
            int nx = x + d[0], ny = y + d[1];
            if (px.at(nx, ny) >= 0 && !in[index(nx, ny)]) {
                in[index(nx, ny)] = 1;
                todo.push_back({nx, ny});
            }
        }
    }
    for (const auto& [key, want] : v["rows"].items()) {
        auto dash = key.find('-', 1);
        int y0 = std::stoi(key.substr(0, dash)), y1 = dash == std::string::npos ? y0 : std::stoi(key.substr(dash + 1));
        for (int y = y0; y <= y1; ++y) {
            int first = px.max_x + 1, last = px.min_x - 1;
            for (int x = px.min_x; x <= px.max_x && y >= px.min_y && y <= px.max_y; ++x)
                if (in[index(x, y)]) {
                    first = std::min(first, x);
                    last = x;
                }
            auto outside = [&](const char* end, int value) {
                return want.contains(end) && (value < want[end][0].get<int>() || value > want[end][1].get<int>());
            };
            if (last < first)
                fails.push_back("body_rows: the body misses row " + text(y));
            else if (outside("first", first) || outside("last", last))
                fails.push_back("body_rows: row " + text(y) + " of the body runs " + text(first) + ".." + text(last) +
                                ", want " + want.dump());
        }
    }
}

} // namespace

bool check_tally_figure(const std::string& key, const json& v, const picture_pixels& px, const pixels_lookup& lookup,
                        std::vector<std::string>& fails)
{
    if (key == "map_matches")
        map_matches(v, px, lookup, fails);
    else if (key == "row_end_sums")
        row_end_sums(v, px, fails);
    else if (key == "body_rows")
        body_rows(v, px, fails);
    else
        return false;
    return true;
}
