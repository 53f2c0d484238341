// The one table of figure kinds: each manifest key, the file whose
// function checks it, and what it states. docs/assets.md lists the same
// keys with the same descriptions (tests/test_figure_registry.cpp holds
// the two together) and the values each key takes.
#include "figure_registry.h"
#include "figure_basics.h"
#include "figure_kinds.h"
#include "figure_label_map.h"
#include "figure_likeness.h"
#include "figure_maps.h"
#include "figure_relations.h"
#include "figure_rows.h"
#include "figure_rules.h"
#include "figure_sizes.h"
#include "figure_stones.h"
#include "figure_tallies.h"

#include <map>

namespace {

using f = figure_family;

// Each row gives a manifest key, the family whose check_family_figure call handles it, its checker
// and its description. find_figure_kind keeps pointers into this vector, which works because the
// vector is const and never resized. Two rows with the same key would both appear in
// figure_kinds(), but only the first could be found by key.
const std::vector<figure_kind> table = {
    {"stored", f::basics, check_stored, "number of stored pixels"},
    {"columns", f::basics, check_columns, "first and last column holding a stored pixel"},
    {"rows", f::basics, check_rows, "first and last row holding a stored pixel"},
    {"colours", f::basics, check_colours, "number of distinct stored colours"},
    {"commonest", f::basics, check_commonest, "the most frequent colours in order, with their counts"},
    {"includes", f::basics, check_includes, "each colour is stored somewhere"},
    {"palette", f::basics, check_palette, "every stored colour is one of these"},
    {"cells", f::basics, check_cells, "named cells: a colour, transparent or stored"},
    {"rects", f::basics, check_rects, "every cell of an inclusive rectangle: a colour, transparent or stored"},
    {"row_extents", f::basics, check_row_extents, "first and last stored column of a row"},
    {"count_in", f::basics, check_count_in, "stored pixels inside a rectangle"},
    {"grid", f::basics, check_grid, "silhouette: stored and transparent cells of an area"},

    {"overlap", f::relations, check_overlap, "counts of what the positions paired with another picture hold"},
    {"copy", f::relations, check_copy, "positions equal to their partners in another picture"},
    {"shared_colours", f::relations, check_shared_colours, "the colours a picture has in common with others"},
    {"alike", f::relations, check_alike, "at most so many cells meet another picture's under its best placement"},
    {"unique_blocks", f::relations, check_unique_blocks, "no small block recurs in the other pictures"},

    {"row_runs", f::kinds, check_row_runs, "the exact runs of stored pixels of listed rows"},
    {"row_ranges", f::kinds, check_row_ranges, "listed rows' pixel counts, ends, open positions, gaps and runs"},
    {"spans", f::kinds, check_spans, "the exact runs of selected pixels along listed rows or columns"},
    {"pixels", f::kinds, check_pixels, "every pixel of an area from a legend"},
    {"row_colours", f::kinds, check_row_colours, "distinct colours in listed rows"},
    {"families", f::kinds, check_families, "colour families by rule, with their colours and pixels"},
    {"colour_in", f::kinds, check_colour_in, "selected pixels inside rectangles or on the edge"},
    {"sketch", f::kinds, check_sketch, "a coarse sketch, one mark a cell of the frame"},
    {"components", f::kinds, check_components, "sizes of the edge-connected parts, largest first"},
    {"holes", f::kinds, check_holes, "enclosed transparent positions"},

    {"counts", f::rules, check_counts, "each colour has exactly N pixels"},
    {"rule_counts", f::rules, check_rule_counts, "colours and cells that keep a rule in rectangles"},
    {"rule_grid", f::rules, check_rule_grid, "where a rule holds, cell by cell"},
    {"means", f::rules, check_means, "the mean of a measure over the cells keeping a rule"},
    {"symmetry", f::rules, check_symmetry, "cells equal to their mirror about a column"},
    {"strips", f::rules, check_strips, "consecutive cells from a position, in order"},
    {"row_pairs", f::rules, check_row_pairs, "exactly the listed pairs of rows are equal in a rectangle"},
    {"commonest_in", f::rules, check_commonest_in, "the commonest colours of a region, in order"},

    {"steps", f::likeness, check_steps, "how far apart the colours of pairs of rows or columns lie"},
    {"row_matches", f::rows, check_row_matches, "how many colours pairs of rows share within a stretch"},
    {"colour_sizes", f::sizes, check_colour_sizes, "how many colours hold lo to hi pixels, and their total"},
    {"cover", f::sizes, check_cover, "how many commonest colours reach a share of the stored pixels"},

    {"block_map", f::maps, check_block_map, "a coarse map of colour classes, one mark a cell"},
    {"labels", f::maps, check_labels, "a part label for every frame position"},
    {"label_parts", f::maps, check_label_parts, "pixels, colours and commonest colours of labelled parts"},
    {"family_detail", f::maps, check_family_detail, "channel ranges and commonest colours of a family"},
    {"connected", f::maps, check_connected, "the area of positions keeping a rule joined to a position"},
    {"neighbour_contrast", f::maps, check_neighbour_contrast, "the mean channel difference between neighbours"},
    {"label_map", f::label_map, check_label_map, "a coarse map of the labels, one part a block"},

    {"stones", f::stones, check_stones, "the stones of a wall: count, places, sizes, tints and shades"},
    {"joint_widths", f::stones, check_joint_widths,
     "how many joints 1, 2, 3 and 4 or more wide part stones along rows and columns"},
    {"corner_contacts", f::stones, check_corner_contacts,
     "places where two stones meet only across a corner, and how many pairs"},
    {"stone_tints", f::stones, check_stone_tints, "stone pixels within one step of their stone's tint"},
    {"stone_row_means", f::stones, check_stone_row_means, "the mean channel value of the stone pixels of listed rows"},
    {"stone_colours", f::stones, check_stone_colours, "which stones hold a colour, and how many of its pixels each"},
    {"stone_shades", f::stones, check_stone_shades,
     "colours of uncut stones, dark pixels by joints, colours kept to some stones, grey stones"},
    {"stone_planes", f::stones, check_stone_planes,
     "each stone's channel sums rise towards the upper left at an angle and slope"},
    {"joint_runs", f::stones, check_joint_runs, "the longest runs of the joint colour; every other run is shorter"},
    {"rare_colours", f::stones, check_rare_colours, "colours with few pixels, and colours used once"},
    {"walls_apart", f::stones, check_walls_apart,
     "joint cells two walls share; no turn or cyclic shift of one repeats the other's joints"},

    {"body_rows", f::tallies, check_body_rows, "where the rows of a body end, apart from the specks"},
    {"row_end_sums", f::tallies, check_row_end_sums, "rows centred on a column: first plus last stored column"},
};

} // namespace

