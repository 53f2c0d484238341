// The figure kinds of figure_stones.h.
#include "figure_stones.h"
#include "figure_common.h"
#include "figure_rules.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

using nlohmann::json;

namespace {

using namespace figure;

// A stated figure rounded to one decimal: true when v rounds to it.
bool rounds_to(double v, double stated, double half = 0.05) { return std::fabs(v - stated) <= half + 1e-9; }

// One connected stone: its label n, its cells in scan order, and how many of those cells hold each
// colour.
struct stone {
    int n = 0;
    std::vector<std::pair<int, int>> cells;
    std::map<int, int> colours;
};

// Labels the stones of a picture once (through label_stones), then gathers each stone's cells and
// colour counts so later checks can walk by stone or by cell.
struct stones_of {
    const picture_pixels& px;
    int joint, count = 0, w, h;
    std::vector<int> label;
    // Labels start at 1, so stone s is list[s - 1].
    std::vector<stone> list;   // list[i] is stone i + 1

    stones_of(const picture_pixels& p, int j, const json& splits) : px(p), joint(j)
    {
        w = px.max_x - px.min_x + 1;
        h = px.max_y - px.min_y + 1;
        // Fills count with the number of stones found.
        label = label_stones(px, joint, splits, count);
        list.resize(count);
        for (int y = px.min_y; y <= px.max_y; ++y)
            for (int x = px.min_x; x <= px.max_x; ++x) {
                int s = at(x, y);
                if (s > 0) {
                    list[s - 1].n = s;
                    list[s - 1].cells.push_back({x, y});
                    ++list[s - 1].colours[px.at(x, y)];
                }
            }
    }
    // Gives -1 outside the frame, 0 for joint or transparent cells, and the stone number
    // otherwise; callers test > 0 for "part of a stone".
    int at(int x, int y) const
    {
        if (x < px.min_x || x > px.max_x || y < px.min_y || y > px.max_y)
            return -1;
        return label[(y - px.min_y) * w + (x - px.min_x)];
    }
    // A raw colour comparison, so a cell counts as joint whatever stone labels surround it.
    bool is_joint(int x, int y) const { return px.at(x, y) == joint; }
};

struct stone_check {
    const picture_pixels& px;
    const pixels_lookup& lookup;
    std::vector<std::string>& fails;

    void fail(const std::string& s) { fails.push_back(s); }

