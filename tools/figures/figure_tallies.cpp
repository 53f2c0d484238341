// The tally figure kinds of figure_tallies.h.
#include "figure_tallies.h"
#include "figure_common.h"
#include "colour_rule.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

using nlohmann::json;

namespace {

using namespace figure;

// {"80-122": [89, 93], ...}: in each listed row the first and the last
// stored column add up to a number within the range (an outline centred
// on a column, give or take).
void row_end_sums(const json& v, const picture_pixels& px, std::vector<std::string>& fails)
{
    for (const auto& [key, range] : v.items()) {
        auto [y0, y1] = key_range(key);
        int lo = range[0], hi = range[1];
        for (int y = y0; y <= y1; ++y) {
            int first = px.max_x + 1, last = px.min_x - 1;
            for (int x = px.min_x; x <= px.max_x; ++x)
                if (px.at(x, y) >= 0) {
                    first = std::min(first, x);
                    last = x;
                }
            if (last < first)
                fails.push_back("row_end_sums: row " + num(y) + " is empty");
            else if (first + last < lo || first + last > hi)
                fails.push_back("row_end_sums: row " + num(y) + " runs " + num(first) + ".." + num(last) +
                                ", sum " + num(first + last));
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
        fails.push_back("body_rows: nothing stored at (" + num(ax) + ", " + num(ay) + ")");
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
    // (a named reference, not a structured binding: the lambda below uses
    // it, which clang accepts of a binding only from version 16)
    for (const auto& row : v["rows"].items()) {
        const json& want = row.value();
        auto [y0, y1] = key_range(row.key());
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
                fails.push_back("body_rows: the body misses row " + num(y));
            else if (outside("first", first) || outside("last", last))
                fails.push_back("body_rows: row " + num(y) + " of the body runs " + num(first) + ".." + num(last) +
                                ", want " + want.dump());
        }
    }
}

} // namespace

void check_row_end_sums(const json& v, const figure_context& c) { row_end_sums(v, c.px, c.fails); }
void check_body_rows(const json& v, const figure_context& c) { body_rows(v, c.px, c.fails); }

bool check_tally_figure(const std::string& key, const json& v, const picture_pixels& px, const pixels_lookup& lookup,
                        std::vector<std::string>& fails)
{
    static const picture_entry none;
    return check_family_figure(figure_family::tallies, key, v, {none, px, lookup, fails});
}
