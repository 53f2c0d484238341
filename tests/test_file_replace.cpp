// Writing outputs never destroys what was there: a failed write leaves every
// target as it was and no temporary file behind, whatever the target is.
#include "file_replace.h"
#include "run_tool.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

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

} // namespace

TEST(FileReplace, RefusedTargetsKeepEveryFileAsItWas)
{
    fs::path dir = scratch_dir("replace");
    std::ofstream(dir / "old.txt") << "old";
    fs::create_directory(dir / "folder");
    ::mkfifo((dir / "fifo").c_str(), 0600);
    fs::create_symlink(dir / "nowhere", dir / "dangling");
    const struct { std::string target, reason; } cases[] = {
        {(dir / "folder").string(), "it exists and is not a regular file"},
        {(dir / "fifo").string(), "it exists and is not a regular file"},
        {(dir / "dangling").string(), "it is a symbolic link to nothing that exists"},
        {(dir / "no_folder" / "x.txt").string(), "No such file or directory"},
    };
    auto before = names_in(dir);
    for (const auto& c : cases) {
        try {
            // The first file of the set would be fine: it is not written either.
            replace_files({{(dir / "old.txt").string(), "new"}, {c.target, "data"}});
            ADD_FAILURE() << c.target << ": accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), c.target + ": cannot write: " + c.reason);
        }
        EXPECT_EQ(text_of(dir / "old.txt"), "old") << c.target;
        EXPECT_EQ(names_in(dir), before) << c.target;
    }
    EXPECT_THROW(replace_files({{"", "data"}}), std::runtime_error);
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

// `make play` starts mGBA with SDL's dummy audio driver, so that a machine
// without a sound device still runs the game.
TEST(Play, StartsTheEmulatorWithoutWaitingOnAudio)
{
    fs::path dir = scratch_dir("replace");
    fs::path fake = dir / "mgba";
    std::ofstream(fake) << "#!/bin/sh\necho \"audio=$SDL_AUDIODRIVER rom=$1\"\n";
    fs::permissions(fake, fs::perms::owner_all);
    std::ofstream(dir / "game.gba") << "rom";
    std::string play = std::string(ELFSHORE_SOURCE_DIR) + "/tools/play.sh " + (dir / "game.gba").string();
    tool_run run = run_tool("MGBA=" + fake.string() + " DISPLAY=:9 SDL_AUDIODRIVER=pulse " + play);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "audio=dummy rom=" + (dir / "game.gba").string() + "\n");
    run = run_tool("MGBA=" + fake.string() + " DISPLAY= WAYLAND_DISPLAY= " + play);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("there is no display"), std::string::npos) << run.err;
    fs::remove_all(dir);
}