    void table_row(const stones_of& st, const json& r)
    {
        int n = r["n"].get<int>();
        std::string who = "stones: stone " + std::to_string(n);
        if (n < 1 || n > st.count) {
            fail(who + " does not exist");
            return;
        }
        const stone& s = st.list[n - 1];
        // The bounding box starts from the sentinels 1 << 20 and -1 and shrinks onto the stone's
        // cells.
        int x0 = 1 << 20, x1 = -1, y0 = 1 << 20, y1 = -1;
        double sr = 0, sg = 0, sb = 0;
        for (auto [x, y] : s.cells) {
            x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
            int c = px.at(x, y);
            sr += red(c), sg += green(c), sb += blue(c);
        }
        int np = (int)s.cells.size();
        auto span = [&](const char* k, int a, int b) {
            if (r.contains(k) && (a != r[k][0].get<int>() || b != r[k][1].get<int>()))
                fail(who + ": " + k + " " + std::to_string(a) + ".." + std::to_string(b) + ", want " + r[k].dump());
        };
        span("x", x0, x1);
        span("y", y0, y1);
        if (r.contains("pixels") && np != r["pixels"].get<int>())
            fail(who + ": " + std::to_string(np) + " pixels, want " + r["pixels"].dump());
        if (r.contains("cut")) {
            std::string cut;
            // The frame edges the stone's box touches, in the order top, left, right, bottom: a
            // stone spanning min_y and max_x gives "top right", and one touching no edge gives
            // "none".
            if (y0 == px.min_y) cut += " top";
            if (x0 == px.min_x) cut += " left";
            if (x1 == px.max_x) cut += " right";
            if (y1 == px.max_y) cut += " bottom";
            cut = cut.empty() ? "none" : cut.substr(1);
            if (cut != r["cut"].get<std::string>())
                fail(who + ": cut by " + cut + ", want " + r["cut"].get<std::string>());
        }
        if (r.contains("family")) {
            // The family comes from the stone's mean green-minus-red and blue-minus-red over its
            // pixels.
            std::string f = stone_family((sg - sr) / np, (sb - sr) / np);
            if (f != r["family"].get<std::string>())
                fail(who + ": family " + f + " (tint " + decimal((sg - sr) / np, "%.2f") + ", " + decimal((sb - sr) / np, "%.2f") + "), want " +
                     r["family"].get<std::string>());
        }
        if (r.contains("mean")) {
            // The average of r, g and b over the stone. rounds_to with its default half of 0.05
            // means a stated 12.3 accepts 12.25 to 12.35.
            double m = (sr + sg + sb) / np / 3;
            if (!rounds_to(m, r["mean"].get<double>()))
                fail(who + ": mean channel value " + decimal(m, "%.3f") + ", want " + r["mean"].dump());
        }
        // Every colour tied for the top count must be listed and nothing else; "count", when
        // present, must equal that top count.
        if (r.contains("commonest")) {
            int top = 0;
            for (auto [c, k] : s.colours)
                top = std::max(top, k);
            std::set<int> have, want;
            for (auto [c, k] : s.colours)
                if (k == top)
                    have.insert(c);
            for (const json& c : r["commonest"])
                want.insert(colour_of(c));
            if (have != want || (r.contains("count") && top != r["count"].get<int>())) {
                std::string t;
                for (int c : have)
                    t += " " + hex(c);
                fail(who + ": commonest" + t + " (" + std::to_string(top) + "), want " + r["commonest"].dump() + " (" +
                     r.value("count", json("any")).dump() + ")");
            }
        }
        if (r.contains("colours") && (int)s.colours.size() != r["colours"].get<int>())
            fail(who + ": " + std::to_string(s.colours.size()) + " colours, want " + r["colours"].dump());
        if (r.contains("ramp")) {
            std::vector<int> have, want;
            for (auto [c, k] : s.colours)
                have.push_back(c);
            // Colours are ordered brightest first. stable_sort keeps the map's ascending colour
            // order among equal brightness, so the expected ramp must list such ties in that
            // order.
            std::stable_sort(have.begin(), have.end(), [](int a, int b) { return brightness(a) > brightness(b); });
            for (const json& c : r["ramp"])
                want.push_back(colour_of(c));
            if (have != want) {
                std::string t;
                for (int c : have)
                    t += " " + hex(c);
                fail(who + ": shades" + t + ", want " + r["ramp"].dump());
            }
        }
        for (const char* k : {"lightest", "darkest"}) {
            if (!r.contains(k))
                continue;
            bool light = k[0] == 'l';
            // Sentinels -1 and 1 << 20 lie outside any brightness. A second colour at the best
            // value makes ties 2, and that fails even when it is the listed colour.
            int best = light ? -1 : 1 << 20, ties = 0, which = -1;
            for (auto [c, cnt] : s.colours) {
                int v = brightness(c);
                if (v == best)
                    ++ties;
                else if (light ? v > best : v < best)
                    best = v, ties = 1, which = c;
            }
            if (ties != 1 || which != colour_of(r[k]))
                fail(who + ": " + k + " " + hex(which) + (ties != 1 ? " (tied)" : "") + ", want " + r[k].get<std::string>());
        }
    }

    // Widths of joint runs with a stone pixel at both ends, along rows or
    // columns: how many are 1, 2, 3 and 4 or more wide.
    std::array<int, 4> widths(const stones_of& st, bool rows)
    {
        std::array<int, 4> out{};
        int outer0 = rows ? px.min_y : px.min_x, outer1 = rows ? px.max_y : px.max_x;
        int inner0 = rows ? px.min_x : px.min_y, inner1 = rows ? px.max_x : px.max_y;
        for (int o = outer0; o <= outer1; ++o) {
            auto cell = [&](int i) { return rows ? std::make_pair(i, o) : std::make_pair(o, i); };
            for (int i = inner0; i <= inner1; ++i) {
                auto [x, y] = cell(i);
                if (!st.is_joint(x, y))
                    continue;
                int j = i;
                while (j + 1 <= inner1 && st.is_joint(cell(j + 1).first, cell(j + 1).second))
                    ++j;
                auto [ax, ay] = cell(i - 1);
                auto [bx, by] = cell(j + 1);
                if (i > inner0 && j < inner1 && st.at(ax, ay) > 0 && st.at(bx, by) > 0)
                    ++out[std::min(3, j - i)];
                // Jumps to the run's end so the next pass of the loop starts after it and no cell
                // of a run is counted twice.
                i = j;
            }
        }
        return out;
    }

