// Bad input to the headless runner: a key script that cannot be read or is
// malformed stops it with exit status 1 and a reason (file:line for a
// script line), a bad command line with status 2, before anything runs or
// is written. Also the reader's rules line by line, the scripts' pipes,
// their limits, and an output that would be lost or land on an input.
#include "file_read.h"
#include "key_script.h"
#include "output_check.h"
#include "run_tool.h"

#include <climits>
#include <filesystem>
#include <fstream>
#include <cstdio>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <set>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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

// The runner's command line with `args`. (Built by appending: GCC 12 takes
// a chain of + on a string made from the path for a write past its end.)
std::string headless(const std::string& args)
{
    std::string command = HEADLESS_PATH;
    command += ' ';
    command += args;
    return command;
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
        {"after_blank_lines", "\n\n\nR 5\n\n\nQ 1", ":7: unknown key in \"Q\" (use - or R L U D A B)"},
        {"comment_inside_a_word", "R 5\nL#3\n", ":2: missing pass count after \"L\""},
        {"other_blanks", "R\t5\r\nU\v2\f7\n", ":2: unexpected \"7\" after the pass count"},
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
        tool_run run = run_tool(headless("--state --trace-rooms --keys " + keys.string() + " --png " + png.string()));
        EXPECT_EQ(run.status, 1) << c.name;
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
        tool_run run = run_tool(headless("--state --keys " + (dir / "good.keys").string() + " --keys " + c.path +
                                         " --png " + png.string()));
        EXPECT_EQ(run.status, 1) << c.path;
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
        {"--png ''", "--png needs a file name"},
        {"--bogus", ""},
    };
    for (const auto& c : cases) {
        tool_run run = run_tool(headless("--state " + c.options +
                                         (c.options.find("--png") == 0 ? "" : " --png " + png.string())));
        EXPECT_EQ(run.status, 2) << c.options;
        if (!c.message.empty()) {
            EXPECT_EQ(run.err, "elfshore-headless: " + c.message + "\n") << c.options;
        }
        EXPECT_NE(run.err, "") << c.options;
        EXPECT_EQ(run.out.find("\"passes\""), std::string::npos) << c.options;
        EXPECT_FALSE(fs::exists(png)) << c.options;
    }
    // Scripts whose passes cannot be counted are scripts refused, not a
    // command line.
    tool_run run = run_tool(headless("--state --keys " + (dir / "long.keys").string() + " --passes 1 --png " +
                                     png.string()));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "elfshore-headless: the key scripts and --passes add up to more than 9223372036854775807 "
                       "passes\n");
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(fs::exists(png));
    fs::remove_all(dir);
}

// An option meant once is refused when given again, in one line naming
// it, whatever its values; --keys is meant to be repeated.
TEST(HeadlessInput, AnOptionMeantOnceIsRefusedTwice)
{
    scratch_folder scratch("headless_twice");
    const fs::path& dir = scratch.path();
    std::ofstream(dir / "walk.keys") << "R 5\n";
    const struct { const char* args; const char* option; } cases[] = {
        {"--passes 1 --passes 2", "--passes"},
        {"--passes 1 --passes=1", "--passes"},
        {"--passes 1 --png a.png --png b.png", "--png"},
        {"--start-room 3 --start-room 3 --state", "--start-room"},
        {"--state --state", "--state"},
        {"--trace-rooms --keys walk.keys --trace-rooms", "--trace-rooms"},
    };
    for (const auto& c : cases) {
        tool_run run = run_tool("cd " + dir.string() + " && " + headless(c.args));
        EXPECT_EQ(run.status, 2) << c.args;
        EXPECT_EQ(run.err, "elfshore-headless: " + std::string(c.option) + " is given more than once\n") << c.args;
        EXPECT_EQ(run.out, "") << c.args;
        EXPECT_FALSE(fs::exists(dir / "a.png") || fs::exists(dir / "b.png")) << c.args;
    }
    tool_run twice = run_tool("cd " + dir.string() + " && " + headless("--keys walk.keys --keys walk.keys --state"));
    EXPECT_EQ(twice.status, 0) << twice.err;
    EXPECT_NE(twice.out.find("\"passes\":10,"), std::string::npos) << twice.out;
    tool_run help = run_tool(headless("--help"));
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--keys may be given again"), std::string::npos) << help.out;
}

