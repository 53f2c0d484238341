// The picture assets as the host tools see them: the manifests under
// assets/<family>/manifest.json and the PNG of each picture, checked
// against the asset contract (docs/assets.md).
#pragma once

#include "asset_error.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

struct picture_entry {
    std::string family;        // folder under assets/
    std::string name;          // drawing operation, "draw_tree2"
    std::string png_path;      // full path of the PNG; empty while it has no art
    std::string manifest_path;
    int width = 0, height = 0; // the frame
    bool subtract = false;
    int anchor_x = 0, anchor_y = 0;   // the frame's origin inside the PNG
    nlohmann::json figures;
    nlohmann::json unmet;      // figure key -> why it is not met yet

    /// A copy made from another picture's PNG ("from" and "op" in the
    /// manifest): png_path is then the source's PNG, read with the
    /// source's frame and anchor, and the op turns it into this frame.
    struct derivation {
        std::string from;      // "draw_tile4"; empty for a picture with a PNG of its own
        std::string op;        // same, mirror, turn_cw, turn_ccw, turn_180, mirror_antidiagonal, shift
        int by_x = 0, by_y = 0;             // shift
        int width = 0, height = 0, anchor_x = 0;   // the source's frame
    } derived;

    /// "tree2" for "draw_tree2".
    std::string short_name() const { return name.substr(5); }
};

/// Every picture of every manifest under `assets_dir`, families in name
/// order, pictures in manifest order. Throws asset_error.
std::vector<picture_entry> load_manifests(const std::string& assets_dir);

/// A picture's stored pixels in frame coordinates; x runs from -anchor_x.
struct picture_pixels {
    int min_x = 0, min_y = 0, max_x = 0, max_y = 0;   // frame bounds, inclusive
    std::vector<int> value;   // -1 transparent, else colour (or grey K)

    int at(int x, int y) const
    {
        if (x < min_x || x > max_x || y < min_y || y > max_y)
            return -1;
        return value[(y - min_y) * (max_x - min_x + 1) + (x - min_x)];
    }
};

/// The frame position of the source that a copy's op takes to (x, y) of
/// the copy; false for an unknown op. `w`, `h` are the copy's frame,
/// `sw`, `sh` the source's.
bool copy_source_of(const std::string& op, int by_x, int by_y, int x, int y, int w, int h, int sw, int sh,
                    int& sx, int& sy);

/// Whether the picture has art: a PNG of its own, or a source with one.
bool png_present(const picture_entry& e);

/// Reads and checks the picture's PNG. Throws asset_error.
picture_pixels load_pixels(const picture_entry& e);