    void check_stones(const json& v)
    {
        // Only the joint colour and the splits shape the labels; every other key is a test on the
        // labelled stones.
        stones_of st(px, colour_of(v["joint"]), v.value("splits", json::array()));
        if (v.contains("count") && st.count != v["count"].get<int>())
            fail("stones: " + std::to_string(st.count) + " stones, want " + v["count"].dump());
        for (const json& r : v.value("table", json::array()))
            table_row(st, r);
        for (const char* k : {"row_widths", "column_widths"}) {
            if (!v.contains(k))
                continue;
            std::array<int, 4> got = widths(st, k[0] == 'r');
            // The four counts are compared as a JSON array, such as [12, 3, 0, 1].
            if (json(got) != v[k])
                fail(std::string("stones: ") + k + " " + json(got).dump() + ", want " + v[k].dump());
        }
        if (v.contains("corner_contacts")) {
            int contacts = 0;
            std::set<std::pair<int, int>> pairs;
            // Each 2x2 window is tried on both diagonals: two different stones on one diagonal,
            // joint pixels on the other. contacts counts windows and diagonals, while pairs counts
            // distinct stone pairs.
            for (int y = px.min_y; y < px.max_y; ++y)
                for (int x = px.min_x; x < px.max_x; ++x)
                    for (int d = 0; d < 2; ++d) {
                        // one diagonal holds two stones, the other two joint pixels
                        int a = st.at(x, y + d), b = st.at(x + 1, y + 1 - d);
                        if (a > 0 && b > 0 && a != b && st.is_joint(x, y + 1 - d) && st.is_joint(x + 1, y + d)) {
                            ++contacts;
                            pairs.insert({std::min(a, b), std::max(a, b)});
                        }
                    }
            json got = {{"contacts", contacts}, {"pairs", (int)pairs.size()}};
            if (got != v["corner_contacts"])
                fail("stones: corner contacts " + got.dump() + ", want " + v["corner_contacts"].dump());
        }
        if (v.contains("uncut_colours")) {
            // Only stones whose cells touch no frame edge count; the figure is the fewest and the
            // most colours any of them uses, as [lo, hi].
            int lo = 1 << 20, hi = -1;
            for (const stone& t : st.list) {
                bool cut = false;
                for (auto [x, y] : t.cells)
                    cut = cut || x == px.min_x || x == px.max_x || y == px.min_y || y == px.max_y;
                if (!cut)
                    lo = std::min(lo, (int)t.colours.size()), hi = std::max(hi, (int)t.colours.size());
            }
            if (json({lo, hi}) != v["uncut_colours"])
                fail("stones: the stones no edge cuts use " + std::to_string(lo) + " to " + std::to_string(hi) +
                     " colours, want " + v["uncut_colours"].dump());
        }
        // A stone pixel of a listed colour counts once when a joint pixel lies directly below or
        // directly right of it, even when both do.
        if (v.contains("dark_touch")) {
            std::set<int> dark;
            for (const json& c : v["dark_touch"]["colours"])
                dark.insert(colour_of(c));
            int n = 0;
            for (int y = px.min_y; y <= px.max_y; ++y)
                for (int x = px.min_x; x <= px.max_x; ++x)
                    if (st.at(x, y) > 0 && dark.count(px.at(x, y)))
                        n += st.is_joint(x, y + 1) || st.is_joint(x + 1, y);
            if (n != v["dark_touch"]["below_or_right"].get<int>())
                fail("stones: " + std::to_string(n) + " of the darkest pixels touch a joint below or right, want " +
                     v["dark_touch"]["below_or_right"].dump());
        }
        const json means = v.value("row_means", json::object());
        for (const auto& [rows, want] : means.items()) {
            // The key names the rows y0..y1; every stone pixel in those rows counts, across the
            // whole width.
            auto [y0, y1] = key_range(rows);
            double total = 0;
            int n = 0;
            for (int y = y0; y <= y1; ++y)
                for (int x = px.min_x; x <= px.max_x; ++x)
                    if (st.at(x, y) > 0)
                        total += brightness(px.at(x, y)), ++n;
            // The brightness total is divided by three, as in table_row's "mean", and then held to
            // the same tolerance of 0.05.
            double m = n ? total / n / 3 : 0;
            if (!rounds_to(m, want.get<double>()))
                fail("stones: rows " + rows + " mean channel value " + decimal(m, "%.3f") + ", want " + want.dump());
        }
        // Every stone holding any colour that keeps the rule must be one of "stones"; listed
        // stones holding no such colour pass.
        for (const json& o : v.value("only_in", json::array())) {
            std::set<int> allowed;
            for (const json& k : o["stones"])
                allowed.insert(k.get<int>());
            std::set<int> found;
            for (const stone& t : st.list)
                for (auto [c, k] : t.colours)
                    if (colour_matches(o["where"].get<std::string>(), c))
                        found.insert(t.n);
            for (int k : found)
                if (!allowed.count(k))
                    fail("stones: stone " + std::to_string(k) + " holds colours with " + o["where"].get<std::string>());
        }
        for (const json& k : v.value("grey_only", json::array())) {
            int n = k.get<int>();
            // Stone numbers out of range are passed over without a failure.
            if (n >= 1 && n <= st.count)
                for (auto [c, cnt] : st.list[n - 1].colours)
                    if (red(c) != green(c) || green(c) != blue(c))
                        fail("stones: stone " + std::to_string(n) + " holds the tinted " + hex(c));
        }
        for (const json& o : v.value("colour_stones", json::array())) {
            int c = colour_of(o["colour"]);
            std::string who = "stones: " + hex(c);
            int holders = 0;
            for (const stone& t : st.list)
                holders += t.colours.count(c) > 0;
            // Pixels of colour c in stone n, or 0 when n is not a stone or the stone lacks c.
            auto in = [&](int n) {
                auto it = n >= 1 && n <= st.count ? st.list[n - 1].colours.find(c) : st.list[0].colours.end();
                return n >= 1 && n <= st.count && it != st.list[n - 1].colours.end() ? it->second : 0;
            };
            if (o.contains("in_stones") && holders != o["in_stones"].get<int>())
                fail(who + " is in " + std::to_string(holders) + " stones, want " + o["in_stones"].dump());
            const json per = o.value("stones", json::object());
            // The keys are stone numbers written as text and read with stoi.
            for (const auto& [k, want] : per.items())
                if (in(std::stoi(k)) != want.get<int>())
                    fail(who + " has " + std::to_string(in(std::stoi(k))) + " pixels in stone " + k + ", want " + want.dump());
            if (o.contains("group")) {
                int n = 0;
                for (const json& k : o["group"]["stones"])
                    n += in(k.get<int>());
                if (n != o["group"]["pixels"].get<int>())
                    fail(who + " has " + std::to_string(n) + " pixels in stones " + o["group"]["stones"].dump() + ", want " +
                         o["group"]["pixels"].dump());
            }
        }
        // A stone's tint is its mean green-minus-red and blue-minus-red; a pixel counts when both
        // of its differences lie within 1 of that mean.
        if (v.contains("tint_within_one")) {
            int within = 0;
            for (const stone& s : st.list) {
                double gr = 0, br = 0;
                for (auto [x, y] : s.cells) {
                    int c = px.at(x, y);
                    gr += green(c) - red(c), br += blue(c) - red(c);
                }
                gr /= s.cells.size(), br /= s.cells.size();
                for (auto [x, y] : s.cells) {
                    int c = px.at(x, y);
                    within += std::fabs(green(c) - red(c) - gr) <= 1 && std::fabs(blue(c) - red(c) - br) <= 1;
                }
            }
            if (within != v["tint_within_one"].get<int>())
                fail("stones: " + std::to_string(within) + " stone pixels within one step of their tint, want " +
                     v["tint_within_one"].dump());
        }
    }

