// Loading manifests and picture PNGs under the asset contract.
#include "assets.h"
#include "png_io.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

namespace fs = std::filesystem;

static int get_int(const nlohmann::json& j, const char* key, const std::string& where)
{
    if (!j.contains(key) || !j[key].is_number_integer())
        throw asset_error(where + ": missing or non-integer \"" + key + "\"");
    return j[key].get<int>();
}

static void get_pair(const nlohmann::json& j, const char* key, const std::string& where,
                     int& a, int& b, bool required)
{
    if (!j.contains(key)) {
        if (required)
            throw asset_error(where + ": missing \"" + key + "\"");
        return;
    }
    const auto& v = j[key];
    if (!v.is_array() || v.size() != 2 || !v[0].is_number_integer() || !v[1].is_number_integer())
        throw asset_error(where + ": \"" + key + "\" must be two integers");
    a = v[0].get<int>();
    b = v[1].get<int>();
}

std::vector<picture_entry> load_manifests(const std::string& assets_dir)
{
    std::vector<fs::path> dirs;
    for (const auto& d : fs::directory_iterator(assets_dir))
        if (d.is_directory() && fs::exists(d.path() / "manifest.json"))
            dirs.push_back(d.path());
    std::sort(dirs.begin(), dirs.end());

    std::vector<picture_entry> out;
    std::set<std::string> names;
    for (const auto& dir : dirs) {
        std::string path = (dir / "manifest.json").string();
        std::ifstream in(path);
        nlohmann::json doc;
        try {
            doc = nlohmann::json::parse(in);
        } catch (const nlohmann::json::parse_error& e) {
            throw asset_error(path + ": " + e.what());
        }
        if (!doc.contains("pictures") || !doc["pictures"].is_array())
            throw asset_error(path + ": missing \"pictures\" array");
        int index = 0;
        for (const auto& p : doc["pictures"]) {
            std::string where = path + ": pictures[" + std::to_string(index++) + "]";
            picture_entry e;
            e.family = dir.filename().string();
            e.manifest_path = path;
            if (!p.contains("name") || !p["name"].is_string() || !p.contains("png") || !p["png"].is_string())
                throw asset_error(where + ": missing \"name\" or \"png\"");
            e.name = p["name"].get<std::string>();
            where = path + ": " + e.name;
            if (e.name.rfind("draw_", 0) != 0 || e.name.size() <= 5)
                throw asset_error(where + ": name must start with draw_");
            if (!names.insert(e.name).second)
                throw asset_error(where + ": picture listed twice");
            e.png_path = (dir / p["png"].get<std::string>()).string();
            get_pair(p, "frame", where, e.width, e.height, true);
            if (e.width < 1 || e.width > 240 || e.height < 1 || e.height > 160)
                throw asset_error(where + ": frame must be 1..240 x 1..160");
            get_pair(p, "anchor", where, e.anchor_x, e.anchor_y, false);
            if (e.anchor_x < 0 || e.anchor_x > 1 || e.anchor_y != 0)
                throw asset_error(where + ": anchor must be [0, 0] or [1, 0]");
            std::string mode = "opaque";
            if (p.contains("mode"))
                mode = p["mode"].is_string() ? p["mode"].get<std::string>() : "";
            if (mode != "opaque" && mode != "subtract")
                throw asset_error(where + ": mode must be opaque or subtract");
            e.subtract = mode == "subtract";
            e.figures = p.value("figures", nlohmann::json::object());
            out.push_back(std::move(e));
        }
    }
    return out;
}

bool png_present(const picture_entry& e) { return fs::exists(e.png_path); }

picture_pixels load_pixels(const picture_entry& e)
{
    rgba_image img;
    try {
        img = read_png(e.png_path);
    } catch (const std::runtime_error& err) {
        throw asset_error(err.what());
    }
    int want_w = e.width + e.anchor_x, want_h = e.height + e.anchor_y;
    if (img.width != want_w || img.height != want_h)
        throw asset_error(e.png_path + ": PNG is " + std::to_string(img.width) + " x " +
                          std::to_string(img.height) + ", the frame needs " + std::to_string(want_w) +
                          " x " + std::to_string(want_h));
    picture_pixels px;
    px.min_x = -e.anchor_x;
    px.min_y = -e.anchor_y;
    px.max_x = e.width - 1;
    px.max_y = e.height - 1;
    px.value.assign((size_t)img.width * img.height, -1);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const uint8_t* p = img.at(x, y);
            std::string where = e.png_path + ":" + std::to_string(x) + "," + std::to_string(y) + ": ";
            if (p[3] == 0)
                continue;
            if (p[3] != 255)
                throw asset_error(where + "alpha " + std::to_string(p[3]) + " is neither 0 nor 255");
            int c = rgb_to_bgr555(p[0], p[1], p[2]);
            if (c < 0)
                throw asset_error(where + "RGB (" + std::to_string(p[0]) + ", " + std::to_string(p[1]) + ", " +
                                  std::to_string(p[2]) + ") is not an expanded BGR555 colour");
            if (c == 0)
                throw asset_error(where + "opaque black is not a stored colour");
            if (e.subtract && !(p[0] == p[1] && p[1] == p[2]))
                throw asset_error(where + "a subtract picture stores greys only");
            px.value[(size_t)y * img.width + x] = c;
        }
    return px;
}