TEST(HeadlessInput, NumbersAreDecimalAndAByteOrderMarkIsNoKey)
{
    fs::path dir = scratch_dir("bad_keys");
    std::ofstream(dir / "bom.keys") << "\xef\xbb\xbf- 7\n";
    tool_run run = run_tool(headless("--state --start-room 010 --passes 010 --keys " + (dir / "bom.keys").string()));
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
    tool_run run = run_tool(headless("--keys " + (dir / "good.keys").string() + " --passes 5 --png " + png.string() +
                                     " --state"));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("\"passes\":60,"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\"elf_delta\":3,"), std::string::npos) << run.out;
    EXPECT_TRUE(fs::exists(png));
    fs::remove_all(dir);
}

// A command line that asks for nothing (no script, no passes, nothing to
// report) is a mistake: the usage, and status 2.
TEST(HeadlessInput, NothingToDoIsAUsageError)
{
    const std::string usage = "elfshore-headless: nothing to do; usage: elfshore-headless [--keys SCRIPT...] "
                              "[--passes N] [--png FILE] [--state] [--trace-rooms] [--start-room N]\n";
    const struct { const char* args; int status; const char* err; } cases[] = {
        {"", 2, usage.c_str()},
        {"--start-room 3", 2, usage.c_str()},
        {"--passes 0", 0, ""},
        {"--state", 0, ""},
        {"--trace-rooms", 0, ""},
        {"--keys /dev/null", 0, ""},
    };
    for (const auto& c : cases) {
        tool_run run = run_tool(headless(c.args));
        EXPECT_EQ(run.status, c.status) << c.args;
        EXPECT_EQ(run.err, c.err) << c.args;
    }
}

// Standard output that loses what was written to it fails the run, with
// a message naming it; so does --help, which prints there.
TEST(HeadlessInput, LostStandardOutputFailsTheRun)
{
    const struct { const char* args; int status; } cases[] = {
        {"--state", 1},
        {"--trace-rooms", 1},
        {"--passes 3 --state --trace-rooms", 1},
        {"--help", 1},
    };
    for (const auto& c : cases) {
        tool_run run = run_tool(headless(c.args) + " > /dev/full");
        EXPECT_EQ(run.status, c.status) << c.args;
        EXPECT_NE(run.err.find("elfshore-headless: cannot write standard output: "), std::string::npos)
            << c.args << ": " << run.err;
    }
}

// A script from a pipe is read to its end, however late its writer comes.
TEST(HeadlessInput, ScriptsFromPipesAreWaitedFor)
{
    scratch_folder scratch("headless_pipes");
    fs::path fifo = scratch.path() / "keys.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string runner = std::string(HEADLESS_PATH) + " --state --keys ";
    const struct { const char* what; std::string command; } cases[] = {
        // The writer opens the pipe after the runner does (and gives up
        // after minutes if the runner never reads: a busy machine may
        // start the runner late).
        {"a named pipe fed later", "(sleep 0.3; timeout 300 sh -c 'printf \"R 4\\nB 3\\n\" > " + fifo.string() +
                                       "') >/dev/null 2>&1 & " + runner + fifo.string()},
        {"a process's output", "bash -c '" + runner + "<(sleep 0.3; printf \"R 4\\nB 3\\n\")'"},
        {"standard input", "printf 'R 4\\nB 3\\n' | " + runner + "/dev/stdin"},
    };
    for (const auto& c : cases) {
        tool_run run = run_tool(c.command);
        EXPECT_EQ(run.status, 0) << c.what << ": " << run.err;
        EXPECT_NE(run.out.find("\"passes\":7,"), std::string::npos) << c.what << ": " << run.out;
    }
}