    // How many colours hold at most so many pixels, and how many just one.
    void rare(const json& v)
    {
        std::map<int, int> h;
        for (int c : px.value)
            if (c >= 0)
                ++h[c];
        // Each colour with at most "at_most" pixels adds to few, and each single-pixel colour also
        // adds to once.
        int few = 0, once = 0, limit = v["at_most"].get<int>();
        for (auto [c, n] : h)
            few += n <= limit, once += n == 1;
        if (v.contains("colours") && few != v["colours"].get<int>())
            fail("rare_colours: " + std::to_string(few) + " colours with at most " + std::to_string(limit) + " pixels, want " +
                 v["colours"].dump());
        if (v.contains("once") && once != v["once"].get<int>())
            fail("rare_colours: " + std::to_string(once) + " colours used once, want " + v["once"].dump());
    }

    // The named joint runs are whole runs (stone pixels or the frame's edge
    // at both ends); every other run along a row or column is shorter than
    // others_below.
    void joint_runs(const json& v)
    {
        // Columns are scanned first (rows == 0) and rows second. A run ends where another colour,
        // a transparent cell or the frame edge comes, so each run is maximal.
        int joint = colour_of(v["joint"]), limit = v["others_below"].get<int>();
        std::set<std::array<int, 4>> named;
        for (const json& r : v["longest"]) {
            // A named run is the box {x0, x1, y0, y1}; it is only found when it equals a whole run
            // exactly.
            std::array<int, 4> b{r["x"][0].get<int>(), r["x"][1].get<int>(), r["y"][0].get<int>(), r["y"][1].get<int>()};
            named.insert(b);
        }
        std::set<std::array<int, 4>> found;
        for (int rows = 0; rows < 2; ++rows) {
            int outer0 = rows ? px.min_y : px.min_x, outer1 = rows ? px.max_y : px.max_x;
            int inner0 = rows ? px.min_x : px.min_y, inner1 = rows ? px.max_x : px.max_y;
            for (int o = outer0; o <= outer1; ++o)
                for (int i = inner0; i <= inner1; ++i) {
                    auto is = [&](int k) { return rows ? px.at(k, o) == joint : px.at(o, k) == joint; };
                    if (!is(i))
                        continue;
                    int j = i;
                    while (j + 1 <= inner1 && is(j + 1))
                        ++j;
                    std::array<int, 4> b = rows ? std::array<int, 4>{i, j, o, o} : std::array<int, 4>{o, o, i, j};
                    if (named.count(b))
                        found.insert(b);
                    else if (j - i + 1 >= limit)
                        fail("joint_runs: the run " + json(b).dump() + " is " + std::to_string(j - i + 1) +
                             " long, want below " + std::to_string(limit));
                    i = j;
                }
        }
        for (const auto& b : named)
            if (!found.count(b))
                fail("joint_runs: no whole joint run over " + json(b).dump());
    }

