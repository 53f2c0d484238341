// Bad manifests and files that are not PNGs: the conversion stops with the
// file and the reason, whatever is wrong.
#include "assets.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

fs::path assets_with(const std::string& manifest)
{
    fs::path dir = fs::temp_directory_path() / ("elfshore_manifest_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "things");
    std::ofstream(dir / "things" / "manifest.json") << manifest;
    std::ofstream(dir / "things" / "a.png") << "a file, read only when drawn";
    return dir;
}

} // namespace

TEST(AssetInput, BadManifestsNameTheirFileAndFault)
{
    struct { const char* what; std::string manifest; const char* reason; } cases[] = {
        {"not json", "{\"pictures\": [", ":1:15: not JSON: the text ends where a value should be"},
        {"no list", "{\"images\": []}", "missing \"pictures\" array"},
        {"no name", R"({"pictures": [{"png": "a.png", "frame": [4, 3]}]})", "missing \"name\""},
        {"not a record", R"({"pictures": [7]})", "missing \"name\""},
        {"bad name", R"({"pictures": [{"name": "tree", "png": "a.png", "frame": [4, 3]}]})",
         "\"tree\": a name is draw_ followed by letters, digits and underscores"},
        {"name with a dash", R"({"pictures": [{"name": "draw_tree-9", "png": "a.png", "frame": [4, 3]}]})",
         "\"draw_tree-9\": a name is draw_"},
        {"name with a quote", R"({"pictures": [{"name": "draw_t\"x", "png": "a.png", "frame": [4, 3]}]})",
         "\"draw_t\"x\": a name is draw_"},
        {"png names no file", R"({"pictures": [{"name": "draw_a", "png": "tree2.pgn", "frame": [4, 3]}]})",
         "draw_a: \"png\" names "},
        {"png leaves the folder", R"({"pictures": [{"name": "draw_a", "png": "../a.png", "frame": [4, 3]}]})",
         "draw_a: \"png\" must be a file name in "},
        {"png not text", R"({"pictures": [{"name": "draw_a", "png": 5, "frame": [4, 3]}]})",
         "draw_a: \"png\" must be a file name in "},
        {"frame past an int", R"({"pictures": [{"name": "draw_a", "png": "a.png", "frame": [4294967326, 40]}]})",
         "draw_a: \"frame\" must be two integers"},
        {"frame far negative", R"({"pictures": [{"name": "draw_a", "png": "a.png", "frame": [-4294967266, 40]}]})",
         "draw_a: \"frame\" must be two integers"},
        {"twice", R"({"pictures": [{"name": "draw_a", "png": "a.png", "frame": [4, 3]},
                                   {"name": "draw_a", "png": "b.png", "frame": [4, 3]}]})",
         "draw_a: picture listed twice"},
        {"no frame", R"({"pictures": [{"name": "draw_a", "png": "a.png"}]})", "draw_a: missing \"frame\""},
        {"frame not a pair", R"({"pictures": [{"name": "draw_a", "png": "a.png", "frame": [4]}]})",
         "\"frame\" must be two integers"},
        {"frame too wide", R"({"pictures": [{"name": "draw_a", "png": "a.png", "frame": [241, 3]}]})",
         "frame must be 1..240 x 1..160"},
        {"empty frame", R"({"pictures": [{"name": "draw_a", "png": "a.png", "frame": [0, 3]}]})",
         "frame must be 1..240 x 1..160"},
        {"anchor", R"({"pictures": [{"name": "draw_a", "png": "a.png", "frame": [4, 3], "anchor": [2, 0]}]})",
         "anchor must be [0, 0] or [1, 0]"},
        {"mode", R"({"pictures": [{"name": "draw_a", "png": "a.png", "frame": [4, 3], "mode": "blend"}]})",
         "mode must be opaque or subtract"},
        {"mode not text", R"({"pictures": [{"name": "draw_a", "png": "a.png", "frame": [4, 3], "mode": 1}]})",
         "mode must be opaque or subtract"},
        {"copy with a png", R"({"pictures": [{"name": "draw_a", "png": "a.png", "frame": [4, 3]},
             {"name": "draw_b", "from": "draw_a", "op": "same", "png": "b.png", "frame": [4, 3]}]})",
         "draw_b: a copy (\"from\") has no \"png\""},
        {"copy op", R"({"pictures": [{"name": "draw_a", "png": "a.png", "frame": [4, 3]},
             {"name": "draw_b", "from": "draw_a", "op": "flip", "frame": [4, 3]}]})",
         "draw_b: unknown copy op \"flip\""},
        {"copy of nothing", R"({"pictures": [{"name": "draw_b", "from": "draw_z", "op": "same", "frame": [4, 3]}]})",
         "draw_b: copied from \"draw_z\", which no manifest lists"},
        {"copy of a copy", R"({"pictures": [{"name": "draw_a", "png": "a.png", "frame": [4, 3]},
             {"name": "draw_b", "from": "draw_a", "op": "same", "frame": [4, 3]},
             {"name": "draw_c", "from": "draw_b", "op": "mirror", "frame": [4, 3]}]})",
         "draw_c: copied from \"draw_b\", itself a copy"},
        {"copy of a picture without art", R"({"pictures": [{"name": "draw_a", "frame": [4, 3]},
             {"name": "draw_b", "from": "draw_a", "op": "same", "frame": [4, 3]}]})",
         "draw_b: copied from \"draw_a\", which has no \"png\"; a copy's source must have a PNG of its own"},
        {"turned frame", R"({"pictures": [{"name": "draw_a", "png": "a.png", "frame": [4, 3]},
             {"name": "draw_b", "from": "draw_a", "op": "turn_cw", "frame": [4, 3]}]})",
         "draw_b: frame 4 x 3 does not fit turn_cw of draw_a (3 x 4)"},
        {"shift without by", R"({"pictures": [{"name": "draw_a", "png": "a.png", "frame": [4, 3]},
             {"name": "draw_b", "from": "draw_a", "op": "shift", "frame": [4, 3]}]})",
         "draw_b: missing \"by\""},
        {"unmet names no figure", R"({"pictures": [{"name": "draw_a", "png": "a.png", "frame": [4, 3],
             "figures": {"stored": 3}, "unmet": {"colours": "later"}}]})",
         "draw_a: \"unmet\" names \"colours\", which is no figure of it"},
        {"unmet names no item", R"({"pictures": [{"name": "draw_a", "png": "a.png", "frame": [4, 3],
             "figures": {"cells": [{"at": [0, 0], "transparent": true}]}, "unmet": {"cells[1]": "later"}}]})",
         "draw_a: \"unmet\" names \"cells[1]\", which is no figure of it"},
        {"unmet item of no list", R"({"pictures": [{"name": "draw_a", "png": "a.png", "frame": [4, 3],
             "figures": {"stored": 3}, "unmet": {"stored[0]": "later"}}]})",
         "draw_a: \"unmet\" names \"stored[0]\", which is no figure of it"},
        {"unmet group names no item", R"({"pictures": [{"name": "draw_a", "png": "a.png", "frame": [4, 3],
             "figures": {"cells": [{"at": [0, 0], "transparent": true}]}, "unmet": {"cells[0,1]": "later"}}]})",
         "draw_a: \"unmet\" names \"cells[0,1]\", which is no figure of it"},
        {"name given twice in one picture", R"({"pictures": [{"name": "draw_a", "png": "a.png", "frame": [4, 3],
             "name": "draw_b"}]})",
         ":2:14: the key \"name\" is given twice in one object (first at 1:16)"},
        {"key given twice deeper", R"({"pictures": [{"name": "draw_a", "frame": [4, 3]},
             {"name": "draw_b", "frame": [4, 3], "figures": {"cells": [{"at": [0, 0], "at": [1, 0]}]}}]})",
         ":2:87: the key \"at\" is given twice in one object (first at 2:73)"},
        {"png with a NUL", R"({"pictures": [{"name": "draw_a", "png": "a.png\u0000.txt", "frame": [4, 3]}]})",
         "draw_a: \"png\" must be a file name in "},
        {"shift by the most negative int", R"({"pictures": [{"name": "draw_a", "png": "a.png", "frame": [4, 3]},
             {"name": "draw_b", "from": "draw_a", "op": "shift", "by": [-2147483648, 0], "frame": [4, 3]}]})",
         "draw_b: \"by\" must be within -240..240 and -160..160"},
        {"shift past the screen", R"({"pictures": [{"name": "draw_a", "png": "a.png", "frame": [4, 3]},
             {"name": "draw_b", "from": "draw_a", "op": "shift", "by": [0, 161], "frame": [4, 3]}]})",
         "draw_b: \"by\" must be within -240..240 and -160..160"},
        {"unmet group left open", R"({"pictures": [{"name": "draw_a", "png": "a.png", "frame": [4, 3],
             "figures": {"cells": [{"at": [0, 0], "transparent": true}]}, "unmet": {"cells[0,": "later"}}]})",
         "draw_a: \"unmet\" names \"cells[0,\", which is no figure of it"},
    };
    for (auto& c : cases) {
        fs::path dir = assets_with(c.manifest);
        std::string file = (dir / "things" / "manifest.json").string();
        try {
            load_manifests(dir.string());
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const asset_error& e) {
            std::string m = e.what();
            EXPECT_EQ(m.rfind(file + ":", 0), 0u) << c.what << ": " << m;
            EXPECT_NE(m.find(c.reason), std::string::npos) << c.what << ": " << m;
        } catch (const std::exception& e) {
            ADD_FAILURE() << c.what << ": not an asset error: " << e.what();
        }
        fs::remove_all(dir);
    }
}

