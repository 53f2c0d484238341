// Bad manifests and files that are not PNGs: the conversion stops with the
// file and the reason, whatever is wrong.
#include "assets.h"
#include "manifest_text.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Builds a fresh asset folder for one manifest and returns its root, the path load_manifests
// takes. The manifest goes in things/manifest.json beside an a.png whose bytes are plain text, not
// a PNG. Manifest loading must not decode it: a case that refers to a.png fails only for its
// manifest fault, and AnEntryMayHoldEveryKeyItsPictureReads loads it without error.
fs::path assets_with(const std::string& manifest)
{
    // The name depends only on the process id, so every call in one test run reuses the same
    // folder. That works only while the cases run one after another.
    fs::path dir = fs::temp_directory_path() / ("elfshore_manifest_" + std::to_string(::getpid()));
    // Clears whatever an earlier case left behind, including the folder of a test that stopped at
    // a failed ASSERT before its own remove_all.
    fs::remove_all(dir);
    fs::create_directories(dir / "things");
    // The temporary stream is flushed and closed at the end of the statement, so the file is
    // complete before load_manifests reads it.
    std::ofstream(dir / "things" / "manifest.json") << manifest;
    // a.png is the only picture file written, so a manifest naming b.png or any other file points
    // at nothing.
    std::ofstream(dir / "things" / "a.png") << "a file, read only when drawn";
    return dir;
}

} // namespace