    // Against the other wall: cells where both hold the joint colour, and
    // no mirror, flip or half turn of the other brings all its joints onto
    // this one's at any cyclic shift.
    void walls_apart(const json& v)
    {
        // The other picture is found by its name through lookup.
        const picture_pixels& o = lookup(v["with"].get<std::string>());
        int joint = colour_of(v["joint"]);
        int w = px.max_x - px.min_x + 1, h = px.max_y - px.min_y + 1;
        if (o.max_x - o.min_x + 1 != w || o.max_y - o.min_y + 1 != h) {
            fail("walls_apart: needs two frames of one size");
            return;
        }
        // Both frames are compared cell for cell at the same offset from their own corners.
        int both = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                both += px.at(px.min_x + x, px.min_y + y) == joint && o.at(o.min_x + x, o.min_y + y) == joint;
        if (v.contains("same_joint") && both != v["same_joint"].get<int>())
            fail("walls_apart: " + std::to_string(both) + " cells joint in both, want " + v["same_joint"].dump());
        // Bit 1 of t mirrors x, bit 2 flips y, and t = 3 is the half turn. Each variant is then
        // shifted cyclically: with w 8, t 1 and dx 4, x 2 maps to 5 and then to 9 % 8 = 1.
        for (int t = 0; t < 4; ++t)
            for (int dy = 0; dy < h; ++dy)
                for (int dx = 0; dx < w; ++dx) {
                    bool all = true;
                    for (int y = 0; y < h && all; ++y)
                        for (int x = 0; x < w && all; ++x) {
                            int sx = (t & 1) ? w - 1 - x : x, sy = (t & 2) ? h - 1 - y : y;
                            sx = (sx + dx) % w, sy = (sy + dy) % h;
                            all = (px.at(px.min_x + x, px.min_y + y) == joint) == (o.at(o.min_x + sx, o.min_y + sy) == joint);
                        }
                    // Any variant and shift that matches every cell's joint-ness is one failure,
                    // and the search stops there.
                    if (all) {
                        fail("walls_apart: the joints coincide under a moved copy of " + v["with"].get<std::string>());
                        return;
                    }
                }
    }

