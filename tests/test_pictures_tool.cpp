// The artists' tool from its command line: the listing in both forms, and
// bad arguments (an option meant once given twice among them) refused with
// a reason before anything is written.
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
        // An option meant once, given twice.
        {"--room 5 " + png.string() + " --room 6 " + png.string(), "--room is given more than once"},
        {"--sheet " + png.string() + " --sheet=" + png.string(), "--sheet is given more than once"},
        {"--draw draw_tree2 0 0 " + png.string() + " --draw draw_tree2 1 1 " + png.string(),
         "--draw is given more than once"},
        {"--list --list", "--list is given more than once"},
        {"--list --json --json", "--json is given more than once"},
    };
    for (const auto& c : cases) {
        tool_run run = run_tool(tool(c.args));
        EXPECT_EQ(run.status, 2) << c.args;
        if (!c.message.empty()) {
            EXPECT_EQ(run.err, "elfshore-pictures: " + c.message + "\n") << c.args;
        }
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
// message naming it and why: the listing and its JSON (more than stdio
// holds at once), --help and a PNG sent there.
TEST(PicturesTool, LostStandardOutputFailsTheRun)
{
    const std::string lost = "elfshore-pictures: cannot write standard output: No space left on device\n";
    const struct { const char* args; std::string says; } cases[] = {
        {"--list", lost},
        {"--list --json", lost},
        {"--help", lost},
        {"--room 5 /dev/stdout", "elfshore-pictures: /dev/stdout: cannot write: No space left on device\n"},
    };
    for (const auto& c : cases) {
        tool_run run = run_tool(tool(c.args) + " > /dev/full");
        EXPECT_EQ(run.status, 1) << c.args;
        EXPECT_EQ(run.err, c.says) << c.args;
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

// The word after an option that takes values is never another of the
// tool's options: "--sheet --json" is refused, not drawn into a file named
// --json; a file whose name starts with a dash is given as ./--json.
TEST(PicturesTool, AnOptionNeverTakesAnotherAsItsValue)
{
    scratch_folder scratch("pictures_values");
    const fs::path& dir = scratch.path();
    const struct { const char* args; std::string err; } cases[] = {
        {"--sheet --json", "--sheet needs a value; a file named --json is given as ./--json"},
        {"--sheet --help", "--sheet needs a value; a file named --help is given as ./--help"},
        {"--sheet=-h", "--sheet needs a value; a file named -h is given as ./-h"},
        {"--room 5 --list", "--room needs 2 values; a file named --list is given as ./--list"},
        {"--room --json x.png", "--room needs 2 values; a file named --json is given as ./--json"},
        {"--draw draw_tree2 1 2 --json", "--draw needs 4 values; a file named --json is given as ./--json"},
        {"--draw --sheet=x 1 2 x.png", "--draw needs 4 values; a file named --sheet=x is given as ./--sheet=x"},
    };
    for (const auto& c : cases) {
        tool_run run = run_tool("cd " + dir.string() + " && " + tool(c.args));
        EXPECT_EQ(run.status, 2) << c.args;
        EXPECT_EQ(run.err, "elfshore-pictures: " + c.err + "\n") << c.args;
        EXPECT_TRUE(fs::is_empty(dir)) << c.args;
    }
    tool_run dashed = run_tool("cd " + dir.string() + " && " + tool("--sheet ./--json"));
    EXPECT_EQ(dashed.status, 0) << dashed.err;
    EXPECT_EQ(bytes_of(dir / "--json").substr(1, 3), "PNG");
}

// Every PNG it draws may be named with 255 bytes, the longest a name may
// be, in ASCII or in characters of two bytes.
TEST(PicturesTool, NamesOf255BytesAreWritten)
{
    scratch_folder scratch("pictures_names");
    const fs::path& dir = scratch.path();
    std::string e_acute_125;
    for (int i = 0; i < 125; ++i)
        e_acute_125 += "\xc3\xa9";
    for (std::string name : {std::string(251, 'p') + ".png", e_acute_125 + "x.png"}) {
        ASSERT_EQ(name.size(), 255u);
        fs::path png = dir / name;
        for (std::string what : {"--room 5 ", "--draw draw_tree2 20 30 ", "--sheet "}) {
            tool_run run = run_tool(tool(what + "'" + png.string() + "'"));
            EXPECT_EQ(run.status, 0) << what << name.size() << ": " << run.err;
            EXPECT_EQ(bytes_of(png).substr(1, 3), "PNG") << what;
            EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1) << what;
            fs::remove(png);
        }
    }
}

// A listing that had to be printed on a standard output closed from the
// start is lost, and the run says so; a picture written to a file is not
// touched by it.
TEST(PicturesTool, AClosedStandardOutputFailsARunThatPrints)
{
    scratch_folder scratch("pictures_closed");
    const fs::path png = scratch.path() / "room.png";
    const std::string closed = "elfshore-pictures: cannot write standard output: it is closed\n";
    const struct { std::string args; int status; std::string err; } cases[] = {
        {"--list >&-", 1, closed},
        {"--list --json >&-", 1, closed},
        {"--room 5 " + png.string() + " >&-", 0, ""},
        {"--room 5 /dev/stdout >&-", 1, "elfshore-pictures: /dev/stdout: cannot write: it names descriptor 1, which is closed\n"},
    };
    for (const auto& c : cases) {
        tool_run run = run_tool(tool(c.args));
        EXPECT_EQ(run.status, c.status) << c.args;
        EXPECT_EQ(run.err, c.err) << c.args;
    }
    EXPECT_EQ(bytes_of(png).substr(1, 3), "PNG");
}
