// Writing outputs never destroys what was there: a failed write leaves every
// target as it was and no temporary file behind, whatever the target is.
#include "file_replace.h"
#include "output_folder.h"
#include "run_tool.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <csignal>
#include <sys/wait.h>
#include <sys/prctl.h>
#include <sys/resource.h>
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

// Every entry of a folder: a file's bytes, or where a link leads.
std::map<std::string, std::string> entries_in(const fs::path& dir)
{
    std::map<std::string, std::string> entries;
    for (const auto& e : fs::directory_iterator(dir))
        entries[e.path().filename().string()] =
            e.is_symlink() ? "(link to " + fs::read_symlink(e.path()).string() + ")" : text_of(e.path());
    return entries;
}

// The name whose rename is made to fail (see rename() below), if any, the
// one at whose rename the process kills itself, the one at whose link (a
// backup's) it does, and whether link() fails as on a file system without
// hard links.
std::string failing_rename, killing_rename, killing_link;
bool no_hard_links = false;

} // namespace

// A rename that fails, for the test of a set switched whole. No file
// system condition makes one rename of a set fail and not the ones before
// it, root or not (a read-only folder stops none of root's): this program
// defines rename() itself, which the library's calls reach, and fails it
// for the one name a test asks for (or kills the process outright, as
// SIGKILL from outside would at that moment); and link(), failed as a file
// system without hard links fails it (or killing the process as it makes
// a backup).
extern "C" int rename(const char* from, const char* to) noexcept
{
    if (!killing_rename.empty() && fs::path(to).filename() == killing_rename)
        ::raise(SIGKILL);
    if (!failing_rename.empty() && fs::path(to).filename() == failing_rename) {
        errno = EIO;
        return -1;
    }
    return ::renameat(AT_FDCWD, from, AT_FDCWD, to);
}

extern "C" int link(const char* from, const char* to) noexcept
{
    if (!killing_link.empty() && fs::path(from).filename() == killing_link)
        ::raise(SIGKILL);
    if (no_hard_links) {
        errno = EPERM;
        return -1;
    }
    return ::linkat(AT_FDCWD, from, AT_FDCWD, to, 0);
}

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
// whose own name is as long as allowed (in bytes, whatever its characters)
// is written, by the library (with a mark in its hidden copies' names and
// without) and by the runner's --png, and the one too long is refused with
// its name.
TEST(FileReplace, NamesUpToTheLimitAreWritten)
{
    fs::path dir = scratch_dir("replace");
    std::string e_acute = "\xc3\xa9";   // two bytes
    auto repeat = [](const std::string& s, int n) {
        std::string r;
        for (int i = 0; i < n; ++i)
            r += s;
        return r;
    };
    const struct { std::string name; bool fits; } cases[] = {
        {"n", true},
        {std::string(250, 'n'), true},
        {std::string(255, 'n'), true},
        {repeat(e_acute, 127) + "x", true},   // 255 bytes, cut inside a character for the temporary name
        {"x" + repeat(e_acute, 127), true},
        {std::string(256, 'n'), false},
        {repeat(e_acute, 128), false},
    };
    for (const auto& c : cases) {
        for (const std::string mark : {"", "picconv"}) {
            const std::string what = std::to_string(c.name.size()) + " bytes, mark \"" + mark + "\"";
            fs::path target = dir / c.name;
            // Beside a file already there, so that the set is switched through backups too.
            std::ofstream(dir / "other.txt") << "old";
            try {
                replace_files({{target.string(), "data"}, {(dir / "other.txt").string(), "new"}}, {}, mark);
                EXPECT_TRUE(c.fits) << what << ": accepted";
                EXPECT_EQ(text_of(target), "data") << what;
                EXPECT_EQ(text_of(dir / "other.txt"), "new") << what;
            } catch (const std::runtime_error& e) {
                EXPECT_FALSE(c.fits) << what << ": " << e.what();
                EXPECT_EQ(std::string(e.what()), target.string() + ": cannot write: File name too long");
                EXPECT_EQ(text_of(dir / "other.txt"), "old");
            }
            std::error_code too_long;
            fs::remove(target, too_long);
            EXPECT_EQ(names_in(dir), std::set<std::string>{"other.txt"}) << what;
            fs::remove(dir / "other.txt");
        }
    }
    for (std::string name : {std::string(251, 's') + ".png", repeat(e_acute, 125) + "x.png"}) {
        fs::path png = dir / name;
        ASSERT_EQ(name.size(), 255u);
        tool_run run = run_tool(std::string(HEADLESS_PATH) + " --passes 1 --png '" + png.string() + "'");
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(names_in(dir), std::set<std::string>{name});
        EXPECT_EQ(text_of(png).substr(1, 3), "PNG");
        fs::remove(png);
    }
    fs::remove_all(dir);
}