// Every case must throw asset_error whose message starts with the manifest's path and a colon,
// contains the expected reason and has no byte below 0x20. Being accepted, or throwing any other
// exception, fails the case.
TEST(AssetInput, BadManifestsNameTheirFileAndFault)
{
    // A reason is matched as a substring, so it may give just a prefix, such as "a name is draw_",
    // or start at the ":line:column:" that follows the path. Columns count from 1 on the manifest
    // text. In "not json", the text {"pictures": [ is 14 characters long, so 1:15 is just past its
    // end, where a value should begin. A fault in one key points at that key's opening quote; "png
    // mistyped" gives 1:34 for "pgn". A fault in a whole entry points at its first character; "a
    // number among the pictures" gives 1:52 for the 7, and because the entry has no name it is
    // called pictures[1].
    struct { const char* what; std::string manifest; std::string reason; } cases[] = {
        {"not json", "{\"pictures\": [", ":1:15: not JSON: the text ends where a value should be"},
        {"no list", "{\"images\": []}", "missing \"pictures\" array"},
        {"no name", R"({"pictures": [{"png": "a.png", "frame": [4, 3]}]})", "missing \"name\""},
        {"not a record", R"({"pictures": [7]})", "missing \"name\""},
        {"bad name", R"({"pictures": [{"name": "tree", "png": "a.png", "frame": [4, 3]}]})",
         "\"tree\": a name is draw_ followed by letters, digits and underscores"},
        {"name with a dash", R"({"pictures": [{"name": "draw_tree-9", "png": "a.png", "frame": [4, 3]}]})",
         "\"draw_tree-9\": a name is draw_"},
        {"name with a quote", R"({"pictures": [{"name": "draw_t\"x", "png": "a.png", "frame": [4, 3]}]})",
         ":1:16: \"draw_t\\\"x\": a name is draw_"},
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
        {"no frame", R"({"pictures": [{"name": "draw_a", "png": "a.png"}]})", ":1:15: draw_a: missing \"frame\""},
        {"a number among the pictures", R"({"pictures": [{"name": "draw_a", "frame": [4, 3]}, 7]})",
         ":1:52: pictures[1]: missing \"name\""},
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
        // An entry holds the keys the converter reads and no other, each
        // named where it stands; of two, the first in the text.
        {"png mistyped", R"({"pictures": [{"name": "draw_a", "pgn": "a.png", "frame": [4, 3]}]})",
         ":1:34: draw_a: unknown key \"pgn\" (a picture's keys are name, png, frame, anchor, mode, figures, unmet, "
         "from, op and by)"},
        {"frame mistyped", R"({"pictures": [{"name": "draw_a", "png": "a.png",
             "fram": [4, 3]}]})",
         ":2:14: draw_a: unknown key \"fram\""},
        {"op mistyped", R"({"pictures": [{"name": "draw_a", "png": "a.png", "frame": [4, 3]},
             {"name": "draw_b", "from": "draw_a", "opp": "same", "frame": [4, 3]}]})",
         ":2:51: draw_b: unknown key \"opp\""},
        {"by mistyped", R"({"pictures": [{"name": "draw_a", "png": "a.png", "frame": [4, 3]},
             {"name": "draw_b", "from": "draw_a", "op": "shift", "bye": [1, 0], "frame": [4, 3]}]})",
         ":2:66: draw_b: unknown key \"bye\""},
        {"a note beside the figures", R"({"pictures": [{"name": "draw_a", "frame": [4, 3], "note": "later"}]})",
         ":1:51: draw_a: unknown key \"note\""},
        {"two unknown keys", R"({"pictures": [{"name": "draw_a", "zz": 1, "frame": [4, 3], "aa": 2}]})",
         ":1:34: draw_a: unknown key \"zz\""},
        {"an unknown key in the second entry", R"({"pictures": [{"name": "draw_a", "frame": [4, 3]},
             {"frame": [4, 3], "mode": "opaque", "name": "draw_b", "Png": "b.png"}]})",
         ":2:68: draw_b: unknown key \"Png\""},
        {"copy from nothing", R"({"pictures": [{"name": "draw_b", "from": "", "op": "same", "frame": [4, 3]}]})",
         ":1:34: draw_b: \"from\" is empty; a copy names the picture it is made from"},
        {"op without from", R"({"pictures": [{"name": "draw_a", "png": "a.png", "op": "same", "frame": [4, 3]}]})",
         ":1:50: draw_a: \"op\" without \"from\"; only a copy has one"},
        {"by without from", R"({"pictures": [{"name": "draw_a", "by": [3, 4], "frame": [4, 3]}]})",
         ":1:34: draw_a: \"by\" without \"from\"; only a copy has one"},
        {"by on a mirror", R"({"pictures": [{"name": "draw_a", "png": "a.png", "frame": [4, 3]},
             {"name": "draw_b", "from": "draw_a", "op": "mirror", "by": [3, 4], "frame": [4, 3]}]})",
         ":2:67: draw_b: \"by\" with op \"mirror\"; only shift takes one"},
        {"by on a copy the same", R"({"pictures": [{"name": "draw_a", "png": "a.png", "frame": [4, 3]},
             {"name": "draw_b", "from": "draw_a", "op": "same", "by": [0, 0], "frame": [4, 3]}]})",
         ":2:65: draw_b: \"by\" with op \"same\"; only shift takes one"},
        // Every value quoted is escaped: the refusal stays one line.
        {"op with a newline", R"({"pictures": [{"name": "draw_a", "png": "a.png", "frame": [4, 3]},
             {"name": "draw_b", "from": "draw_a", "op": "\nsame", "frame": [4, 3]}]})",
         ":2:51: draw_b: unknown copy op \"\\nsame\""},
        {"op with an escape, a quote and a backslash", R"({"pictures": [{"name": "draw_a", "png": "a.png",
             "frame": [4, 3]}, {"name": "draw_b", "from": "draw_a", "op": "\u001b[2J\"\\", "frame": [4, 3]}]})",
         "draw_b: unknown copy op \"\\u001b[2J\\\"\\\\\""},
        {"op with line separators", R"({"pictures": [{"name": "draw_a", "png": "a.png", "frame": [4, 3]},
             {"name": "draw_b", "from": "draw_a", "op": "\u0085\u2028\r\t", "frame": [4, 3]}]})",
         "draw_b: unknown copy op \"\\u0085\\u2028\\r\\t\""},
        {"copy of nothing named with a newline", R"({"pictures": [{"name": "draw_b", "from": "draw_\"z\n",
             "op": "same", "frame": [4, 3]}]})",
         ":1:34: draw_b: copied from \"draw_\\\"z\\n\", which no manifest lists"},
        {"name with a newline", R"({"pictures": [{"name": "draw_a\n", "frame": [4, 3]}]})",
         ":1:16: \"draw_a\\n\": a name is draw_"},
        {"unknown key with a newline", R"({"pictures": [{"name": "draw_a", "frame": [4, 3], "a\nb": 1}]})",
         ":1:51: draw_a: unknown key \"a\\nb\""},
        {"unmet names no figure, with an escape", R"({"pictures": [{"name": "draw_a", "frame": [4, 3],
             "figures": {"stored": 3}, "unmet": {"\u001b[0m": "later"}}]})",
         ":2:40: draw_a: \"unmet\" names \"\\u001b[0m\", which is no figure of it"},
        {"png with a newline", R"({"pictures": [{"name": "draw_a", "png": "a\n.png", "frame": [4, 3]}]})",
         ":1:34: draw_a: \"png\" must be a file name in "},
        {"png names no file, with a quote", R"({"pictures": [{"name": "draw_a", "png": "tr\"ee.png", "frame": [4, 3]}]})",
         ":1:34: draw_a: \"png\" names \"tr\\\"ee.png\", which is no file in "},
        {"long op cut", R"({"pictures": [{"name": "draw_a", "png": "a.png", "frame": [4, 3]},
             {"name": "draw_b", "from": "draw_a", "op": ")" + std::string(100, 'x') + R"(", "frame": [4, 3]}]})",
         "draw_b: unknown copy op \"" + std::string(64, 'x') + "\"..."},
        {"unmet group left open", R"({"pictures": [{"name": "draw_a", "png": "a.png", "frame": [4, 3],
             "figures": {"cells": [{"at": [0, 0], "transparent": true}]}, "unmet": {"cells[0,": "later"}}]})",
         "draw_a: \"unmet\" names \"cells[0,\", which is no figure of it"},
    };
    // Each case gets a new folder, so a file written for one case never reaches the next.
    for (auto& c : cases) {
        fs::path dir = assets_with(c.manifest);
        // The full path assets_with wrote the manifest to, which the refusal must quote before its
        // first colon.
        std::string file = (dir / "things" / "manifest.json").string();
        try {
            // Only the call's exception matters here; a case that returns normally has been
            // accepted.
            load_manifests(dir.string());
            // ADD_FAILURE does not return, so the loop goes on and the remaining cases still run.
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const asset_error& e) {
            std::string m = e.what();
            EXPECT_EQ(m.rfind(file + ":", 0), 0u) << c.what << ": " << m;
            // Looks for the reason anywhere after the prefix, so wording that follows it, such as
            // a folder path, can change without failing the case.
            EXPECT_NE(m.find(c.reason), std::string::npos) << c.what << ": " << m;
            // one line, with no control character to break it
            EXPECT_TRUE(std::none_of(m.begin(), m.end(), [](char ch) { return (unsigned char)ch < 0x20; }))
                << c.what << ": " << m;
        } catch (const std::exception& e) {
            // Handlers are tried in order, so an asset_error has already been caught above.
            // Anything that reaches this handler is another exception that escaped the loader, and
            // the case fails.
            ADD_FAILURE() << c.what << ": not an asset error: " << e.what();
        }
        // Keeps the temporary folder from outliving the case when the case ends normally.
        fs::remove_all(dir);
    }
}

