// Bad input to the headless runner: a malformed key script or a bad option
// stops it with exit status 2 and a reason (file:line for a script line),
// before anything runs or is written.
#include "run_tool.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

struct bad_script {
    const char* name;
    std::string text;
    const char* reason;   // what stderr says after "file:"
};

// `lines` lines of 1024 bytes each, every one a good step.
std::string long_script(int lines)
{
    std::string line = "- 1 #" + std::string(1024 - 6, '.') + "\n", text;
    for (int i = 0; i < lines; ++i)
        text += line;
    return text;
}

} // namespace

TEST(HeadlessInput, MalformedScriptsStopWithFileLineAndReason)
{
    const bad_script cases[] = {
        {"unknown_letter", "R 5\nX 5\n", ":2: unknown key in \"X\" (use - or R L U D A B)"},
        {"lower_case", "r 5\n", ":1: unknown key in \"r\" (use - or R L U D A B)"},
        {"letter_among_keys", "RQ 5\n", ":1: unknown key in \"RQ\" (use - or R L U D A B)"},
        {"missing_count", "-   52\nR\n", ":2: missing pass count after \"R\""},
        {"zero_count", "R 0\n", ":1: the pass count must be a whole number from 1 to 9223372036854775807, not \"0\""},
        {"negative_count", "L -3\n", ":1: the pass count must be a whole number from 1 to 9223372036854775807, not \"-3\""},
        {"not_a_number", "U 5x\n", ":1: the pass count must be a whole number from 1 to 9223372036854775807, not \"5x\""},
        {"too_large", "U 99999999999999999999999\n",
         ":1: the pass count must be a whole number from 1 to 9223372036854775807, not \"99999999999999999999999\""},
        {"plus_sign", "U +5\n", ":1: the pass count must be a whole number from 1 to 9223372036854775807, not \"+5\""},
        {"nul_inside", std::string("R 5\0junk\n", 10),
         ":1: the pass count must be a whole number from 1 to 9223372036854775807, not \"5\\x00junk\""},
        {"long_binary_key", "\x01\xff" + std::string(100000, 'Q') + " 5\n",
         ":1: unknown key in \"\\x01\\xffQQQQQQQQQQQQQQQQQQQQQQ...\" (use - or R L U D A B)"},
        {"extra_word", "D 5 6\n", ":1: unexpected \"6\" after the pass count"},
        {"after_comments", "# a comment\n\n   # another\nB 3 # fine\nA\n", ":5: missing pass count after \"A\""},
        {"line_past_the_limit", "R 5\n" + std::string((1 << 20) + 1, 'R') + " 5\n",
         ":2: the line is longer than 1048576 bytes"},
        {"script_past_the_limit", long_script(16385), ":16385: the script is longer than 16777216 bytes"},
        {"fault_before_the_limit", "Q 1\n" + long_script(16385), ":1: unknown key in \"Q\" (use - or R L U D A B)"},
    };
    fs::path dir = scratch_dir("bad_keys");
    for (const bad_script& c : cases) {
        fs::path keys = dir / (std::string(c.name) + ".keys");
        fs::path png = dir / (std::string(c.name) + ".png");
        std::ofstream(keys) << c.text;
        fs::remove(png);
        tool_run run = run_tool(std::string(HEADLESS_PATH) + " --state --trace-rooms --keys " + keys.string() +
                                " --png " + png.string());
        EXPECT_EQ(run.status, 2) << c.name;
        EXPECT_EQ(run.err, "elfshore-headless: " + keys.string() + c.reason + "\n") << c.name;
        EXPECT_EQ(run.out, "") << c.name;
        EXPECT_FALSE(fs::exists(png)) << c.name;
    }
    fs::remove_all(dir);
}

