// The relation figures of figure_relations.h.
#include "figure_relations.h"
#include "figure_common.h"
#include "colour_rule.h"
#include "colour_select.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <set>

using nlohmann::json;

namespace {

using namespace figure;

int floor_div(int n, int d) { return n / d - ((n % d != 0) && ((n < 0) != (d < 0))); }

// One rectangle or a list of them (absent: the whole frame), as the set
// of positions they cover together.
std::set<std::pair<int, int>> positions_of(const json& v, const picture_pixels& px)
{
    std::set<std::pair<int, int>> out;
    for (const json& r : v.is_null() ? json::array({json::object()}) : items(v)) {
        rect b = rect_of(r, px);
        for (int y = b.y0; y <= b.y1; ++y)
            for (int x = b.x0; x <= b.x1; ++x)
                out.insert({x, y});
    }
    return out;
}

// Which position of the other picture a position of this one is paired
// with: a named op (the ops of a derived copy; "mirror" may name its
// "axis" column, "shift" moves the other picture by "by") or an affine
// "map" [[a, b, c], [d, e, f]] taking (x, y) to (a x + b y + c, d x + e y
// + f), each coordinate divided by "divide" [p, q] and rounded down.
struct pairing {
    std::string op = "same";
    int m[6] = {1, 0, 0, 0, 1, 0};
    int p = 1, q = 1, bx = 0, by = 0, axis = 0;
    bool affine = false, has_axis = false;
    int w = 0, h = 0, sw = 0, sh = 0;

    pairing(const json& v, const picture_entry& e, const picture_pixels& src)
        : w(e.width), h(e.height), sw(src.max_x + 1), sh(src.max_y + 1)
    {
        if (v.contains("map")) {
            affine = true;
            const json& a = v["map"];
            for (int i = 0; i < 6; ++i)
                m[i] = a.at(i / 3).at(i % 3).get<int>();
            if (v.contains("divide"))
                p = v["divide"][0].get<int>(), q = v["divide"][1].get<int>();
            if (p <= 0 || q <= 0)
                throw asset_error("a map divides by a number below 1");
            return;
        }
        op = v.value("op", std::string("same"));
        if (op == "shift")
            bx = v.at("by")[0].get<int>(), by = v.at("by")[1].get<int>();
        if (op == "mirror" && v.contains("axis"))
            has_axis = true, axis = v["axis"].get<int>();
        int sx, sy;
        if (!copy_source_of(op, 0, 0, 0, 0, 1, 1, 1, 1, sx, sy) || op == "recolour")
            throw asset_error("unknown op " + op);
    }

    void partner(int x, int y, int& sx, int& sy) const
    {
        if (affine) {
            sx = floor_div(m[0] * x + m[1] * y + m[2], p);
            sy = floor_div(m[3] * x + m[4] * y + m[5], q);
        } else if (has_axis) {
            sx = axis - x, sy = y;
        } else {
            copy_source_of(op, bx, by, x, y, w, h, sw, sh, sx, sy);
        }
    }

    std::string text(const json& v) const
    {
        if (affine)
            return "map " + v["map"].dump() + (v.contains("divide") ? " divide " + v["divide"].dump() : "");
        if (op == "shift")
            return "shift " + v["by"].dump();
        if (has_axis)
            return "mirror about " + num(axis);
        return op;
    }
};

struct relations {
    const picture_entry& e;
    const picture_pixels& px;
    const pixels_lookup& lookup;
    std::vector<std::string>& fails;

    void fail(const std::string& s) { fails.push_back(s); }

    const picture_pixels& picture(const std::string& name) const { return name == e.name ? px : lookup(name); }

    static std::optional<colour_rule> rule_of(const json& v, const char* key)
    {
        if (!v.contains(key))
            return std::nullopt;
        return colour_rule(v[key].get<std::string>());
    }