// The screenshot never lands on a key script of the run, by any name.
TEST(HeadlessInput, AnOutputThatIsAnInputIsRefused)
{
    scratch_folder scratch("headless_same");
    const fs::path& dir = scratch.path();
    fs::path keys = dir / "walk.keys";
    std::ofstream(keys) << "R 5\n";
    fs::create_hard_link(keys, dir / "hard.keys");
    fs::create_symlink(keys, dir / "link.keys");
    const struct { std::string png, redirect; } cases[] = {
        {keys.string(), ""},
        {(dir / "hard.keys").string(), ""},
        {(dir / "link.keys").string(), ""},
        {"/dev/stdout", " >> " + keys.string()},
    };
    for (const auto& c : cases) {
        tool_run run = run_tool(headless("--keys /dev/null --keys " + keys.string() + " --png " + c.png + c.redirect));
        EXPECT_EQ(run.status, 2) << c.png;
        EXPECT_EQ(run.err, "elfshore-headless: " + c.png + ": cannot write: it is the input " + keys.string() + "\n");
        std::ifstream in(keys, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "R 5\n") << c.png;
    }
    EXPECT_TRUE(fs::is_symlink(dir / "link.keys"));
}

// The scripts of a run hold at most 16 MiB together, so that their steps'
// memory is bounded: the one that passes the limit is named with its line.
TEST(HeadlessInput, ScriptsHoldSixteenMebibytesTogether)
{
    scratch_folder scratch("headless_memory");
    const fs::path& dir = scratch.path();
    fs::path full = dir / "full.keys", three_quarters = dir / "three_quarters.keys", small = dir / "small.keys";
    std::ofstream(full) << long_script(16384);             // exactly 16 MiB
    std::ofstream(three_quarters) << long_script(12288);   // 12 MiB
    std::ofstream(small) << "R 5\n";
    std::string sixty;
    for (int i = 0; i < 60; ++i)
        sixty += " --keys " + full.string();
    const std::string together = ": the key scripts together are longer than 16777216 bytes\n";
    const struct { std::string args; int status; std::string err; } cases[] = {
        {"--keys " + full.string(), 0, ""},
        {"--keys " + small.string() + " --keys " + full.string(), 1, full.string() + ":16384" + together},
        {sixty, 1, full.string() + ":1" + together},
        {"--keys " + three_quarters.string() + " --keys " + three_quarters.string(), 1,
         three_quarters.string() + ":4097" + together},
        {"--keys " + full.string() + " --keys /dev/null", 0, ""},
    };
    for (const auto& c : cases) {
        tool_run run = run_tool(headless("--state " + c.args));
        EXPECT_EQ(run.status, c.status) << c.args.substr(0, 200);
        EXPECT_EQ(run.err, c.status ? "elfshore-headless: " + c.err : "") << c.args.substr(0, 200);
    }
}

// Memory that cannot be had is a one-line error with status 1, not an
// abort: under a limit on address space the steps of a full script of
// short lines (4 Mi steps) do not fit; a small one's do.
TEST(HeadlessInput, MemoryThatCannotBeHadIsAnError)
{
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer reserves terabytes of address space at start-up: no
    // process of the sanitizer build starts under a limit on it.
    GTEST_SKIP() << "no limit on address space under AddressSanitizer";
#endif
    scratch_folder scratch("headless_memory");
    fs::path dense = scratch.path() / "dense.keys", small = scratch.path() / "small.keys";
    {
        std::ofstream out(dense);
        for (int i = 0; i < (4 << 20); ++i)
            out << "- 1\n";
    }
    std::ofstream(small) << "R 5\n";
    const struct { fs::path keys; int status; const char* err; } cases[] = {
        {dense, 1, "elfshore-headless: out of memory\n"},
        {small, 0, ""},
    };
    for (const auto& c : cases) {
        tool_run run = run_tool("ulimit -v 60000; " + headless("--state --keys " + c.keys.string()));
        EXPECT_EQ(run.status, c.status) << c.keys;
        EXPECT_EQ(run.err, c.err) << c.keys;
    }
}

// The reader under the scripts: a pipe is read as a pipe where streams are
// taken, refused at once (never waited on) where only a regular file is.
TEST(HeadlessInput, PipesAreRefusedWithoutWaitingWhereOnlyFilesAreRead)
{
    scratch_folder scratch("headless_reader");
    fs::path fifo = scratch.path() / "no_writer.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const struct { fs::path path; const char* why; } cases[] = {
        {fifo, "it is not a regular file"},
        {"/dev/null", "it is not a regular file"},
        {scratch.path(), "it is a directory"},
    };
    for (const auto& c : cases) {
        try {
            read_bounded(c.path.string(), 16, true);
            ADD_FAILURE() << c.path << ": accepted";
        } catch (const file_read_error& e) {
            EXPECT_EQ(std::string(e.what()), c.path.string() + ": cannot read: " + c.why);
        }
    }
    EXPECT_THROW(read_bounded(scratch.path().string(), 16, false), file_read_error);
    EXPECT_EQ(read_bounded("/dev/zero", 3, false), std::string(4, '\0'));
}

