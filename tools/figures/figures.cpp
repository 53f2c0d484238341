// The figure check: each figure of a picture's entry through the checker
// its kind has in the registry.
#include "figures.h"
#include "figure_registry.h"

using nlohmann::json;

std::vector<std::string> check_figures(const picture_entry& e, const picture_pixels& px, const pixels_lookup& lookup)
{
    std::vector<std::string> fails;
    figure_context c{e, px, lookup, fails};
    for (const auto& [key, v] : e.figures.items()) {
        if (is_figure_note(key))
            continue;
        const figure_kind* kind = find_figure_kind(key);
        if (!kind) {
            c.fail(e.name + ": unknown figure \"" + key + "\"");
            continue;
        }
        try {
            kind->check(v, c);
        } catch (const json::exception& err) {
            c.fail("figure \"" + key + "\" is malformed: " + err.what());
        } catch (const asset_error& err) {
            c.fail("figure \"" + key + "\": " + err.what());
        } catch (const std::logic_error& err) {   // a number or colour that does not parse
            c.fail("figure \"" + key + "\" is malformed: " + err.what());
        }
    }
    return fails;
}