// A hidden copy's name is the target's, cut by bytes (never inside a UTF-8
// character) so that the whole, six characters included, fits in 255
// bytes; a writer's mark follows it whole, however much of the target's
// name that leaves.
TEST(FileReplace, AHiddenCopysNameKeepsTheMarkWhole)
{
    scratch_folder scratch("replace_prefix");
    const std::string e_acute = "\xc3\xa9", n239(239, 'n');
    std::string e_acutes;
    for (int i = 0; i < 127; ++i)
        e_acutes += e_acute;   // 254 bytes
    const struct {
        std::string name, mark, prefix;
    } cases[] = {
        {"a.txt", "", ".a.txt."},
        {"a.txt", "picconv", ".a.txt.picconv-"},
        {std::string(247, 'n'), "", "." + std::string(247, 'n') + "."},
        {std::string(248, 'n'), "", "." + std::string(247, 'n') + "."},
        {n239, "picconv", "." + n239 + ".picconv-"},
        {n239 + "n", "picconv", "." + n239 + ".picconv-"},
        {std::string(255, 'n'), "picconv", "." + n239 + ".picconv-"},
        {e_acutes + "x", "picconv", "." + e_acutes.substr(0, 238) + ".picconv-"},   // 239 would split a character
        {"x" + e_acutes, "picconv", ".x" + e_acutes.substr(0, 238) + ".picconv-"},
    };
    for (const auto& c : cases) {
        std::string prefix = hidden_copy_prefix((scratch.path() / c.name).string(), c.mark);
        EXPECT_EQ(prefix, c.prefix) << c.name.size() << " bytes, mark \"" << c.mark << "\"";
        EXPECT_LE(prefix.size() + 6, 255u) << c.name.size();
        EXPECT_TRUE(is_hidden_copy_name(prefix + "Ab12Cd", prefix));
        EXPECT_FALSE(is_hidden_copy_name(prefix + "Ab12C", prefix));
        EXPECT_FALSE(is_hidden_copy_name(prefix + "Ab-2Cd", prefix));
    }
}

