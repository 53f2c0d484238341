// The artists' tool from its command line: the listing in both forms, and
// bad arguments refused with a reason before anything is written.
#include "picture_index.h"
#include "run_tool.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace {

std::string tool(const std::string& args) { return std::string(PICTURES_PATH) + " " + args; }

std::string bytes_of(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

} // namespace

TEST(PicturesTool, ListsEveryPictureAsTextAndAsJson)
{
    tool_run text = run_tool(tool("--list"));
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_EQ(std::count(text.out.begin(), text.out.end(), '\n'), picture_index_count + 1);
    EXPECT_NE(text.out.find("draw_ghost1 "), std::string::npos);

    tool_run json = run_tool(tool("--list --json"));
    ASSERT_EQ(json.status, 0) << json.err;
    auto rows = nlohmann::json::parse(json.out);
    ASSERT_EQ((int)rows.size(), picture_index_count);
    for (int i = 0; i < picture_index_count; ++i) {
        const picture_info& info = picture_index[i];
        EXPECT_EQ(rows[i]["name"], info.name);
        EXPECT_EQ(rows[i]["stored"], info.stored) << info.name;
        EXPECT_EQ(rows[i]["art"], info.present ? "present" : "missing") << info.name;
    }
}

TEST(PicturesTool, BadArgumentsAreRefusedWithAReason)
{
    fs::path dir = scratch_dir("pictures_tool");
    fs::path png = dir / "out.png";
    const struct { std::string args, message; } cases[] = {
        {"--room 0 " + png.string(), "the room must be a whole number from 1 to 31, not \"0\""},
        {"--room 32 " + png.string(), "the room must be a whole number from 1 to 31, not \"32\""},
        {"--room 1x " + png.string(), "the room must be a whole number from 1 to 31, not \"1x\""},
        {"--draw draw_tree2 1e3 0 " + png.string(), "X must be a whole number from -2147483648 to 2147483647, not \"1e3\""},
        {"--draw draw_tree2 0 99999999999 " + png.string(),
         "Y must be a whole number from -2147483648 to 2147483647, not \"99999999999\""},
        {"--draw draw_nothing 0 0 " + png.string(), "no picture named draw_nothing"},
        {"--sheet ''", "the PNG's file name is empty"},
        {"--room 5 ''", ""},   // refused by the option reader: an empty word is no argument there
        {"--draw draw_tree2 0 0 ''", ""},
        {"--json", ""},
        {"--list --sheet " + png.string(), ""},
    };
    for (const auto& c : cases) {
        tool_run run = run_tool(tool(c.args));
        EXPECT_EQ(run.status, 2) << c.args;
        if (!c.message.empty())
            EXPECT_EQ(run.err, "elfshore-pictures: " + c.message + "\n") << c.args;
        EXPECT_NE(run.err, "") << c.args;
        EXPECT_FALSE(fs::exists(png)) << c.args;
    }
    fs::remove_all(dir);
}

TEST(PicturesTool, RoomNumbersAreDecimal)
{
    fs::path dir = scratch_dir("pictures_tool");
    ASSERT_EQ(run_tool(tool("--room 010 " + (dir / "a.png").string())).status, 0);
    ASSERT_EQ(run_tool(tool("--room 10 " + (dir / "b.png").string())).status, 0);
    EXPECT_EQ(bytes_of(dir / "a.png"), bytes_of(dir / "b.png"));
    fs::remove_all(dir);
}


// Standard output that loses what was written to it fails the run, with a
// message naming it: the listing, its JSON, --help and a PNG sent there.
TEST(PicturesTool, LostStandardOutputFailsTheRun)
{
    const std::string lost = "elfshore-pictures: cannot write standard output: ";
    const struct { const char* args; std::string says; } cases[] = {
        {"--list", lost},
        {"--list --json", lost},
        {"--help", lost},
        {"--room 5 /dev/stdout", "elfshore-pictures: /dev/stdout: cannot write: No space left on device\n"},
    };
    for (const auto& c : cases) {
        tool_run run = run_tool(tool(c.args) + " > /dev/full");
        EXPECT_EQ(run.status, 1) << c.args;
        EXPECT_EQ(run.err.rfind(c.says, 0), 0u) << c.args << ": " << run.err;
    }
}

// Every PNG it draws can go to standard output (or any stream) in place:
// the same bytes as written to a file.
TEST(PicturesTool, PicturesGoToStreamsInPlace)
{
    scratch_folder scratch("pictures_streams");
    const fs::path& dir = scratch.path();
    for (std::string what : {"--room 5 ", "--draw draw_tree2 20 30 ", "--sheet "}) {
        fs::path file = dir / "picture.png";
        ASSERT_EQ(run_tool(tool(what + file.string())).status, 0) << what;
        for (const char* stream : {"/dev/stdout", "/dev/fd/1", "/proc/self/fd/1"}) {
            tool_run run = run_tool(tool(what + stream));
            EXPECT_EQ(run.status, 0) << what << stream << ": " << run.err;
            EXPECT_TRUE(run.out == bytes_of(file)) << what << stream << ": " << run.out.size() << " bytes";
        }
        tool_run quiet = run_tool(tool(what + "/dev/null"));
        EXPECT_EQ(quiet.status, 0) << what << ": " << quiet.err;
        EXPECT_EQ(quiet.out, "");
    }
}
