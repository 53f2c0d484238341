// How the figure checks read a colour from a manifest ("0x0421" or a
// number) and name colours and cells in their messages.
#pragma once

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

namespace figure {

inline std::string hex(int c)
{
    char b[8];
    std::snprintf(b, sizeof b, "0x%04x", c & 0xffff);
    return b;
}

inline int colour_of(const nlohmann::json& j)
{
    if (j.is_number_integer())
        return j.get<int>();
    return (int)std::stoul(j.get<std::string>(), nullptr, 16);
}

inline std::string at(int x, int y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }

} // namespace figure
