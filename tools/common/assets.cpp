// Loading manifests and picture PNGs under the asset contract.
#include "assets.h"
#include "file_read.h"
#include "manifest_text.h"
#include "picture_png.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>

namespace fs = std::filesystem;

// An integer of the manifest that fits an int (JSON has larger ones).
static bool small_int(const nlohmann::json& v)
{
    if (!v.is_number_integer())
        return false;
    if (v.is_number_unsigned())
        return v.get<uint64_t>() <= (uint64_t)INT32_MAX;
    int64_t i = v.get<int64_t>();
    return i >= INT32_MIN && i <= INT32_MAX;
}

// `where(key)` is the start of a refusal: the place of the key, or of the
// entry without it.
template <class place>
static void get_pair(const nlohmann::json& j, const char* key, const place& where, int& a, int& b, bool required)
{
    if (!j.contains(key)) {
        if (required)
            throw asset_error(where(key) + ": missing \"" + key + "\"");
        return;
    }
    const auto& v = j[key];
    if (!v.is_array() || v.size() != 2 || !small_int(v[0]) || !small_int(v[1]))
        throw asset_error(where(key) + ": \"" + key + "\" must be two integers of at most 10 digits");
    a = v[0].get<int>();
    b = v[1].get<int>();
}

// A drawing operation's name becomes a C++ function: draw_ and a C
// identifier's letters, digits and underscores.
static bool good_name(const std::string& name)
{
    if (name.rfind("draw_", 0) != 0 || name.size() <= 5)
        return false;
    for (char c : name)
        if (!(std::isalnum((unsigned char)c) || c == '_'))
            return false;
    return true;
}

bool copy_source_of(const std::string& op, int by_x, int by_y, int x, int y, int w, int h, int sw, int sh,
                    int& sx, int& sy)
{
    if (op == "same" || op == "recolour") { sx = x; sy = y; }
    else if (op == "mirror") { sx = w - 1 - x; sy = y; }
    else if (op == "turn_cw") { sx = y; sy = sh - 1 - x; }     // (sx, sy) -> (sh-1-sy, sx)
    else if (op == "turn_ccw") { sx = sw - 1 - y; sy = x; }    // (sx, sy) -> (sy, sw-1-sx)
    else if (op == "turn_180") { sx = w - 1 - x; sy = h - 1 - y; }
    else if (op == "mirror_antidiagonal") { sx = sw - 1 - y; sy = sh - 1 - x; }
    else if (op == "shift") { sx = x - by_x; sy = y - by_y; }
    else return false;
    return true;
}

// "file:line:column: name" of a picture's entry, the entry `item` of its
// manifest's text: at its key `key` when it has one, else at the entry.
static std::string entry_place(const std::string& text, const std::string& path, size_t item,
                               const std::string& name, const std::string& key)
{
    picture_places places = find_picture_places(text, path, item);
    for (const auto& [k, place] : places.keys)
        if (k == key)
            return place + ": " + name;
    return places.entry + ": " + name;
}

// Points each copy at its source's PNG and frame. A copy's source must
// have a PNG of its own, and a turn swaps the frame's sides. `texts` holds
// each manifest's text, for a refusal to say where.
static void resolve_copies(std::vector<picture_entry>& entries, const std::map<std::string, std::string>& texts)
{
    std::map<std::string, size_t> items;   // manifest -> entries of it so far
    for (picture_entry& e : entries) {
        size_t item = items[e.manifest_path]++;
        auto& d = e.derived;
        if (d.from.empty())
            continue;
        auto where = [&](const char* key) {
            return entry_place(texts.at(e.manifest_path), e.manifest_path, item, e.name, key);
        };
        const picture_entry* src = nullptr;
        for (const picture_entry& s : entries)
            if (s.name == d.from)
                src = &s;
        if (!src)
            throw asset_error(where("from") + ": copied from " + in_quotes(d.from) + ", which no manifest lists");
        // Past here the source is a picture listed, so its name is a good one.
        if (!src->derived.from.empty())
            throw asset_error(where("from") + ": copied from \"" + d.from + "\", itself a copy; name its source");
        bool turn = d.op == "turn_cw" || d.op == "turn_ccw" || d.op == "mirror_antidiagonal";
        int want_w = turn ? src->height : src->width, want_h = turn ? src->width : src->height;
        if (d.op != "shift" && (e.width != want_w || e.height != want_h))
            throw asset_error(where("frame") + ": frame " + std::to_string(e.width) + " x " +
                              std::to_string(e.height) + " does not fit " + d.op + " of " + d.from + " (" +
                              std::to_string(want_w) + " x " + std::to_string(want_h) + ")");
        if (e.subtract != src->subtract)
            throw asset_error(where("mode") + ": mode differs from " + d.from + "'s");
        if (src->png_path.empty())
            throw asset_error(where("from") + ": copied from \"" + d.from + "\", which has no \"png\"; a copy's "
                              "source must have a PNG of its own");
        e.png_path = src->png_path;
        d.width = src->width;
        d.height = src->height;
        d.anchor_x = src->anchor_x;
    }
}