    // A count against its figure: a number exactly, or {"more_than": [p,
    // q]} / {"fewer_than": [p, q]} as a share of `base`. Empty when met,
    // else what is wrong.
    static std::string weigh(const json& want, long n, long base)
    {
        if (want.is_number_integer())
            return n == want.get<long>() ? "" : num(n) + ", want " + want.dump();
        for (const char* side : {"more_than", "fewer_than"}) {
            if (!want.contains(side))
                continue;
            long a = want[side].at(0).get<long>(), d = want[side].at(1).get<long>();
            if (d <= 0)
                throw asset_error("a share needs a positive denominator");
            bool more = side[0] == 'm';
            if (more ? !(n * d > a * base) : !(n * d < a * base))
                return num(n) + " of " + num(base) + " stored, not " + (more ? "more" : "fewer") + " than " +
                       num(a) + "/" + num(d);
        }
        return "";
    }

    // The positions of a rectangle (this frame by default) paired with the
    // other picture's positions, and counts of what the pairs hold. A
    // position counts as stored here when its colour keeps "where", there
    // when it keeps "there".
    void overlap(const json& v)
    {
        std::string of = v.value("of", e.name);
        const picture_pixels& src = picture(of);
        pairing map(v, e, src);
        rect r = rect_of(v, px);
        auto where = rule_of(v, "where"), there_rule = rule_of(v, "there");
        int steps = v.value("within", 1);
        auto here = [&](int x, int y) {
            int c = px.at(x, y);
            return c >= 0 && where && !(*where)(c) ? -1 : c;
        };
        auto there = [&](int x, int y) {
            int sx, sy;
            map.partner(x, y, sx, sy);
            int c = src.at(sx, sy);
            return c >= 0 && there_rule && !(*there_rule)(c) ? -1 : c;
        };
        long stored = 0, both = 0, same = 0, only_here = 0, only_there = 0, near = 0, differ_within_three = 0;
        long lighter = 0, darker = 0, complete = 0, block_near = 0;
        std::set<int> theirs;
        for (int y = r.y0; y <= r.y1; ++y)
            for (int x = r.x0; x <= r.x1; ++x) {
                int a = here(x, y), b = there(x, y);
                if (b >= 0)
                    theirs.insert(b);
                if (a < 0) {
                    only_there += b >= 0;
                    continue;
                }
                ++stored;
                if (b < 0) {
                    ++only_here;
                    continue;
                }
                ++both;
                same += a == b;
                near += within(a, b, steps);
                differ_within_three += a != b && within(a, b, 3);
                lighter += brightness(a) > brightness(b);
                darker += brightness(a) < brightness(b);
                // the partners of the 2 x 2 block at columns x-1..x, rows y..y+1
                int q[4] = {there(x - 1, y), b, there(x - 1, y + 1), there(x, y + 1)};
                if (std::any_of(q, q + 4, [](int c) { return c < 0; }))
                    continue;
                ++complete;
                int mean = 0;
                for (int i = 0; i < 3; ++i) {
                    int s = 0;
                    for (int c : q)
                        s += channel(c, i);
                    mean |= ((s + 2) / 4) << (5 * i);   // rounded half up
                }
                block_near += within(a, mean, 1);
            }
        const std::pair<const char*, long> got[] = {
            {"stored", stored}, {"both", both}, {"same", same}, {"only_here", only_here},
            {"only_there", only_there}, {"near", near}, {"differ_within_three", differ_within_three},
            {"lighter", lighter}, {"darker", darker}, {"block_complete", complete},
            {"block_within_one", block_near}, {"their_colours", (long)theirs.size()}};
        for (auto [k, n] : got) {
            if (!v.contains(k))
                continue;
            std::string why = weigh(v[k], n, stored);
            if (!why.empty())
                fail("overlap with " + of + " (" + map.text(v) + ") " + rect_text(r) + ": " + k + " " + why);
        }
    }

    // Which colours a copy compares: "colour", "family", "rule" or all.
    std::function<bool(int)> selector(const json& o) const
    {
        return colour_selector(o, colour_families::of(e.figures));
    }

