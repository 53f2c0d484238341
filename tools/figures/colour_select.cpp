// Colour selection shared by the figure kinds.
#include "colour_select.h"

#include "assets.h"
#include "figure_common.h"

#include <algorithm>

// Families keep the order of the "families" array, so of_colour's first-match lookup lets earlier
// entries win over later ones whose rules overlap.
colour_families colour_families::of(const nlohmann::json& figures)
{
    colour_families out;
    if (figures.contains("families"))
        for (const auto& f : figures["families"])
            out.list.emplace_back(f["name"].get<std::string>(), colour_rule(f["rule"].get<std::string>()));
    return out;
}

std::string colour_families::of_colour(int c) const
{
    for (const auto& [name, rule] : list)
        if (rule(c))
            return name;
    return "";
}

// The keys are tried in the order colour, family, rule, so an object holding several is selected
// by the first one present. The family lambda captures fams by copy, so it stays usable after the
// caller's families go away.
std::function<bool(int)> colour_selector(const nlohmann::json& o, const colour_families& fams)
{
    if (o.contains("colour")) {
        int want = figure::colour_of(o["colour"]);
        return [want](int c) { return c == want; };
    }
    if (o.contains("family")) {
        std::string want = o["family"].get<std::string>();
        if (std::none_of(fams.list.begin(), fams.list.end(), [&](const auto& f) { return f.first == want; }))
            throw asset_error("no family named " + want);
        return [fams, want](int c) { return fams.of_colour(c) == want; };
    }
    if (o.contains("rule")) {
        colour_rule r(o["rule"].get<std::string>());
        return [r](int c) { return r(c); };
    }
    return [](int) { return true; };
}