// A standard descriptor closed when the runner starts is held on a stand-in
// before anything is opened: the screenshot takes a descriptor of its own,
// never 1, so no report lands in it. A report that had to be printed on a
// closed standard output is lost, and the run says so with status 1; a run
// that printed nothing there succeeds. A key script named by a closed
// standard input is refused, not read as an empty script.
TEST(HeadlessInput, ClosedStandardStreamsHoldStandIns)
{
    scratch_folder scratch("headless_closed");
    const fs::path& dir = scratch.path();
    fs::path keys = dir / "walk.keys", png = dir / "shot.png";
    std::ofstream(keys) << "R 5\n";
    const std::string runner = std::string(HEADLESS_PATH) + " --keys " + keys.string() + " ";
    ASSERT_EQ(run_tool(runner + "--png " + (dir / "reference.png").string()).status, 0);
    std::string reference;
    {
        std::ifstream in(dir / "reference.png", std::ios::binary);
        reference.assign(std::istreambuf_iterator<char>(in), {});
    }
    const std::string closed_input = ": cannot read the key script: standard input is closed\n";
    const struct { std::string args; int status; std::string err; bool png; } cases[] = {
        {"--state --png " + png.string() + " >&-", 1, "elfshore-headless: cannot write standard output: it is closed\n", true},
        {"--trace-rooms --png " + png.string() + " >&-", 1, "elfshore-headless: cannot write standard output: it is closed\n", true},
        {"--png " + png.string() + " >&-", 0, "", true},
        {"--help >&-", 1, "elfshore-headless: cannot write standard output: it is closed\n", false},
        {"--png /dev/stdout >&-", 1, "elfshore-headless: /dev/stdout: cannot write: it names descriptor 1, which is closed\n", false},
        {"--png " + png.string() + " <&-", 0, "", true},
        {"--keys /dev/stdin --state <&-", 1, "elfshore-headless: /dev/stdin" + closed_input, false},
        {"--keys /dev/fd/0 --state <&-", 1, "elfshore-headless: /dev/fd/0" + closed_input, false},
        {"--keys /proc/self/fd/0 --state <&-", 1, "elfshore-headless: /proc/self/fd/0" + closed_input, false},
        // Standard error closed: nothing was to be said there, so the run stands.
        {"--png " + png.string() + " 2>&-", 0, "", true},
    };
    for (const auto& c : cases) {
        fs::remove(png);
        // In a shell of its own, so that what closes standard error is not
        // undone by the redirection that catches it.
        tool_run run = run_tool("sh -c '" + runner + c.args + "'");
        EXPECT_EQ(run.status, c.status) << c.args;
        EXPECT_EQ(run.err, c.err) << c.args;
        EXPECT_EQ(fs::exists(png), c.png) << c.args;
        if (c.png && fs::exists(png)) {
            std::ifstream in(png, std::ios::binary);
            EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(in), {}) == reference) << c.args << ": not the PNG alone";
        }
    }
}

