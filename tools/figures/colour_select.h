// Which colours a figure picks: a colour, a family of the picture's
// "families" figure, or a colour rule; shared by the figure kinds.
#pragma once

#include "colour_rule.h"

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

/// The picture's colour families in the order its "families" figure lists
/// them; a colour belongs to the first whose rule it meets.
struct colour_families {
    std::vector<std::pair<std::string, colour_rule>> list;

    /// Reads a "families" figure (absent: no families).
    static colour_families of(const nlohmann::json& figures);
    /// The family's name, or "" when no rule holds.
    std::string of_colour(int c) const;
};

/// The colours object `o` selects with its "colour", "family" or "rule"
/// key; every colour when it holds none. Throws asset_error for a family
/// the picture does not name.
std::function<bool(int)> colour_selector(const nlohmann::json& o, const colour_families& fams);
