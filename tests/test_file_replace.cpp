// Writing outputs never destroys what was there: a failed write leaves every
// target as it was and no temporary file behind, whatever the target is.
#include "file_replace.h"
#include "run_tool.h"

#include <filesystem>
#include <fstream>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <csignal>
#include <sys/wait.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string text_of(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The names in a folder, so that a test can tell that no temporary file
// was left.
std::set<std::string> names_in(const fs::path& dir)
{
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        names.insert(e.path().filename().string());
    return names;
}

// What a reader of the named pipe `fifo` gets while `write` runs. The
// reader is let go even when `write` never opens the pipe.
std::string fifo_reading(const fs::path& fifo, const std::function<void()>& write)
{
    std::string got;
    std::atomic<bool> done{false};
    std::thread reader([&] {
        got = text_of(fifo);
        done = true;
    });
    auto let_go = [&] {
        while (!done) {
            int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0)
                ::close(fd);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        reader.join();
    };
    try {
        write();
    } catch (...) {
        let_go();
        throw;
    }
    let_go();
    return got;
}

} // namespace

TEST(FileReplace, RefusedTargetsKeepEveryFileAsItWas)
{
    fs::path dir = scratch_dir("replace");
    std::ofstream(dir / "old.txt") << "old";
    fs::create_directory(dir / "folder");
    fs::create_symlink(dir / "nowhere", dir / "dangling");
    int pipe_ends[2];
    ASSERT_EQ(::pipe2(pipe_ends, O_NONBLOCK | O_CLOEXEC), 0);
    const std::string pipe_link = "/dev/fd/" + std::to_string(pipe_ends[1]);
    const struct { std::string target, reason; } cases[] = {
        {(dir / "folder").string(), "it exists and is not a regular file"},
        {(dir / "dangling").string(), "it is a symbolic link to nothing that exists"},
        {(dir / "no_folder" / "x.txt").string(), "No such file or directory"},
        {"/dev/fd/1000", "it names descriptor 1000, which is not open"},
        {"/proc/self/fd/1000", "it names descriptor 1000, which is not open"},
    };
    auto before = names_in(dir);
    for (const auto& c : cases) {
        try {
            // The file and the stream before it would be fine: neither is
            // written either.
            replace_files({{(dir / "old.txt").string(), "new"}, {pipe_link, "stream"}, {c.target, "data"}});
            ADD_FAILURE() << c.target << ": accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), c.target + ": cannot write: " + c.reason);
        }
        EXPECT_EQ(text_of(dir / "old.txt"), "old") << c.target;
        EXPECT_EQ(names_in(dir), before) << c.target;
        char got;
        EXPECT_EQ(::read(pipe_ends[0], &got, 1), -1) << c.target << ": the stream took something";
    }
    EXPECT_THROW(replace_files({{"", "data"}}), std::runtime_error);
    ::close(pipe_ends[0]);
    ::close(pipe_ends[1]);
    fs::remove_all(dir);
}

