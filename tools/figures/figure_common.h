// What every figure kind shares: the picture a figure is checked against,
// how a manifest states colours, numbers and rectangles, and how the
// failure messages name colours and cells.
#pragma once

#include "figures.h"

#include <cstdio>
#include <cstdlib>
#include <tuple>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

/// One figure's check: the picture, its entry (name, frame and the other
/// figures), the other pictures, and the list its misses go to.
struct figure_context {
    const picture_entry& e;
    const picture_pixels& px;
    const pixels_lookup& lookup;
    std::vector<std::string>& fails;

    void fail(const std::string& s) const { fails.push_back(s); }
};

namespace figure {

inline std::string hex(int c)
{
    char b[8];
    std::snprintf(b, sizeof b, "0x%04x", c & 0xffff);
    return b;
}

/// A colour: "0x0421" (hexadecimal text) or a number. Throws asset_error
/// for text that is not wholly a hexadecimal number.
inline int colour_of(const nlohmann::json& j)
{
    if (j.is_number_integer())
        return j.get<int>();
    const std::string& s = j.get_ref<const std::string&>();
    size_t used = 0;
    unsigned long c = 0;
    try {
        c = std::stoul(s, &used, 16);
    } catch (const std::logic_error&) {
    }
    if (used == 0 || used != s.size() || c > 0xffff)
        throw asset_error("\"" + s + "\" is not a colour");
    return (int)c;
}

inline std::string at(int x, int y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }

/// A colour or "transparent" (negative).
inline std::string held(int c) { return c < 0 ? std::string("transparent") : hex(c); }

inline std::string num(long n) { return std::to_string(n); }

/// A measured value in printf `format` ("%.4g", "%.2f", ...).
inline std::string decimal(double v, const char* format)
{
    char b[32];
    std::snprintf(b, sizeof b, format, v);
    return b;
}

/// A figure given as one object or as a list of them, as a list.
inline nlohmann::json items(const nlohmann::json& v) { return v.is_array() ? v : nlohmann::json::array({v}); }

inline std::pair<int, int> pair_of(const nlohmann::json& v) { return {v[0].get<int>(), v[1].get<int>()}; }

/// Channel i of a BGR555 colour: 0 red, 1 green, 2 blue (0..31).
inline int channel(int c, int i) { return (c >> (5 * i)) & 31; }

inline int red(int c) { return channel(c, 0); }
inline int green(int c) { return channel(c, 1); }
inline int blue(int c) { return channel(c, 2); }

/// r + g + b.
inline int brightness(int c) { return red(c) + green(c) + blue(c); }

/// Each channel of a and b at most `steps` apart.
inline bool within(int a, int b, int steps)
{
    for (int i = 0; i < 3; ++i)
        if (std::abs(channel(a, i) - channel(b, i)) > steps)
            return false;
    return true;
}

/// "7" or "9-10" or "-1": the inclusive range of rows or columns a key
/// names; throws asset_error for any other text.
inline std::pair<int, int> key_range(const std::string& k)
{
    try {
        size_t dash = k.find('-', 1), used = 0;
        int a = std::stoi(k, &used);
        if (dash == std::string::npos && used == k.size())
            return {a, a};
        if (used == dash) {
            int b = std::stoi(k.substr(dash + 1), &used);
            if (dash + 1 + used == k.size())
                return {a, b};
        }
    } catch (const std::logic_error&) {
    }
    throw asset_error("\"" + k + "\" is not a row or column, nor a range a-b");
}

/// An inclusive rectangle of positions.
struct rect {
    int x0, x1, y0, y1;
    bool holds(int x, int y) const { return x0 <= x && x <= x1 && y0 <= y && y <= y1; }
};

/// {"x": [x0, x1], "y": [y0, y1]} read from `o`; a missing side (or a null
/// `o`) is the whole frame of `px`.
inline rect rect_of(const nlohmann::json& o, const picture_pixels& px)
{
    rect r{px.min_x, px.max_x, px.min_y, px.max_y};
    if (o.contains("x"))
        std::tie(r.x0, r.x1) = pair_of(o["x"]);
    if (o.contains("y"))
        std::tie(r.y0, r.y1) = pair_of(o["y"]);
    return r;
}

inline std::string rect_text(const rect& r)
{
    return "x " + num(r.x0) + ".." + num(r.x1) + " y " + num(r.y0) + ".." + num(r.y1);
}

} // namespace figure