    // The parts of a wall's stones figure that stand as figures of their
    // own: the joint colour and splits come from the stones figure.
    void stone_part(const std::string& key, const json& v, const json& all)
    {
        if (!all.contains("stones")) {
            fail(key + ": needs the stones figure");
            return;
        }
        // A fresh stones figure holding only the joint colour and the splits, so check_stones runs
        // just the part mapped in below.
        json w = {{"joint", all["stones"]["joint"]}, {"splits", all["stones"].value("splits", json::array())}};
        if (key == "joint_widths") {
            if (v.contains("rows")) w["row_widths"] = v["rows"];
            if (v.contains("columns")) w["column_widths"] = v["columns"];
        } else if (key == "corner_contacts") {
            w["corner_contacts"] = v;
        } else if (key == "stone_tints") {
            w["tint_within_one"] = v["within_one"];
        } else if (key == "stone_row_means") {
            w["row_means"] = v;
        } else if (key == "stone_colours") {
            w["colour_stones"] = v;
        } else {   // stone_shades
            // stone_shades copies every key of v, so a "table" or "count" inside it is checked as
            // in the stones figure.
            for (const auto& [k, x] : v.items())
                w[k] = x;
        }
        check_stones(w);
    }

    // A least-squares plane through each listed stone's channel sums.
    void planes(const json& list, const json& all)
    {
        // A single object counts as a one-item list.
        for (const json& v : list.is_array() ? list : json::array({list}))
            plane_set(v, all);
    }

    void plane_set(const json& v, const json& all)
    {
        if (!all.contains("stones")) {
            fail("stone_planes: needs the stones figure");
            return;
        }
        const json& s = all["stones"];
        // The stones are labelled again for each set, from the picture's stones figure.
        stones_of st(px, colour_of(s["joint"]), s.value("splits", json::array()));
        double total = 0;
        int n = 0;
        for (const json& id : v["stones"]) {
            int k = id.get<int>();
            if (k < 1 || k > st.count) {
                fail("stone_planes: no stone " + std::to_string(k));
                continue;
            }
            const auto& cells = st.list[k - 1].cells;
            // Centroid of the stone's positions and brightness; the fit below works on values
            // centred on it.
            double m = cells.size(), sx = 0, sy = 0, sz = 0;
            for (auto [x, y] : cells)
                sx += x, sy += y, sz += brightness(px.at(x, y));
            sx /= m, sy /= m, sz /= m;
            double xx = 0, xy = 0, yy = 0, xz = 0, yz = 0;
            for (auto [x, y] : cells) {
                double dx = x - sx, dy = y - sy, dz = brightness(px.at(x, y)) - sz;
                xx += dx * dx, xy += dx * dy, yy += dy * dy, xz += dx * dz, yz += dy * dz;
            }
            // Normal equations of the least-squares plane z = gx·x + gy·y + c. A zero determinant,
            // as for a stone of one row, one column or one cell, gives a flat gradient of 0.
            double det = xx * yy - xy * xy;
            double gx = det != 0 ? (xz * yy - yz * xy) / det : 0, gy = det != 0 ? (yz * xx - xz * xy) / det : 0;
            // rising towards the upper left: the gradient points to -x, -y
            double angle = std::atan2(-gy, -gx) * 180 / M_PI, slope = std::hypot(gx, gy);
            total += angle, ++n;
            std::string who = "stone_planes: stone " + std::to_string(k);
            // The angle range is widened by 0.5 degrees on each side and the slope range by 0.05.
            if (v.contains("angle") && (angle < v["angle"][0].get<double>() - 0.5 || angle > v["angle"][1].get<double>() + 0.5))
                fail(who + " rises towards " + decimal(angle, "%.1f") + " degrees, want " + v["angle"].dump());
            if (v.contains("slope") && (slope < v["slope"][0].get<double>() - 0.05 || slope > v["slope"][1].get<double>() + 0.05))
                fail(who + " rises by " + decimal(slope, "%.2f") + " per pixel, want " + v["slope"].dump());
        }
        // The mean of the angles of the stones that exist, held to within 0.5 degrees.
        if (v.contains("mean_angle") && n > 0 && !rounds_to(total / n, v["mean_angle"].get<double>(), 0.5))
            fail("stone_planes: mean angle " + decimal(total / n, "%.1f") + ", want " + v["mean_angle"].dump());
    }

};

} // namespace