    // Every position of a rectangle (this frame by default) but the left
    // out ones equals its partner in the other picture, transparency
    // included. With a selector only pairs where both hold a selected
    // colour are compared; with "recolour" only whether both are stored,
    // and the colour where the map names the other's colour.
    void copy(const json& v)
    {
        std::string of = v.at("of").get<std::string>();
        const picture_pixels& src = picture(of);
        pairing map(v, e, src);
        rect r = rect_of(v, px);
        std::set<std::pair<int, int>> except;
        for (const auto& c : v.value("except", json::array())) {
            if (c.is_array()) {
                except.insert({c[0].get<int>(), c[1].get<int>()});
                continue;
            }
            for (int y = c["y"][0].get<int>(); y <= c["y"][1].get<int>(); ++y)
                for (int x = c["x"][0].get<int>(); x <= c["x"][1].get<int>(); ++x)
                    except.insert({x, y});
        }
        std::optional<std::function<bool(int)>> only;
        if (v.contains("colour") || v.contains("family") || v.contains("rule"))
            only = selector(v);
        bool recolour = v.contains("recolour");
        std::map<int, int> colours;
        const json pairs = v.value("recolour", json::object());
        for (const auto& [from, to] : pairs.items())
            colours[colour_of(json(from))] = colour_of(to);
        long bad = 0;
        std::string first;
        for (int y = r.y0; y <= r.y1; ++y)
            for (int x = r.x0; x <= r.x1; ++x) {
                if (except.count({x, y}))
                    continue;
                int sx, sy;
                map.partner(x, y, sx, sy);
                int a = px.at(x, y), b = src.at(sx, sy);
                if (only && !(a >= 0 && (*only)(a) && b >= 0 && (*only)(b)))
                    continue;
                bool same = recolour ? (a < 0) == (b < 0) : a == b;
                if (same && recolour && colours.count(b))
                    same = a == colours[b];
                if (!same && bad++ == 0)
                    first = at(x, y) + " holds " + held(a) + " against " + held(b) + " at " + at(sx, sy);
            }
        if (bad)
            fail("copy of " + of + " (" + map.text(v) + (recolour ? ", recoloured" : "") + ") " + rect_text(r) +
                 ": " + num(bad) + " cells differ, first " + first);
    }

    // The colours this picture (within "in", keeping "where") has in
    // common with the other pictures (within "there_in"): with any of them
    // together, or with "each" one by one.
    void shared_colours(const json& v)
    {
        std::vector<std::string> names;
        for (const json& n : items(v.at("with")))
            names.push_back(n.get<std::string>());
        auto where = rule_of(v, "where");
        std::vector<std::pair<int, int>> cells_here;   // positions and colours within "in"
        for (auto [x, y] : positions_of(v.value("in", json()), px)) {
            int c = px.at(x, y);
            if (c >= 0 && (!where || (*where)(c)))
                cells_here.push_back({x, y});
        }
        std::vector<std::vector<std::string>> groups;
        if (v.value("each", false))
            for (const auto& n : names)
                groups.push_back({n});
        else
            groups.push_back(names);
        for (const auto& group : groups) {
            std::set<int> theirs, shared;
            for (const auto& n : group) {
                const picture_pixels& o = picture(n);
                for (auto [x, y] : positions_of(v.value("there_in", json()), o))
                    if (o.at(x, y) >= 0)
                        theirs.insert(o.at(x, y));
            }
            long cells = 0;
            for (auto [x, y] : cells_here)
                if (theirs.count(px.at(x, y))) {
                    shared.insert(px.at(x, y));
                    ++cells;
                }
            std::string what = "shared_colours with " + json(group).dump() +
                               (v.contains("where") ? " where \"" + v["where"].get<std::string>() + "\"" : "") +
                               (v.contains("in") ? " in " + v["in"].dump() : "") +
                               (v.contains("there_in") ? " there in " + v["there_in"].dump() : "");
            long n = (long)shared.size();
            if (v.contains("colours") && n != v["colours"].get<long>())
                fail(what + ": " + num(n) + " colours, want " + v["colours"].dump());
            if (v.contains("min") && n < v["min"].get<long>())
                fail(what + ": " + num(n) + " colours, want at least " + v["min"].dump());
            if (v.contains("max") && n > v["max"].get<long>())
                fail(what + ": " + num(n) + " colours, want at most " + v["max"].dump());
            if (v.contains("cells") && cells != v["cells"].get<long>())
                fail(what + ": " + num(cells) + " cells, want " + v["cells"].dump());
            if (v.contains("list")) {
                std::set<int> want;
                for (const auto& c : v["list"])
                    want.insert(colour_of(c));
                if (shared != want) {
                    std::string s;
                    for (int c : shared)
                        s += " " + hex(c);
                    fail(what + ": the colours are" + (s.empty() ? " none" : s));
                }
            }
        }
    }