// A family's folder name becomes part of a file name and of a C++ string
// in the generated source: letters, digits, '_' and '-'.
static bool good_family(const std::string& name)
{
    for (char c : name)
        if (!(std::isalnum((unsigned char)c) || c == '_' || c == '-'))
            return false;
    return !name.empty();
}

// The keys of a picture's entry (docs/assets.md), and how a refusal lists them.
static const std::set<std::string> entry_keys = {"name", "png", "frame", "anchor", "mode", "figures", "unmet",
                                                 "from", "op", "by"};
static const char* const entry_keys_said = "name, png, frame, anchor, mode, figures, unmet, from, op and by";

std::vector<picture_entry> load_manifests(const std::string& assets_dir)
{
    std::vector<fs::path> dirs;
    std::error_code ec;
    fs::directory_iterator it(assets_dir, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        // An entry that is no folder (a README) is passed over, but not a
        // link to nothing or a link in a loop, which may be a family's
        // folder gone missing. A manifest that is a link to nothing still
        // counts: it is refused below rather than its family left out. A
        // folder that cannot be looked into is refused too, not passed
        // over as one without a manifest.
        fs::path manifest = it->path() / "manifest.json";
        std::error_code entry_ec;
        fs::file_status entry = fs::status(it->path(), entry_ec);
        if (entry_ec) {
            std::error_code link_ec;
            bool link = fs::is_symlink(fs::symlink_status(it->path(), link_ec));
            // (A link in a loop leads to nothing either.)
            std::string why = link ? "it is a symbolic link to nothing that exists" : entry_ec.message();
            throw asset_error(it->path().string() + ": cannot read the picture family: " + why);
        }
        if (!fs::is_directory(entry))
            continue;
        fs::file_status st = fs::symlink_status(manifest, entry_ec);
        if (entry_ec && entry_ec != std::errc::no_such_file_or_directory)
            throw asset_error(manifest.string() + ": cannot read the manifest: " + entry_ec.message());
        if (fs::exists(st))
            dirs.push_back(it->path());
    }
    if (ec)
        throw asset_error(assets_dir + ": cannot list the picture families: " + ec.message());
    if (dirs.empty())
        throw asset_error(assets_dir + ": no folder in it holds a manifest.json");
    std::sort(dirs.begin(), dirs.end());

    std::vector<picture_entry> out;
    std::set<std::string> names;
    std::map<std::string, std::string> texts;   // manifest -> its text, for the refusals of copies
    for (const auto& dir : dirs) {
        std::string path = (dir / "manifest.json").string();
        // Said of the assets folder, whose entry the name is: the manifest's
        // path would hold the name as it is, a line break and all.
        if (!good_family(dir.filename().string()))
            throw asset_error(assets_dir + ": the family folder " + in_quotes(dir.filename().string()) +
                              " is named with other than letters, digits, '_' and '-'");
        std::error_code kind_ec;
        fs::file_status kind = fs::status(path, kind_ec);
        std::error_code link_ec;
        if (kind_ec && fs::is_symlink(fs::symlink_status(path, link_ec)))   // to nothing, or in a loop
            throw asset_error(path + ": cannot read the manifest: it is a symbolic link to nothing that exists");
        if (!fs::is_regular_file(kind))
            throw asset_error(path + ": cannot read the manifest: it is not a regular file");
        std::string text;
        try {
            text = read_bounded(path, manifest_size_limit, true);
        } catch (const file_read_error& e) {
            throw asset_error(path + ": cannot read the manifest: " + e.why);
        }
        if (text.size() > manifest_size_limit)
            throw asset_error(path + ": more than " + std::to_string(manifest_size_limit) +
                              " bytes, more than a manifest may hold");
        nlohmann::json doc = parse_manifest(text, path);
        if (!doc.contains("pictures") || !doc["pictures"].is_array())
            throw asset_error(path + ": missing \"pictures\" array");
        size_t index = 0;
        for (const auto& p : doc["pictures"]) {
            size_t item = index++;
            std::string name = "pictures[" + std::to_string(item) + "]";   // until its own is read
            // The start of a refusal: the place of the entry's key `key` (of
            // the entry, without it) and the picture.
            auto where = [&](const std::string& key) { return entry_place(text, path, item, name, key); };
            picture_entry e;
            e.family = dir.filename().string();
            e.manifest_path = path;
            bool copy = p.is_object() && p.contains("from");
            if (!p.is_object() || !p.contains("name") || !p["name"].is_string())
                throw asset_error(where("name") + ": missing \"name\"");
            e.name = p["name"].get<std::string>();
            if (!good_name(e.name)) {
                name = in_quotes(e.name);
                throw asset_error(where("name") + ": a name is draw_ followed by letters, digits and underscores");
            }
            name = e.name;
            // A key the converter does not read would be a mistake passed
            // over in silence: "pgn" for "png" leaves a picture without art.
            for (auto it = p.begin(); it != p.end(); ++it)
                if (!entry_keys.count(it.key())) {
                    std::string key = it.key();   // the first such key in the text is named
                    for (const auto& [k, place] : find_picture_places(text, path, item).keys)
                        if (!entry_keys.count(k)) {
                            key = k;
                            break;
                        }
                    throw asset_error(where(key) + ": unknown key " + in_quotes(key) + " (a picture's keys are " +
                                      entry_keys_said + ")");
                }
            if (!names.insert(e.name).second)
                throw asset_error(where("name") + ": picture listed twice");
            if (copy) {
                if (p.contains("png"))
                    throw asset_error(where("png") + ": a copy (\"from\") has no \"png\" of its own");
                if (!p["from"].is_string() || !p.contains("op") || !p["op"].is_string())
                    throw asset_error(where(p["from"].is_string() ? "op" : "from") +
                                      ": a copy needs \"from\" and \"op\" as names");
                e.derived.from = p["from"].get<std::string>();
                e.derived.op = p["op"].get<std::string>();
                if (e.derived.from.empty())
                    throw asset_error(where("from") + ": \"from\" is empty; a copy names the picture it is made from");
                int sx, sy;
                if (e.derived.op == "recolour" ||
                    !copy_source_of(e.derived.op, 0, 0, 0, 0, 1, 1, 1, 1, sx, sy))
                    throw asset_error(where("op") + ": unknown copy op " + in_quotes(e.derived.op));
                if (p.contains("by") && e.derived.op != "shift")
                    throw asset_error(where("by") + ": \"by\" with op \"" + e.derived.op + "\"; only shift takes one");
                get_pair(p, "by", where, e.derived.by_x, e.derived.by_y, e.derived.op == "shift");
                if (e.derived.by_x < -240 || e.derived.by_x > 240 || e.derived.by_y < -160 || e.derived.by_y > 160)
                    throw asset_error(where("by") + ": \"by\" must be within -240..240 and -160..160");
            } else {
                for (const char* key : {"op", "by"})
                    if (p.contains(key))
                        throw asset_error(where(key) + ": \"" + key + "\" without \"from\"; only a copy has one");
            }
            if (!copy && p.contains("png")) {
                // A picture without art yet has no "png"; one that names a
                // file must have it, so a mistyped name is no silent gap.
                // The name holds no control character, so that every
                // refusal that names the file stays one line.
                const auto& png = p["png"];
                std::string file = png.is_string() ? png.get<std::string>() : "";
                bool control = std::any_of(file.begin(), file.end(),
                                           [](char c) { return (unsigned char)c < 0x20 || c == 0x7f; });
                if (file.empty() || control || file.find('/') != std::string::npos || file == "." || file == "..")
                    throw asset_error(where("png") + ": \"png\" must be a file name in " + dir.string() +
                                      ", without '/' or a control character");
                e.png_path = (dir / file).string();
                std::error_code png_ec;
                if (!fs::is_regular_file(e.png_path, png_ec))
                    throw asset_error(where("png") + ": \"png\" names " + in_quotes(file) + ", which is no file in " +
                                      dir.string());
            }
            get_pair(p, "frame", where, e.width, e.height, true);
            if (e.width < 1 || e.width > 240 || e.height < 1 || e.height > 160)
                throw asset_error(where("frame") + ": frame must be 1..240 x 1..160");
            get_pair(p, "anchor", where, e.anchor_x, e.anchor_y, false);
            if (e.anchor_x < 0 || e.anchor_x > 1 || e.anchor_y != 0)
                throw asset_error(where("anchor") + ": anchor must be [0, 0] or [1, 0]");
            std::string mode = "opaque";
            if (p.contains("mode"))
                mode = p["mode"].is_string() ? p["mode"].get<std::string>() : "";
            if (mode != "opaque" && mode != "subtract")
                throw asset_error(where("mode") + ": mode must be opaque or subtract");
            e.subtract = mode == "subtract";
            e.figures = p.value("figures", nlohmann::json::object());
            e.unmet = p.value("unmet", nlohmann::json::object());
            if (!e.unmet.is_object())
                throw asset_error(where("unmet") + ": \"unmet\" must map figure keys to reasons");
            for (const auto& [figure, why] : e.unmet.items()) {
                // "key", or "key[i]" or "key[i,j]": items of a figure that is a list
                size_t bracket = figure.find('[');
                std::string key = figure.substr(0, bracket);
                bool known = e.figures.contains(key);
                if (known && bracket != std::string::npos) {
                    std::string rest = figure.substr(bracket + 1);
                    known = e.figures[key].is_array() && !rest.empty() && rest.back() == ']';
                    rest = known ? rest.substr(0, rest.size() - 1) + "," : "";
                    for (size_t at = 0; known && at < rest.size();) {
                        size_t comma = rest.find(',', at);
                        std::string index = rest.substr(at, comma - at);
                        known = !index.empty() && index.size() < 6 &&
                                index.find_first_not_of("0123456789") == std::string::npos &&
                                std::stoul(index) < e.figures[key].size();
                        at = comma + 1;
                    }
                }
                if (!known)
                    throw asset_error(where("unmet") + ": \"unmet\" names " + in_quotes(figure) +
                                      ", which is no figure of it");
            }
            out.push_back(std::move(e));
        }
        texts[path] = std::move(text);
    }
    resolve_copies(out, texts);
    return out;
}