// The word after an option that takes a value is never another of the
// runner's options: "--png --state" is refused, not read as a file named
// --state; a file whose name starts with a dash is given as ./--state.
TEST(HeadlessInput, AnOptionNeverTakesAnotherAsItsValue)
{
    scratch_folder scratch("headless_values");
    const fs::path& dir = scratch.path();
    std::ofstream(dir / "walk.keys") << "R 5\n";
    const std::string given = " is given as ./";
    const struct { const char* args; int status; std::string err; } cases[] = {
        {"--passes 1 --png --state", 2, "--png needs a value; a file named --state" + given + "--state"},
        {"--passes 1 --png --keys=walk.keys", 2, "--png needs a value; a file named --keys=walk.keys" + given + "--keys=walk.keys"},
        {"--passes 1 --png=--state", 2, "--png needs a value; a file named --state" + given + "--state"},
        {"--passes 1 --png -h", 2, "--png needs a value; a file named -h" + given + "-h"},
        {"--keys --state", 2, "--keys needs a value; a file named --state" + given + "--state"},
        {"--state --passes --trace-rooms", 2, "--passes needs a value; a file named --trace-rooms" + given + "--trace-rooms"},
        {"--state --start-room --help", 2, "--start-room needs a value; a file named --help" + given + "--help"},
        {"--keys walk.keys --png ./--state", 0, ""},
    };
    for (const auto& c : cases) {
        tool_run run = run_tool("cd " + dir.string() + " && " + HEADLESS_PATH + " " + c.args);
        EXPECT_EQ(run.status, c.status) << c.args;
        EXPECT_EQ(run.err, c.status ? "elfshore-headless: " + c.err + "\n" : "") << c.args;
        EXPECT_EQ(run.out, "") << c.args;
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(dir))
            names.insert(e.path().filename().string());
        std::set<std::string> expected = {"walk.keys"};
        if (c.status == 0)
            expected.insert("--state");
        EXPECT_EQ(names, expected) << c.args;
        fs::remove(dir / "--state");
    }
}

// What is said on standard error must be heard too: a run that would
// succeed, said something there and lost it (closed, a full device) fails.
TEST(HeadlessInput, AMessageLostOnStandardErrorFailsTheRun)
{
    for (bool said : {false, true}) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            int full = ::open("/dev/full", O_WRONLY);
            ::dup2(full, 2);
            if (said)
                std::fprintf(stderr, "a warning\n");
            ::_exit(finish_output("tool", 0));
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == (said ? 1 : 0)) << said << ": " << status;
    }
}

// The reader's rules, line by line: what separates words (the blanks of
// the "C" locale, not NUL), where a comment starts, a last line without
// its newline, a byte-order mark only at the start, pass counts at the
// edges of their range, and the line limit, which counts the CR of a CRLF
// line (every byte before the newline).
TEST(HeadlessInput, ScriptLinesAreReadByTheirRules)
{
    const long max = LONG_MAX;
    const std::string one_short = "R 1 #" + std::string(key_script_line_limit - 6, '.');   // 1 MiB - 1 bytes
    const std::string too_long = "s.keys:2: the line is longer than 1048576 bytes";
    const struct { const char* name; std::string text; std::vector<key_step> steps; std::string error; } cases[] = {
        {"blanks of every kind", "R\t5\r\n\v\fL 3\f\n \t\n", {{0x03ef, 5}, {0x03df, 3}}, ""},
        {"a comment after the count", "U 2# up\n#R 5\n   # R 5\n", {{0x03bf, 2}}, ""},
        {"no newline at the end", "- 1\nD 4", {{0x03ff, 1}, {0x037f, 4}}, ""},
        {"every key at once", "RLUDAB 1\n", {{0x03ff & ~0x00f3, 1}}, ""},
        {"a byte-order mark", "\xef\xbb\xbfR 1", {{0x03ef, 1}}, ""},
        {"a second byte-order mark", "\xef\xbb\xbf\xef\xbb\xbfR 1", {},
         "s.keys:1: unknown key in \"\\xef\\xbb\\xbfR\" (use - or R L U D A B)"},
        {"a mark after the start", "R 1\n\xef\xbb\xbfR 1\n", {},
         "s.keys:2: unknown key in \"\\xef\\xbb\\xbfR\" (use - or R L U D A B)"},
        {"NUL is no blank", std::string("R\0 5\n", 5), {}, "s.keys:1: unknown key in \"R\\x00\" (use - or R L U D A B)"},
        {"leading zeros", "A 0010\nB 000000000000000000000001\n", {{0x03fe, 10}, {0x03fd, 1}}, ""},
        {"the largest count", "R 999999999999999999\nL 9223372036854775807\n",
         {{0x03ef, 999999999999999999}, {0x03df, max}}, ""},
        {"one past the largest", "R 9223372036854775808\n", {},
         "s.keys:1: the pass count must be a whole number from 1 to 9223372036854775807, not \"9223372036854775808\""},
        {"minus zero", "R -0\n", {}, "s.keys:1: the pass count must be a whole number from 1 to 9223372036854775807, not \"-0\""},
        {"a CRLF line of 1 MiB with its CR", "- 1\r\n" + one_short + "\r\n", {{0x03ff, 1}, {0x03ef, 1}}, ""},
        {"a CRLF line of 1 MiB + 1 with its CR", "- 1\r\n" + one_short + ".\r\n", {}, too_long},
        {"a last line of 1 MiB + 1 that ends in its CR", "- 1\r\n" + one_short + ".\r", {}, too_long},
        {"only blank lines", "\n\n\n\n", {}, ""},
        {"nothing", "", {}, ""},
    };
    for (const auto& c : cases) {
        std::vector<key_step> steps;
        std::string error;
        try {
            steps = parse_key_script(c.text, "s.keys");
        } catch (const key_script_error& e) {
            error = e.what();
        }
        EXPECT_EQ(error, c.error) << c.name;
        ASSERT_EQ(steps.size(), c.steps.size()) << c.name;
        for (size_t i = 0; i < steps.size(); ++i) {
            EXPECT_EQ(steps[i].keyinput, c.steps[i].keyinput) << c.name << ", step " << i;
            EXPECT_EQ(steps[i].passes, c.steps[i].passes) << c.name << ", step " << i;
        }
    }
}

