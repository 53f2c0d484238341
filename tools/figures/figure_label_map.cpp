// The "label_map" figure: blocks of the frame, each named by the part that
// covers most of its stored pixels, or '.' where more than half of the
// block is transparent.
#include "figure_label_map.h"
#include "figure_common.h"

#include <algorithm>
#include <map>

using nlohmann::json;

void check_label_map(const json& v, const figure_context& c)
{
    const json& figures = c.e.figures;
    const picture_pixels& px = c.px;
    std::vector<std::string>& fails = c.fails;
    if (!figures.contains("labels")) {
        fails.push_back("label_map: no labels figure");
        return;
    }
    auto labels = figures["labels"]["rows"].get<std::vector<std::string>>();
    // the labels' first row and column lie at their "origin" (default 0, 0)
    int lx = 0, ly = 0;
    if (figures["labels"].contains("origin"))
        lx = figures["labels"]["origin"][0].get<int>(), ly = figures["labels"]["origin"][1].get<int>();
    std::map<char, char> merge;
    if (v.contains("merge"))
        for (const auto& [k, m] : v["merge"].items())
            merge[k.at(0)] = m.get<std::string>().at(0);
    int cw = v["cell"][0].get<int>(), ch = v["cell"][1].get<int>();
    int ox = v.contains("origin") ? v["origin"][0].get<int>() : 0;
    int oy = v.contains("origin") ? v["origin"][1].get<int>() : 0;
    // rows outside "rows_from".."rows_to" do not belong to any block
    int y_from = v.contains("rows_from") ? v["rows_from"].get<int>() : px.min_y;
    int y_to = v.contains("rows_to") ? v["rows_to"].get<int>() : px.max_y;
    int bad = 0, j = 0;
    for (const auto& line : v["rows"]) {
        std::string s = line.get<std::string>();
        for (int i = 0; i < (int)s.size(); ++i) {
            if (s[i] == '?')   // a block left unchecked
                continue;
            int positions = 0, clear = 0;
            std::map<char, int> n;
            for (int y = std::max(oy + j * ch, y_from); y <= std::min(oy + (j + 1) * ch - 1, y_to); ++y)
                for (int x = ox + i * cw; x < ox + (i + 1) * cw; ++x) {
                    ++positions;
                    if (px.at(x, y) < 0) {
                        ++clear;
                        continue;
                    }
                    int r = y - ly, q = x - lx;
                    char l = r >= 0 && q >= 0 && r < (int)labels.size() && q < (int)labels[r].size() ? labels[r][q] : '?';
                    ++n[merge.count(l) ? merge[l] : l];
                }
            int best = 0;
            for (auto [m, k] : n)
                best = std::max(best, k);
            bool ok;
            std::string got;
            if (2 * clear > positions) {
                ok = s[i] == '.';
                got = ".";
            } else {
                // a tie between parts lets either name the block
                ok = n.count(s[i]) && n[s[i]] == best;
                for (auto [m, k] : n)
                    if (k == best)
                        got += m;
            }
            if (!ok && bad++ < 12)
                fails.push_back("label_map block (" + std::to_string(i) + ", " + std::to_string(j) + "): " + got +
                                ", want " + std::string(1, s[i]));
        }
        ++j;
    }
    if (bad > 12)
        fails.push_back("label_map: " + std::to_string(bad) + " blocks differ in all");
}