    // The stored cells of this picture (within "in") keyed by colour.
    std::map<int, std::vector<std::pair<int, int>>> cells_by_colour(const json& in) const
    {
        std::map<int, std::vector<std::pair<int, int>>> mine;
        for (auto [x, y] : positions_of(in, px))
            if (px.at(x, y) >= 0)
                mine[px.at(x, y)].push_back({x, y});
        return mine;
    }

    // At most max_equal stored cells of this picture (within "in") meet a
    // cell of the same colour in the other picture under each of its eight
    // turns and mirrors ("turns": false: only as it is and mirrored), at
    // every shift, or with "shifts": false only turned within the frame
    // (two square frames of one size).
    void alike(const json& v)
    {
        int limit = v.at("max_equal").get<int>();
        bool turns = v.value("turns", true), shifts = v.value("shifts", true);
        auto mine = cells_by_colour(v.value("in", json()));
        for (const json& name : items(v.at("with"))) {
            const picture_pixels& o = picture(name.get<std::string>());
            if (!shifts) {
                in_frame(v, name.get<std::string>(), o, mine, limit, turns);
                continue;
            }
            int best = 0;
            std::string how;
            for (int t = 0; t < 8; ++t) {
                if (!turns && t % 4 != 0)
                    continue;   // shifts and the mirror only
                std::map<std::pair<int, int>, int> at_shift;
                for (int y = o.min_y; y <= o.max_y; ++y)
                    for (int x = o.min_x; x <= o.max_x; ++x) {
                        int c = o.at(x, y);
                        auto it = c < 0 ? mine.end() : mine.find(c);
                        if (it == mine.end())
                            continue;
                        // t % 4 quarter turns, then a mirror for t >= 4
                        int tx = x, ty = y;
                        for (int k = 0; k < t % 4; ++k) {
                            int nx = -ty, ny = tx;
                            tx = nx, ty = ny;
                        }
                        if (t >= 4)
                            tx = -tx;
                        for (auto [mx, my] : it->second) {
                            int& n = at_shift[{mx - tx, my - ty}];
                            if (++n > best) {
                                best = n;
                                how = "turn " + num(t % 4) + (t >= 4 ? " mirrored" : "") + " shift (" +
                                      num(mx - tx) + ", " + num(my - ty) + ")";
                            }
                        }
                    }
            }
            if (best > limit)
                fail("alike " + name.get<std::string>() + ": " + num(best) + " equal cells at " + how +
                     ", want at most " + num(limit));
        }
    }

    void in_frame(const json& v, const std::string& name, const picture_pixels& o,
                  const std::map<int, std::vector<std::pair<int, int>>>& mine, int limit, bool turns)
    {
        int n = px.max_x + 1;
        if (px.min_x != 0 || px.max_y + 1 != n || o.min_x != 0 || o.max_x + 1 != n || o.max_y + 1 != n) {
            fail("alike " + name + " without shifts: needs two square frames of one size");
            return;
        }
        const char* names[] = {"same", "turn_cw", "turn_180", "turn_ccw", "mirror", "mirror turn_cw",
                               "mirror turn_180", "mirror turn_ccw"};
        for (int t = 0; t < 8; ++t) {
            if (!turns && t % 4 != 0)
                continue;
            int equal = 0;
            for (const auto& [c, list] : mine)
                for (auto [x, y] : list) {
                    // the cell of the other picture that the mirror (if any)
                    // and then t % 4 clockwise turns bring to (x, y)
                    int sx = x, sy = y;
                    for (int k = 0; k < t % 4; ++k) {
                        int tx = sy, ty = n - 1 - sx;
                        sx = tx, sy = ty;
                    }
                    if (t >= 4)
                        sx = n - 1 - sx;
                    equal += c == o.at(sx, sy);
                }
            if (equal > limit)
                fail("alike " + name + " under " + names[t] + " without shifts: " + num(equal) +
                     " equal cells, want at most " + num(limit) + (v.contains("in") ? " in " + v["in"].dump() : ""));
        }
    }