bool png_present(const picture_entry& e) { return !e.png_path.empty(); }

static picture_pixels load_own_pixels(const picture_entry& e);

picture_pixels load_pixels(const picture_entry& e)
{
    const auto& d = e.derived;
    if (d.from.empty())
        return load_own_pixels(e);
    picture_entry src = e;
    src.derived = {};
    src.width = d.width;
    src.height = d.height;
    src.anchor_x = d.anchor_x;
    picture_pixels from = load_own_pixels(src);
    picture_pixels px;
    px.min_x = -e.anchor_x;
    px.max_x = e.width - 1;
    px.max_y = e.height - 1;
    px.value.assign((size_t)(px.max_x - px.min_x + 1) * e.height, -1);
    int kept = 0, stored = 0;
    for (int v : from.value)
        stored += v >= 0;
    for (int y = 0; y <= px.max_y; ++y)
        for (int x = px.min_x; x <= px.max_x; ++x) {
            int sx, sy;
            copy_source_of(d.op, d.by_x, d.by_y, x, y, e.width, e.height, d.width, d.height, sx, sy);
            int v = from.at(sx, sy);
            px.value[(size_t)y * (px.max_x - px.min_x + 1) + (x - px.min_x)] = v;
            kept += v >= 0;
        }
    if (kept != stored)
        throw asset_error(e.manifest_path + ": " + e.name + ": " + d.op + " of " + d.from + " leaves " +
                          std::to_string(stored - kept) + " of its pixels outside the frame");
    return px;
}

static picture_pixels load_own_pixels(const picture_entry& e)
{
    // The size is checked against the frame before any pixel is read, so
    // a header claiming a huge picture takes no memory.
    int want_w = e.width + e.anchor_x, want_h = e.height + e.anchor_y;
    auto check_size = [&](int width, int height) {
        if (width != want_w || height != want_h)
            throw asset_error(e.png_path + ": PNG is " + std::to_string(width) + " x " + std::to_string(height) +
                              ", the frame needs " + std::to_string(want_w) + " x " + std::to_string(want_h));
    };
    picture_png png = read_picture_png(e.png_path, check_size, e.subtract);
    picture_pixels px;
    px.min_x = -e.anchor_x;
    px.min_y = -e.anchor_y;
    px.max_x = e.width - 1;
    px.max_y = e.height - 1;
    px.value = std::move(png.value);
    return px;
}