// Streams are written in place, after the files of the set: a pipe held as
// a descriptor, a named pipe (waiting for its reader) and a device.
TEST(FileReplace, StreamsAreWrittenInPlace)
{
    fs::path dir = scratch_dir("replace");
    std::ofstream(dir / "old.txt") << "old";
    ::mkfifo((dir / "fifo").c_str(), 0600);
    fs::create_symlink(dir / "fifo", dir / "fifo_link");
    int pipe_ends[2];   // not waited on: what was not written reads as nothing
    ASSERT_EQ(::pipe2(pipe_ends, O_NONBLOCK | O_CLOEXEC), 0);
    fs::create_symlink("/proc/self/fd/" + std::to_string(pipe_ends[1]), dir / "pipe_link");
    const struct { std::string target; bool named_pipe; } cases[] = {
        {"/dev/fd/" + std::to_string(pipe_ends[1]), false},
        {"/proc/self/fd/" + std::to_string(pipe_ends[1]), false},
        {(dir / "pipe_link").string(), false},
        {(dir / "fifo").string(), true},
        {(dir / "fifo_link").string(), true},
        {"/dev/null", false},
    };
    for (const auto& c : cases) {
        auto write = [&] {
            replace_files({{c.target, "stream " + c.target}, {(dir / "old.txt").string(), "new " + c.target}});
        };
        std::string got;
        if (c.named_pipe)
            got = fifo_reading(dir / "fifo", write);
        else
            write();
        if (c.named_pipe) {
            EXPECT_EQ(got, "stream " + c.target);
        } else if (c.target != "/dev/null") {
            std::string text(c.target.size() + 7, '\0');
            EXPECT_EQ(::read(pipe_ends[0], text.data(), text.size()), (ssize_t)text.size()) << c.target;
            EXPECT_EQ(text, "stream " + c.target);
        }
        EXPECT_EQ(text_of(dir / "old.txt"), "new " + c.target);
        EXPECT_EQ(names_in(dir), (std::set<std::string>{"fifo", "fifo_link", "old.txt", "pipe_link"}));
        EXPECT_TRUE(fs::is_fifo(fs::symlink_status(dir / "fifo"))) << c.target;
    }
    // A device that takes nothing fails; the file before it in the set is
    // already in place by then, as a stream cannot take back what it took.
    try {
        replace_files({{(dir / "old.txt").string(), "newest"}, {"/dev/full", "data"}});
        ADD_FAILURE() << "/dev/full: accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "/dev/full: cannot write: No space left on device");
    }
    EXPECT_EQ(text_of(dir / "old.txt"), "newest");
    ::close(pipe_ends[0]);
    ::close(pipe_ends[1]);
    fs::remove_all(dir);
}