// At the end of the 16 MiB a script may hold, the byte past the limit tells
// which limit was passed: a last line that is no longer than a line may be
// (1 MiB) makes the script too long, even when its newline is that byte;
// a line longer than that is the line too long.
TEST(HeadlessInput, TheLimitPassedIsTheOneNamed)
{
    scratch_folder scratch("headless_limits");
    const size_t mib = 1 << 20, limit = 16 * mib;
    // Comment lines of at most 1024 bytes, `bytes` in all.
    auto filler = [](size_t bytes) {
        std::string text = long_script((int)(bytes / 1024));
        if (bytes % 1024)
            text += std::string(bytes % 1024 - 1, '#') + "\n";
        return text;
    };
    auto line_of = [](size_t length) { return "- 1 #" + std::string(length - 5, '.'); };
    const std::string script = ": the script is longer than 16777216 bytes",
                      line = ": the line is longer than 1048576 bytes";
    const struct { const char* name; std::string text; std::string error; } cases[] = {
        {"a 1 MiB line whose newline is the byte past", filler(limit - mib) + line_of(mib) + "\n", ":15361" + script},
        {"a 1 MiB line, then more", filler(limit - mib) + line_of(mib) + "\nR 1\n", ":15361" + script},
        {"a shorter line whose newline is the byte past", filler(limit - mib + 1) + line_of(mib - 1) + "\n",
         ":15362" + script},
        {"a 1 MiB line ending at the limit", filler(limit - mib - 1) + line_of(mib) + "\n", ""},
        {"a 1 MiB line without newline at the limit", filler(limit - mib) + line_of(mib), ""},
        {"a line of 1 MiB + 1 whose newline is past", filler(limit - mib - 1) + line_of(mib + 1) + "\n",
         ":15361" + line},
        {"a line of 1 MiB + 1 cut by the limit", filler(limit - mib) + line_of(mib + 1) + "\n", ":15361" + line},
        // the CR of a CRLF line is a byte of the line: 1 MiB with its CR, the
        // line fits; 1 MiB before its CR, the CR is one byte too many
        {"a CRLF line of 1 MiB whose newline is the byte past", filler(limit - mib) + line_of(mib - 1) + "\r\n",
         ":15361" + script},
        {"a CRLF line of 1 MiB + 1 whose CR is the byte past", filler(limit - mib) + line_of(mib) + "\r\n",
         ":15361" + line},
    };
    for (const auto& c : cases) {
        fs::path file = scratch.path() / "edge.keys";
        std::ofstream(file, std::ios::binary) << c.text;
        std::string error;
        try {
            read_key_scripts({file.string()});
        } catch (const key_script_error& e) {
            error = e.what();
        }
        EXPECT_EQ(error, c.error.empty() ? "" : file.string() + c.error) << c.name << " (" << c.text.size() << " bytes)";
    }
}