    // The size x size block at (x0, y0) after a mirror (t >= 4) and t % 4
    // quarter turns, as its colours (or with `rename` as a pattern: colours
    // numbered in the order they first appear); empty when a cell is
    // transparent or breaks the rule.
    static std::vector<int> block(const picture_pixels& p, int x0, int y0, int n, int t, bool rename,
                                  const std::optional<colour_rule>& rule, int& colours)
    {
        std::vector<int> key;
        std::map<int, int> names;
        for (int i = 0; i < n * n; ++i) {
            int u = i % n, w = i / n;
            for (int k = 0; k < t % 4; ++k) {
                int nu = n - 1 - w, nw = u;
                u = nu, w = nw;
            }
            if (t >= 4)
                u = n - 1 - u;
            int c = p.at(x0 + u, y0 + w);
            if (c < 0 || (rule && !(*rule)(c)))
                return {};
            auto it = names.emplace(c, (int)names.size()).first;
            key.push_back(rename ? it->second : c);
        }
        colours = (int)names.size();
        return key;
    }

    // No size x size block of stored cells (all keeping "where", with at
    // least "min_colours" colours) recurs in the other pictures; by default
    // neither turned nor mirrored ("turns": false: only as it is) nor with
    // its colours exchanged one for one ("recolour": false: colour for
    // colour).
    void unique_blocks(const json& v)
    {
        int n = v.at("size").get<int>(), least = v.value("min_colours", 1);
        bool turns = v.value("turns", true), rename = v.value("recolour", true);
        auto rule = rule_of(v, "where");
        std::map<std::vector<int>, std::pair<int, int>> mine;
        for (int y = px.min_y; y + n - 1 <= px.max_y; ++y)
            for (int x = px.min_x; x + n - 1 <= px.max_x; ++x)
                for (int t = 0; t < (turns ? 8 : 1); ++t) {
                    int k = 0;
                    std::vector<int> key = block(px, x, y, n, t, rename, rule, k);
                    if (!key.empty() && k >= least)
                        mine.emplace(key, std::make_pair(x, y));
                }
        for (const json& name : items(v.at("with"))) {
            const picture_pixels& o = picture(name.get<std::string>());
            for (int y = o.min_y; y + n - 1 <= o.max_y; ++y)
                for (int x = o.min_x; x + n - 1 <= o.max_x; ++x) {
                    int k = 0;
                    std::vector<int> key = block(o, x, y, n, 0, rename, rule, k);
                    auto it = key.empty() || k < least ? mine.end() : mine.find(key);
                    if (it != mine.end()) {
                        fail("unique_blocks: the block at " + at(it->second.first, it->second.second) + " recurs in " +
                             name.get<std::string>() + " at " + at(x, y));
                        return;
                    }
                }
        }
    }
};

} // namespace

namespace {

// Each relation takes one object or a list of them; a malformed one is one
// failure and the others are still checked.
void each_relation(const char* key, void (relations::*f)(const json&), const json& v, const figure_context& c)
{
    relations r{c.e, c.px, c.lookup, c.fails};
    for (const json& one : items(v)) {
        try {
            (r.*f)(one);
        } catch (const std::logic_error& err) {   // a number, colour or rule that does not parse
            c.fail(std::string("figure \"") + key + "\" is malformed: " + err.what());
        } catch (const asset_error& err) {
            c.fail(std::string("figure \"") + key + "\": " + err.what());
        } catch (const nlohmann::json::exception& err) {
            c.fail(std::string("figure \"") + key + "\" is malformed: " + err.what());
        }
    }
}

} // namespace

void check_overlap(const json& v, const figure_context& c) { each_relation("overlap", &relations::overlap, v, c); }
void check_copy(const json& v, const figure_context& c) { each_relation("copy", &relations::copy, v, c); }
void check_shared_colours(const json& v, const figure_context& c)
{
    each_relation("shared_colours", &relations::shared_colours, v, c);
}
void check_alike(const json& v, const figure_context& c) { each_relation("alike", &relations::alike, v, c); }
void check_unique_blocks(const json& v, const figure_context& c)
{
    each_relation("unique_blocks", &relations::unique_blocks, v, c);
}

bool check_relation_figure(const std::string& key, const json& v, const picture_entry& e, const picture_pixels& px,
                           const pixels_lookup& lookup, std::vector<std::string>& fails)
{
    return check_family_figure(figure_family::relations, key, v, {e, px, lookup, fails});
}