// The opposite of the refusals above: one entry that uses every key its kind of picture reads must
// load. The key check covers only the entry's own keys. "note" inside "figures" is accepted here,
// while "note" beside it is refused by "a note beside the figures". "unmet" may name "stored"
// because "stored" is a figure of this entry.
TEST(AssetInput, AnEntryMayHoldEveryKeyItsPictureReads)
{
    // draw_b is a shift copy, so "by" is allowed on it. It has no "png", because a copy with one
    // is refused.
    fs::path dir = assets_with(R"({"pictures": [
        {"name": "draw_a", "png": "a.png", "frame": [4, 3], "anchor": [0, 0], "mode": "opaque",
         "figures": {"stored": 3, "note": "a figure's note"}, "unmet": {"stored": "later"}},
        {"name": "draw_b", "from": "draw_a", "op": "shift", "by": [1, 0], "frame": [4, 3]}]})");
    // The try turns any exception into a readable failure that carries its message instead of an
    // abort of the test.
    try {
        auto entries = load_manifests(dir.string());
        // If the count is wrong, ASSERT_EQ returns at once and skips the remove_all below. The
        // next assets_with clears the folder.
        ASSERT_EQ(entries.size(), 2u);
        // Checks that "by" reaches the copy's derived settings, as by_x = 1 from [1, 0].
        EXPECT_EQ(entries[1].derived.by_x, 1);
    } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
    }
    fs::remove_all(dir);
}

