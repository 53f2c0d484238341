// The manifests' language as the converter reads it, held to the table of
// cases in tests/manifest_language/ that the formatter and the painting
// package are held to as well (tools/test_manifest_language.py): each
// refused case with the very message they give.
#include "assets.h"
#include "manifest_text.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const fs::path language_cases = fs::path(ELFSHORE_TEST_DIR) / "manifest_language";

std::string language_bytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A scratch assets folder with one family, "things", whose manifest holds
// the given bytes; removed when it goes.
struct language_assets {
    fs::path dir = fs::temp_directory_path() / ("elfshore_language_" + std::to_string(::getpid()));
    fs::path manifest = dir / "things" / "manifest.json";

    explicit language_assets(const std::string& bytes)
    {
        fs::remove_all(dir);
        fs::create_directories(dir / "things");
        std::ofstream(manifest, std::ios::binary) << bytes;
    }
    ~language_assets() { fs::remove_all(dir); }

    // What load_manifests says of the folder: "" when it takes it.
    std::string refusal() const
    {
        try {
            load_manifests(dir.string());
            return "";
        } catch (const asset_error& e) {
            return e.what();
        }
    }
};

// The table: case file -> what every reader says after "FILE:".
std::vector<std::pair<std::string, std::string>> language_refusals()
{
    std::vector<std::pair<std::string, std::string>> rows;
    std::istringstream table(language_bytes(language_cases / "refusals.txt"));
    for (std::string line; std::getline(table, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        size_t tab = line.find('\t');
        rows.emplace_back(line.substr(0, tab), tab == std::string::npos ? "" : line.substr(tab + 1));
    }
    return rows;
}

std::string language_nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

} // namespace

TEST(ManifestLanguage, EveryRefusedCaseIsRefusedWithItsMessage)
{
    auto rows = language_refusals();
    ASSERT_GT(rows.size(), 40u);
    for (const auto& [name, message] : rows) {
        language_assets assets(language_bytes(language_cases / "refuse" / name));
        EXPECT_EQ(assets.refusal(), assets.manifest.string() + ":" + message) << name;
    }
}

TEST(ManifestLanguage, EveryAcceptedCaseIsAccepted)
{
    int seen = 0;
    for (const auto& entry : fs::directory_iterator(language_cases / "accept")) {
        language_assets assets(language_bytes(entry.path()));
        EXPECT_EQ(assets.refusal(), "") << entry.path();
        ++seen;
    }
    EXPECT_GE(seen, 5);
}

TEST(ManifestLanguage, NestingStopsAtTheLimitAndDeepTextCannotCrashIt)
{
    ASSERT_EQ(manifest_depth_limit, 64);
    // The object around the list is one level.
    std::string head = R"({"pictures": [], "deep": )";
    EXPECT_EQ(language_assets(head + language_nested(manifest_depth_limit - 1) + "}").refusal(), "");
    language_assets over(head + language_nested(manifest_depth_limit) + "}");
    EXPECT_EQ(over.refusal(), over.manifest.string() + ":1:" + std::to_string(head.size() + manifest_depth_limit) +
                                  ": arrays and objects nested more than 64 deep");
    // Deep within a picture's figures, which the converter copies.
    head = R"({"pictures": [{"name": "draw_a", "frame": [4, 3], "figures": {"deep": )";
    language_assets deep(head + language_nested(100000) + "}}]}");
    EXPECT_EQ(deep.refusal(), deep.manifest.string() + ":1:" + std::to_string(head.size() + 61) +
                                  ": arrays and objects nested more than 64 deep");
}

TEST(ManifestLanguage, AManifestHoldsAtMost16MiB)
{
    ASSERT_EQ(manifest_size_limit, 16u << 20);
    std::string manifest = R"({"pictures": []})";
    EXPECT_EQ(language_assets(manifest + std::string(manifest_size_limit - manifest.size(), ' ')).refusal(), "");
    language_assets over(manifest + std::string(manifest_size_limit + 1 - manifest.size(), ' '));
    EXPECT_EQ(over.refusal(), over.manifest.string() + ": more than 16777216 bytes, more than a manifest may hold");
    // A gibibyte (sparse), which is not read.
    language_assets huge(manifest);
    fs::resize_file(huge.manifest, 1u << 30);
    EXPECT_EQ(huge.refusal(), huge.manifest.string() + ": more than 16777216 bytes, more than a manifest may hold");
}

TEST(ManifestLanguage, AFamilyFolderThatLeadsNowhereIsRefusedAndAFileIsPassedOver)
{
    struct {
        const char* what;
        const char* target;   // of the link "lost" in assets/; nullptr for none
        const char* says;     // after "ASSETS/lost: "; "" when the family "things" is read alone
    } cases[] = {
        {"a link to nothing", "gone", "cannot read the picture family: it is a symbolic link to nothing that exists"},
        {"a link in a loop", "lost", "cannot read the picture family: it is a symbolic link to nothing that exists"},
        {"a link to a file", "README", ""},
        {"a file", nullptr, ""},
    };
    for (const auto& c : cases) {
        language_assets assets(R"({"pictures": [{"name": "draw_a", "frame": [4, 3]}]})");
        std::ofstream(assets.dir / "README") << "the pictures";
        if (c.target)
            fs::create_symlink(c.target, assets.dir / "lost");
        if (*c.says) {
            EXPECT_EQ(assets.refusal(), (assets.dir / "lost").string() + ": " + c.says) << c.what;
            continue;
        }
        auto entries = load_manifests(assets.dir.string());
        ASSERT_EQ(entries.size(), 1u) << c.what;
        EXPECT_EQ(entries[0].family, "things") << c.what;
    }
}