TEST(HeadlessInput, UnreadableScriptsStopWithTheirName)
{
    fs::path dir = scratch_dir("bad_keys");
    fs::path png = dir / "shot.png";
    std::ofstream(dir / "good.keys") << "R 5\n";
    struct { std::string path, reason; } cases[] = {
        {(dir / "missing.keys").string(), ": cannot read the key script: No such file or directory"},
        {dir.string(), ": cannot read the key script: it is a directory"},
        {"/dev/zero", ":1: the line is longer than 1048576 bytes"},
    };
    for (auto& c : cases) {
        // A good script before the bad one does not run either.
        tool_run run = run_tool(std::string(HEADLESS_PATH) + " --state --keys " + (dir / "good.keys").string() +
                                " --keys " + c.path + " --png " + png.string());
        EXPECT_EQ(run.status, 2) << c.path;
        EXPECT_EQ(run.err, "elfshore-headless: " + c.path + c.reason + "\n");
        EXPECT_EQ(run.out, "");
        EXPECT_FALSE(fs::exists(png));
    }
    fs::remove_all(dir);
}

TEST(HeadlessInput, BadOptionsStopBeforeRunning)
{
    fs::path dir = scratch_dir("bad_keys");
    fs::path png = dir / "shot.png";
    std::ofstream(dir / "long.keys") << "R 9223372036854775807\n";
    const std::string passes = "--passes must be a whole number from 0 to 9223372036854775807, not ";
    const std::string room = "--start-room must be a whole number from 1 to 31, not ";
    const struct { std::string options, message; } cases[] = {
        {"--passes -1", passes + "\"-1\""},
        {"--passes many", passes + "\"many\""},
        {"--passes 99999999999999999999", passes + "\"99999999999999999999\""},
        {"--passes 0x10", passes + "\"0x10\""},
        {"--start-room 0", room + "\"0\""},
        {"--start-room 32", room + "\"32\""},
        {"--start-room ' 5'", room + "\" 5\""},
        {"--keys " + (dir / "long.keys").string() + " --passes 1",
         "the key scripts and --passes add up to more than 9223372036854775807 passes"},
        {"--png ''", "--png needs a file name"},
        {"--bogus", ""},
    };
    for (const auto& c : cases) {
        tool_run run = run_tool(std::string(HEADLESS_PATH) + " --state " + c.options +
                                (c.options.find("--png") == 0 ? "" : " --png " + png.string()));
        EXPECT_EQ(run.status, 2) << c.options;
        if (!c.message.empty())
            EXPECT_EQ(run.err, "elfshore-headless: " + c.message + "\n") << c.options;
        EXPECT_NE(run.err, "") << c.options;
        EXPECT_EQ(run.out.find("\"passes\""), std::string::npos) << c.options;
        EXPECT_FALSE(fs::exists(png)) << c.options;
    }
    fs::remove_all(dir);
}

TEST(HeadlessInput, NumbersAreDecimalAndAByteOrderMarkIsNoKey)
{
    fs::path dir = scratch_dir("bad_keys");
    std::ofstream(dir / "bom.keys") << "\xef\xbb\xbf- 7\n";
    tool_run run = run_tool(std::string(HEADLESS_PATH) + " --state --start-room 010 --passes 010 --keys " +
                            (dir / "bom.keys").string());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("\"room\":10,"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\"passes\":17,"), std::string::npos) << run.out;
    fs::remove_all(dir);
}

TEST(HeadlessInput, AGoodScriptRunsAndWritesItsPicture)
{
    fs::path dir = scratch_dir("bad_keys");
    fs::path png = dir / "shot.png";
    std::ofstream(dir / "good.keys") << "-   52  # the opening hold\n\nRB 3\n";
    tool_run run = run_tool(std::string(HEADLESS_PATH) + " --keys " + (dir / "good.keys").string() +
                            " --passes 5 --png " + png.string() + " --state");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("\"passes\":60,"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\"elf_delta\":3,"), std::string::npos) << run.out;
    EXPECT_TRUE(fs::exists(png));
    fs::remove_all(dir);
}