// What a refusal makes of a value it quotes: one line, whatever it holds.
TEST(AssetInput, QuotedValuesStayOneLine)
{
    // Pairs values with their expected quoted form. Quotes, backslashes and control characters are
    // escaped. That includes U+0080..U+009F and the separators U+2028 and U+2029, so nothing
    // breaks the line. Other characters are kept as they are. Bytes that are not valid UTF-8 are
    // written as \xNN, while "(" among them stays as it is. The limit counts characters, not
    // bytes. 63 x's and an é make 64 characters in 65 bytes and are kept whole. 64 x's and a
    // newline make 65 characters, so the newline is cut before it is escaped and "..." follows the
    // closing quote. The control-character case passes its length, 6, because the embedded NUL
    // would otherwise end the string after 4 bytes.
    const struct { const char* what; std::string value, shown; } cases[] = {
        {"plain", "draw_a", "\"draw_a\""},
        {"empty", "", "\"\""},
        {"quote and backslash", "a\"b\\c", "\"a\\\"b\\\\c\""},
        {"line breaks and a tab", "a\nb\rc\td", "\"a\\nb\\rc\\td\""},
        {"other control characters", std::string("\x1b[0m\x00\x7f", 6), "\"\\u001b[0m\\u0000\\u007f\""},
        {"controls and separators beyond ASCII", "\u0085\u009f\u2028\u2029", "\"\\u0085\\u009f\\u2028\\u2029\""},
        {"other characters as they are", "d\u00e9j\u00e0 \u00a0\U0001F600", "\"d\u00e9j\u00e0 \u00a0\U0001F600\""},
        {"bytes that are not UTF-8", "\xff\xc3(\xe2\x82\xed\xa0\x80", "\"\\xff\\xc3(\\xe2\\x82\\xed\\xa0\\x80\""},
        {"64 characters whole", std::string(63, 'x') + "\u00e9", "\"" + std::string(63, 'x') + "\u00e9\""},
        {"65 cut", std::string(64, 'x') + "\n", "\"" + std::string(64, 'x') + "\"..."},
    };
    // Each value is checked against its whole expected text, and any mismatch is reported with the
    // case's name.
    for (const auto& c : cases)
        EXPECT_EQ(in_quotes(c.value), c.shown) << c.what;
}

// A manifest path that is a directory must be refused with this exact message. No text was read,
// so the message has no line and column.
TEST(AssetInput, AManifestThatIsNoFileNamesItself)
{
    // The empty manifest text is never read, because the file is replaced right away.
    fs::path dir = assets_with("");
    fs::path manifest = dir / "things" / "manifest.json";
    fs::remove(manifest);
    // Puts a directory where manifest.json was, so the path exists but is no regular file.
    fs::create_directories(manifest);
    try {
        load_manifests(dir.string());
        ADD_FAILURE() << "a directory was read as a manifest";
    } catch (const asset_error& e) {
        // The whole message is compared, not a part of it, so any extra words would fail the test.
        EXPECT_EQ(std::string(e.what()), manifest.string() + ": cannot read the manifest: it is not a regular file");
    }
    fs::remove_all(dir);
}

// A picture without "png" is a valid entry; it just has no art. png_present tells the two apart.
TEST(AssetInput, APictureWithoutPngHasNoArtYet)
{
    fs::path dir = assets_with(R"({"pictures": [{"name": "draw_a", "frame": [4, 3]}]})");
    auto entries = load_manifests(dir.string());
    ASSERT_EQ(entries.size(), 1u);
    // The result depends only on the missing key. The a.png that assets_with writes is not named
    // by this entry.
    EXPECT_FALSE(png_present(entries[0]));
    fs::remove_all(dir);
}

// The manifest is valid and the file it names exists, so the refusal comes only from load_pixels
// when it decodes that file. The message must start with the PNG's path.
TEST(AssetInput, AFileThatIsNoPngNamesItself)
{
    fs::path dir = assets_with(R"({"pictures": [{"name": "draw_a", "png": "a.png", "frame": [4, 3]}]})");
    fs::path png = dir / "things" / "a.png";
    // One text file, and one that starts with the standard 8-byte PNG signature but stops right
    // after it. Both must fail in the same way.
    for (const char* content : {"just text", "\x89PNG\r\n\x1a\n truncated"}) {
        // Binary mode writes the \r\n of the signature unchanged. The stream truncates by default,
        // so the earlier content does not remain.
        std::ofstream(png, std::ios::binary) << content;
        // The manifest is loaded again for each content. Loading succeeds both times because it
        // does not read the PNG's bytes.
        auto entries = load_manifests(dir.string());
        ASSERT_EQ(entries.size(), 1u);
        try {
            load_pixels(entries[0]);
            ADD_FAILURE() << "accepted " << content;
        } catch (const asset_error& e) {
            // Only the prefix is checked. The reason after the path may differ between the two
            // contents.
            EXPECT_EQ(std::string(e.what()).rfind(png.string() + ": ", 0), 0u) << e.what();
        }
    }
    // Runs only if neither ASSERT above stopped the test.
    fs::remove_all(dir);
}