TEST(FileReplace, ALinkIsFollowedAndKept)
{
    fs::path dir = scratch_dir("replace");
    std::ofstream(dir / "real.txt") << "old";
    ::chmod((dir / "real.txt").c_str(), 0640);
    fs::create_symlink("real.txt", dir / "link.txt");
    replace_files({{(dir / "link.txt").string(), "new"}});
    EXPECT_TRUE(fs::is_symlink(dir / "link.txt"));
    EXPECT_EQ(text_of(dir / "real.txt"), "new");
    struct stat st;
    ASSERT_EQ(::stat((dir / "real.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(names_in(dir), (std::set<std::string>{"link.txt", "real.txt"}));
    fs::remove_all(dir);
}

// The temporary name stays within the folder's limit on a name: a target
// whose own name is as long as allowed is written, by the library and by
// the runner's --png, and the one too long is refused with its name.
TEST(FileReplace, NamesUpToTheLimitAreWritten)
{
    fs::path dir = scratch_dir("replace");
    const struct { size_t length; bool fits; } cases[] = {{1, true}, {250, true}, {255, true}, {256, false}};
    for (const auto& c : cases) {
        fs::path target = dir / std::string(c.length, 'n');
        try {
            replace_files({{target.string(), "data"}});
            EXPECT_TRUE(c.fits) << c.length << ": accepted";
            EXPECT_EQ(text_of(target), "data") << c.length;
        } catch (const std::runtime_error& e) {
            EXPECT_FALSE(c.fits) << c.length << ": " << e.what();
            EXPECT_EQ(std::string(e.what()), target.string() + ": cannot write: File name too long");
        }
        std::error_code too_long;
        fs::remove(target, too_long);
        EXPECT_EQ(names_in(dir), std::set<std::string>{}) << c.length;
    }
    fs::path png = dir / (std::string(246, 's') + ".png");
    tool_run run = run_tool(std::string(HEADLESS_PATH) + " --passes 1 --png " + png.string());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(names_in(dir), std::set<std::string>{png.filename().string()});
    fs::remove_all(dir);
}

// A screenshot over the file-size limit: an error naming the file, not a
// kill, and the earlier screenshot at that path is still whole.
TEST(FileReplace, AWriteOverTheSizeLimitFailsCleanly)
{
    fs::path dir = scratch_dir("replace");
    fs::path png = dir / "shot.png";
    std::ofstream(png) << "an earlier screenshot";
    tool_run run = run_tool("ulimit -f 1; " + std::string(HEADLESS_PATH) + " --passes 1 --png " + png.string());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "elfshore-headless: " + png.string() + ": cannot write: File too large\n");
    EXPECT_EQ(text_of(png), "an earlier screenshot");
    EXPECT_EQ(names_in(dir), std::set<std::string>{"shot.png"});
    fs::remove_all(dir);
}

// The runner's screenshot to a stream: through the descriptor that
// /dev/stdout and its kind name, so that a pipe takes it and a log that
// standard output appends to keeps its earlier lines.
TEST(FileReplace, TheRunnersScreenshotGoesToStreamsInPlace)
{
    scratch_folder scratch("replace");
    const fs::path& dir = scratch.path();
    const std::string runner = std::string(HEADLESS_PATH) + " --passes 1 --png ";
    ASSERT_EQ(run_tool(runner + (dir / "shot.png").string()).status, 0);
    const std::string png = text_of(dir / "shot.png");
    ASSERT_EQ(png.substr(1, 3), "PNG");
    std::string state = run_tool(std::string(HEADLESS_PATH) + " --passes 1 --state").out;
    fs::create_symlink("/dev/stdout", dir / "out_link");
    std::ofstream(dir / "run.log") << "earlier line\n";
    const struct { std::string args; int status; std::string out, err; } cases[] = {
        {"/dev/stdout", 0, png, ""},
        {"/dev/fd/1", 0, png, ""},
        {"/proc/self/fd/1", 0, png, ""},
        {(dir / "out_link").string(), 0, png, ""},
        {"/dev/stdout --state", 0, state + png, ""},   // what was printed first comes first
        {"/dev/null", 0, "", ""},
        {"/dev/stdout >> " + (dir / "run.log").string(), 0, "", ""},
        {"/dev/full", 1, "", "elfshore-headless: /dev/full: cannot write: No space left on device\n"},
        {"/dev/fd/9 9>&-", 1, "", "elfshore-headless: /dev/fd/9: cannot write: it names descriptor 9, which is not open\n"},
    };
    for (const auto& c : cases) {
        tool_run run = run_tool(runner + c.args);
        EXPECT_EQ(run.status, c.status) << c.args << ": " << run.err;
        EXPECT_TRUE(run.out == c.out) << c.args << ": " << run.out.size() << " bytes out";
        EXPECT_EQ(run.err, c.err) << c.args;
    }
    EXPECT_EQ(text_of(dir / "run.log"), "earlier line\n" + png);
    EXPECT_TRUE(fs::is_symlink(dir / "out_link"));
    EXPECT_EQ(names_in(dir), (std::set<std::string>{"out_link", "run.log", "shot.png"}));

    // Standard error too, and a named pipe, which the runner waits to be read.
    EXPECT_EQ(run_tool("sh -c '" + runner + "/dev/stderr 2>&1 >/dev/null'").out, png);
    ::mkfifo((dir / "fifo").c_str(), 0600);
    tool_run ran;
    std::string got = fifo_reading(dir / "fifo", [&] { ran = run_tool(runner + (dir / "fifo").string()); });
    EXPECT_EQ(ran.status, 0) << ran.err;
    EXPECT_TRUE(got == png) << got.size() << " bytes through the pipe";
}

// A stop while temporary files exist removes them before the run ends, and
// replaces nothing.
TEST(FileReplace, AStopLeavesNoTemporaryFileBehind)
{
    scratch_folder scratch("replace");
    const fs::path target = scratch.path() / "big.bin";
    const std::string big(32 << 20, 'n');   // long enough to write that the stop comes meanwhile
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
        std::ofstream(target) << "old";
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            try {
                replace_files({{target.string(), big}});
            } catch (...) {
            }
            ::_exit(0);
        }
        // Stopped as soon as its temporary file is there.
        bool seen = false;
        while (!seen && ::waitpid(child, nullptr, WNOHANG) == 0)
            seen = names_in(scratch.path()).size() > 1;
        if (seen)
            ::kill(child, sig);
        int status = 0;
        ::waitpid(child, &status, 0);
        if (!seen) {
            ADD_FAILURE() << sig << ": the temporary file was never seen";
            continue;
        }
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << sig << ": status " << status;
        EXPECT_EQ(names_in(scratch.path()), std::set<std::string>{"big.bin"}) << sig;
        // The stop came before the renaming, but in the moment between the
        // last look and the rename it would be let through only after it.
        std::string now = text_of(target);
        EXPECT_TRUE(now == "old" || now == big) << sig << ": " << now.size() << " bytes";
    }
}
