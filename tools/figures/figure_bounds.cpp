#include "figure_bounds.h"

#include <cstdlib>

namespace {

int channel(int c, int i) { return (c >> (5 * i)) & 31; }

bool within_one(int a, int b)
{
    for (int i = 0; i < 3; ++i)
        if (std::abs(channel(a, i) - channel(b, i)) > 1)
            return false;
    return true;
}

// One bound: {"more_than": [4, 5]} or {"fewer_than": [1, 8]} of `base`.
bool meets(const nlohmann::json& b, long n, long base, std::string& why)
{
    if (b.contains("more_than")) {
        long num = b["more_than"].at(0).get<long>(), den = b["more_than"].at(1).get<long>();
        if (den <= 0)
            throw std::invalid_argument("a share needs a positive denominator");
        if (!(n * den > num * base)) {
            why = "not more than " + std::to_string(num) + "/" + std::to_string(den);
            return false;
        }
    }
    if (b.contains("fewer_than")) {
        long num = b["fewer_than"].at(0).get<long>(), den = b["fewer_than"].at(1).get<long>();
        if (den <= 0)
            throw std::invalid_argument("a share needs a positive denominator");
        if (!(n * den < num * base)) {
            why = "not fewer than " + std::to_string(num) + "/" + std::to_string(den);
            return false;
        }
    }
    return true;
}

// {"op": "shift", "by": [dx, dy]} or {"op": "mirror", "axis": a}, an
// optional rectangle "x", "y" (default the frame), and bounds "same" and
// "near" on the stored pixels of the rectangle whose partner, (x + dx,
// y + dy) or (a - x, y), holds the same colour or one within one step in
// every channel, as a share of all stored pixels of the rectangle; "stored"
// bounds those whose partner is stored at all (a shape that repeats).
void self_match(const nlohmann::json& o, const picture_pixels& px, std::vector<std::string>& fails)
{
    std::string op = o.at("op").get<std::string>();
    int dx = 0, dy = 0, axis = 0;
    if (op == "shift") {
        dx = o.at("by").at(0).get<int>();
        dy = o.at("by").at(1).get<int>();
    } else if (op == "mirror") {
        axis = o.at("axis").get<int>();
    } else {
        throw std::invalid_argument("unknown op " + op);
    }
    int x0 = o.contains("x") ? o["x"][0].get<int>() : px.min_x, x1 = o.contains("x") ? o["x"][1].get<int>() : px.max_x;
    int y0 = o.contains("y") ? o["y"][0].get<int>() : px.min_y, y1 = o.contains("y") ? o["y"][1].get<int>() : px.max_y;
    long base = 0, same = 0, near = 0, stored = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            int a = px.at(x, y);
            if (a < 0)
                continue;
            ++base;
            int b = op == "shift" ? px.at(x + dx, y + dy) : px.at(axis - x, y);
            if (b < 0)
                continue;
            ++stored;
            same += a == b;
            near += within_one(a, b);
        }
    std::string why;
    for (auto [name, n] : {std::pair<const char*, long>{"same", same}, {"near", near}, {"stored", stored}})
        if (o.contains(name) && !meets(o[name], n, base, why))
            fails.push_back("self_match " + o.dump() + ": " + name + " " + std::to_string(n) + " of " +
                            std::to_string(base) + " pixels, " + why);
}

} // namespace

bool check_bounds_figure(const std::string& key, const nlohmann::json& v, const picture_pixels& px,
                         std::vector<std::string>& fails)
{
    if (key != "self_match")
        return false;
    try {
        for (const auto& o : v.is_array() ? v : nlohmann::json::array({v}))
            self_match(o, px, fails);
    } catch (const std::logic_error& err) {
        fails.push_back("figure \"" + key + "\" is malformed: " + err.what());
    } catch (const nlohmann::json::exception& err) {
        fails.push_back("figure \"" + key + "\" is malformed: " + err.what());
    }
    return true;
}