// A set of files is switched whole. A rename that fails part way (here the
// fourth of five changes) puts back every one before it, and a name too
// long for its folder is refused before any: either way each file keeps
// its bytes, the file to remove stays, a link stays a link, and no
// temporary or backup file is left. Without a failure, all of it happens.
// On a file system without hard links the backups are copies, to the same
// end.
TEST(FileReplace, ASetIsSwitchedWhole)
{
    scratch_folder scratch("replace_set");
    const fs::path& dir = scratch.path();
    const std::string rename_fails = (dir / "c.txt").string() + ": cannot write: Input/output error";
    const struct { const char* what; std::string failing_rename, extra, error; bool no_hard_links; } cases[] = {
        {"a rename that fails", "c.txt", "", rename_fails, false},
        {"a name too long", "", std::string(256, 'n'),
         (dir / std::string(256, 'n')).string() + ": cannot write: File name too long", false},
        {"nothing in the way", "", "", "", false},
        {"a rename that fails, without hard links", "c.txt", "", rename_fails, true},
        {"nothing in the way, without hard links", "", "", "", true},
    };
    for (const auto& c : cases) {
        for (const auto& e : fs::directory_iterator(dir))
            fs::remove(e.path());
        for (const char* name : {"a.txt", "c.txt", "d.txt", "gone.txt"})
            std::ofstream(dir / name) << "old " << name;
        fs::create_symlink("d.txt", dir / "link.txt");
        auto before = entries_in(dir);
        std::vector<std::pair<std::string, std::string>> files = {
            {(dir / "a.txt").string(), "new a"},
            {(dir / "new.txt").string(), "new file"},
            {(dir / "link.txt").string(), "new d"},
            {(dir / "c.txt").string(), "new c"},
        };
        if (!c.extra.empty())
            files.push_back({(dir / c.extra).string(), "more"});
        failing_rename = c.failing_rename;
        no_hard_links = c.no_hard_links;
        try {
            replace_files(files, {(dir / "gone.txt").string()});
            EXPECT_EQ(c.error, "") << c.what << ": accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), c.error) << c.what;
        }
        failing_rename.clear();
        no_hard_links = false;
        if (!c.error.empty()) {
            EXPECT_EQ(entries_in(dir), before) << c.what;
            continue;
        }
        EXPECT_EQ(entries_in(dir), (std::map<std::string, std::string>{{"a.txt", "new a"},
                                                                       {"c.txt", "new c"},
                                                                       {"d.txt", "new d"},
                                                                       {"link.txt", "(link to d.txt)"},
                                                                       {"new.txt", "new file"}}));
    }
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

// A stop of any of the four kinds while temporary files exist removes
// them, and the backups of a set, before the run ends, and replaces
// nothing.
TEST(FileReplace, AStopLeavesNoTemporaryFileBehind)
{
    scratch_folder scratch("replace");
    const fs::path target = scratch.path() / "big.bin", small = scratch.path() / "small.txt";
    const std::string big(32 << 20, 'n');   // long enough to write that the stop comes meanwhile
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        // A busy machine may let a run write its files in full between two
        // looks: such a run is tried again, a few times.
        bool seen = false;
        int status = 0;
        for (int attempt = 0; attempt < 8 && !seen; ++attempt) {
            std::ofstream(target) << "old";
            std::ofstream(small) << "small";
            pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                // As the tools do (tool_main): SIGQUIT ends the run, with no core.
                rlimit none{0, 0};
                ::setrlimit(RLIMIT_CORE, &none);
                ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
                try {
                    replace_files({{small.string(), "new"}, {target.string(), big}});
                } catch (...) {
                }
                ::_exit(0);
            }
            // Stopped as soon as its temporary file is there.
            while (!seen && ::waitpid(child, nullptr, WNOHANG) == 0)
                seen = names_in(scratch.path()).size() > 2;
            if (seen)
                ::kill(child, sig);
            ::waitpid(child, &status, 0);
        }
        if (!seen) {
            ADD_FAILURE() << sig << ": the temporary file was never seen";
            continue;
        }
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig && !WCOREDUMP(status))
            << sig << ": status " << status;
        EXPECT_EQ(names_in(scratch.path()), (std::set<std::string>{"big.bin", "small.txt"})) << sig;
        // The stop came before the renaming, but in the moment between the
        // last look and the rename it would be let through only after it.
        std::string now = text_of(target), now_small = text_of(small);
        EXPECT_TRUE((now == "old" && now_small == "small") || (now == big && now_small == "new"))
            << sig << ": " << now.size() << " bytes";
    }
}