std::string stone_family(double gr, double br)
{
    // Thresholds are tried in order and the first that holds wins: gr 1 and br 0.6 give "teal", gr
    // 0.2 and br 0.1 give "grey", gr 0.5 and br 0 give "green-grey".
    if (br >= 3) return "blue";
    if (br >= 0.5) return br <= gr ? "teal" : "blue-grey";
    if (br <= -1.2) return "olive";
    if (std::fabs(gr) <= 0.3 && std::fabs(br) <= 0.45) return "grey";
    if (gr >= 0.65) return "green";
    return "green-grey";
}

std::vector<int> label_stones(const picture_pixels& px, int joint, const json& splits, int& count)
{
    int w = px.max_x - px.min_x + 1, h = px.max_y - px.min_y + 1;
    auto idx = [&](int x, int y) { return (y - px.min_y) * w + (x - px.min_x); };
    // Each split names two cells whose shared edge the fill must not cross, kept as an ordered
    // pair of indices so either order matches.
    std::set<std::pair<int, int>> cut;
    for (const json& s : splits) {
        int a = idx(s[0][0].get<int>(), s[0][1].get<int>()), b = idx(s[1][0].get<int>(), s[1][1].get<int>());
        cut.insert({std::min(a, b), std::max(a, b)});
    }
    std::vector<int> label(w * h, 0);
    count = 0;
    // Labels are given in scan order, so stone 1 is the one holding the first non-joint stored
    // cell from the top left.
    for (int y = px.min_y; y <= px.max_y; ++y)
        for (int x = px.min_x; x <= px.max_x; ++x) {
            int c = px.at(x, y);
            if (c < 0 || c == joint || label[idx(x, y)])
                continue;
            // The fill uses a stack and the four side neighbours; diagonal neighbours never join a
            // stone.
            label[idx(x, y)] = ++count;
            std::vector<std::pair<int, int>> todo{{x, y}};
            while (!todo.empty()) {
                auto [cx, cy] = todo.back();
                todo.pop_back();
                const int d[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
                for (auto [dx, dy] : d) {
                    int nx = cx + dx, ny = cy + dy, o = px.at(nx, ny);
                    if (o < 0 || o == joint || label[idx(nx, ny)])
                        continue;
                    int a = idx(cx, cy), b = idx(nx, ny);
                    if (cut.count({std::min(a, b), std::max(a, b)}))
                        continue;
                    // A cell is labelled when it is pushed, so it is never pushed twice.
                    label[b] = count;
                    todo.push_back({nx, ny});
                }
            }
        }
    return label;
}

namespace {

// Binds a checker to the context's picture, lookup and failure list for one call.
stone_check stone_check_of(const figure_context& c) { return stone_check{c.px, c.lookup, c.fails}; }

} // namespace

void check_stones(const json& v, const figure_context& c) { stone_check_of(c).check_stones(v); }
// Planes and stone parts read the picture's stones figure through the entry's figures.
void check_stone_planes(const json& v, const figure_context& c) { stone_check_of(c).planes(v, c.e.figures); }
void check_joint_widths(const json& v, const figure_context& c)
{
    stone_check_of(c).stone_part("joint_widths", v, c.e.figures);
}
void check_corner_contacts(const json& v, const figure_context& c)
{
    stone_check_of(c).stone_part("corner_contacts", v, c.e.figures);
}
void check_stone_tints(const json& v, const figure_context& c)
{
    stone_check_of(c).stone_part("stone_tints", v, c.e.figures);
}
void check_stone_row_means(const json& v, const figure_context& c)
{
    stone_check_of(c).stone_part("stone_row_means", v, c.e.figures);
}
void check_stone_colours(const json& v, const figure_context& c)
{
    stone_check_of(c).stone_part("stone_colours", v, c.e.figures);
}
void check_stone_shades(const json& v, const figure_context& c)
{
    stone_check_of(c).stone_part("stone_shades", v, c.e.figures);
}
void check_rare_colours(const json& v, const figure_context& c) { stone_check_of(c).rare(v); }
void check_joint_runs(const json& v, const figure_context& c) { stone_check_of(c).joint_runs(v); }
void check_walls_apart(const json& v, const figure_context& c) { stone_check_of(c).walls_apart(v); }

bool check_stone_figure(const std::string& key, const json& v, const json& all, const picture_pixels& px,
                        const pixels_lookup& lookup, std::vector<std::string>& fails)
{
    // A fresh entry carries only the figures, so stone_part and planes can find the picture's
    // stones figure.
    picture_entry e;
    e.figures = all;
    return check_family_figure(figure_family::stones, key, v, {e, px, lookup, fails});
}