// The table has static storage, so the reference and any pointer into it stay valid for the whole
// run.
const std::vector<figure_kind>& figure_kinds() { return table; }

const figure_kind* find_figure_kind(const std::string& key)
{
    // The key index is built on the first lookup only. As a function-local static, its
    // initialisation runs once even when several threads call at the same time.
    static const std::map<std::string, const figure_kind*> by_key = [] {
        std::map<std::string, const figure_kind*> m;
        // emplace never overwrites an existing entry, so for a repeated key the earlier row is the
        // one found.
        for (const figure_kind& k : table)
            m.emplace(k.key, &k);
        return m;
    }();
    auto it = by_key.find(key);
    // An unknown key gives null rather than throwing, so callers can test the result directly. For
    // example, "stored" gives the first row, and "Stored" gives null because std::map compares
    // keys case-sensitively.
    return it == by_key.end() ? nullptr : it->second;
}

// rfind with a start position of 0 can only match at the very beginning, so this is a prefix test.
// "note", "notes" and "note_rows" count as notes, while "a_note" and the empty string do not.
bool is_figure_note(const std::string& key) { return key.rfind("note", 0) == 0; }

// A caller with a key can call this once per family, and the key is handled by the one family that
// owns it.
bool check_family_figure(figure_family family, const std::string& key, const nlohmann::json& v,
                         const figure_context& c)
{
    // The lookup happens on every call, but after the first call it is one search of the prebuilt
    // map.
    const figure_kind* kind = find_figure_kind(key);
    // False covers two cases: a key with no kind, and a known key that belongs to another family.
    // For example, "copy" asked for with figure_family::maps returns false and runs no check.
    if (!kind || kind->family != family)
        return false;
    // The checker reports misses by adding lines to c.fails. Nothing here catches exceptions, so a
    // throw from a malformed value reaches this function's caller unless the checker handles it
    // itself, as each_relation does for the relation kinds.
    kind->check(v, c);
    // True only means the key was recognised and checked. The figure may still have failed, and
    // that shows up as new lines in c.fails, not in the return value.
    return true;
}