// A converter killed outright (SIGKILL) in the middle of its switch: here
// the converter's own writing of its folder, in a process of its own, kills
// itself at each step of it in turn: as it keeps the first backup, and as
// it renames each file of its set into place. It leaves the earlier set or
// a mix of the two, its lock file and its hidden copies, each named
// ".NAME.picconv-XXXXXX" after its target; the converter's next run
// removes them, says how many in one warning line, and leaves exactly the
// new set, whole, and nothing else.
TEST(FileReplace, TheConvertersNextRunClearsWhatAKillLeft)
{
    scratch_folder scratch("replace_killed");
    const fs::path& dir = scratch.path();
    auto family = [&](const std::string& name, const std::string& pictures) {
        fs::create_directories(dir / "assets" / name);
        std::ofstream(dir / "assets" / name / "manifest.json") << R"({"pictures": )" << pictures << "}";
    };
    family("good", R"([{"name": "draw_a", "frame": [4, 3]}])");
    family("old", R"([{"name": "draw_b", "frame": [4, 3]}])");
    const std::string assets = (dir / "assets").string(), out = (dir / "out").string();
    auto convert = [&](const std::string& into) {
        return run_tool("timeout 60 " + std::string(PICCONV_PATH) + " " + assets + " " + into);
    };
    tool_run first = convert(out);
    ASSERT_EQ(first.status, 0) << first.err;
    const auto earlier = entries_in(out);
    ASSERT_EQ(earlier.size(), 4u);
    // The new set: every file changes, and the table of "old" goes.
    fs::remove_all(dir / "assets" / "old");
    family("good", R"([{"name": "draw_a", "frame": [4, 3]}, {"name": "draw_c", "frame": [2, 2]}])");
    tool_run reference = convert((dir / "new").string());
    ASSERT_EQ(reference.status, 0) << reference.err;
    const auto later = entries_in(dir / "new");
    ASSERT_EQ(later.size(), 3u);

    // The switch renames picture_index.cpp, picture_ops.h and
    // pictures_good.cpp in that order, after a backup of each of them and
    // of pictures_old.cpp.
    const struct {
        const char* killing_link;
        const char* killing_rename;
        std::vector<std::string> switched;   // the files in the new set's version
        size_t copies;                       // the temporary files not renamed, and the backups
    } cases[] = {
        {"picture_index.cpp", "", {}, 3},
        {"", "picture_index.cpp", {}, 3 + 4},
        {"", "picture_ops.h", {"picture_index.cpp"}, 2 + 4},
        {"", "pictures_good.cpp", {"picture_index.cpp", "picture_ops.h"}, 1 + 4},
    };
    for (const auto& c : cases) {
        const std::string at = std::string(*c.killing_link ? "the link of " : "the rename to ") + c.killing_link +
                               c.killing_rename;
        fs::remove_all(out);
        fs::create_directories(out);
        for (const auto& [name, text] : earlier)
            std::ofstream(fs::path(out) / name, std::ios::binary) << text;
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            killing_link = c.killing_link;
            killing_rename = c.killing_rename;
            try {
                write_output_folder(out, assets, [&] { return output_set{{later.begin(), later.end()}, {}}; });
            } catch (...) {
            }
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << at << ": status " << status;
        auto killed = entries_in(out);
        for (const auto& [name, text] : earlier) {
            bool switched = std::count(c.switched.begin(), c.switched.end(), name) > 0;
            EXPECT_EQ(killed[name], switched ? later.at(name) : text) << at << ": " << name;
        }
        EXPECT_EQ(killed.count(".picconv.lock"), 1u) << at;
        size_t copies = 0;
        for (const auto& [name, text] : killed) {
            if (earlier.count(name) || name == ".picconv.lock")
                continue;
            bool a_copy = false;
            for (const auto& [target, _] : earlier)
                a_copy = a_copy || is_hidden_copy_name(name, hidden_copy_prefix(out + "/" + target, "picconv"));
            EXPECT_TRUE(a_copy) << at << ": " << name << " is no copy named with the converter's mark";
            ++copies;
        }
        EXPECT_EQ(copies, c.copies) << at;

        tool_run next = convert(out);
        EXPECT_EQ(next.status, 0) << at << ": " << next.err;
        EXPECT_EQ(next.err, "picconv: warning: " + out + ": removed " + std::to_string(c.copies) +
                                " hidden copies a killed run left\n")
            << at;
        EXPECT_EQ(entries_in(out), later) << at;
    }
}