TEST(AssetInput, AManifestThatIsNoFileNamesItself)
{
    fs::path dir = assets_with("");
    fs::path manifest = dir / "things" / "manifest.json";
    fs::remove(manifest);
    fs::create_directories(manifest);
    try {
        load_manifests(dir.string());
        ADD_FAILURE() << "a directory was read as a manifest";
    } catch (const asset_error& e) {
        EXPECT_EQ(std::string(e.what()), manifest.string() + ": cannot read the manifest: it is not a regular file");
    }
    fs::remove_all(dir);
}

TEST(AssetInput, APictureWithoutPngHasNoArtYet)
{
    fs::path dir = assets_with(R"({"pictures": [{"name": "draw_a", "frame": [4, 3]}]})");
    auto entries = load_manifests(dir.string());
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_FALSE(png_present(entries[0]));
    fs::remove_all(dir);
}

TEST(AssetInput, AFileThatIsNoPngNamesItself)
{
    fs::path dir = assets_with(R"({"pictures": [{"name": "draw_a", "png": "a.png", "frame": [4, 3]}]})");
    fs::path png = dir / "things" / "a.png";
    for (const char* content : {"just text", "\x89PNG\r\n\x1a\n truncated"}) {
        std::ofstream(png, std::ios::binary) << content;
        auto entries = load_manifests(dir.string());
        ASSERT_EQ(entries.size(), 1u);
        try {
            load_pixels(entries[0]);
            ADD_FAILURE() << "accepted " << content;
        } catch (const asset_error& e) {
            EXPECT_EQ(std::string(e.what()).rfind(png.string() + ": ", 0), 0u) << e.what();
        }
    }
    fs::remove_all(dir);
}
