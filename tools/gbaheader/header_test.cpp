// The header tool: the complement byte, the logo area, the checks it makes
// before touching an image, and its command line.
#include "header.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <csignal>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::vector<uint8_t> blank_header()
{
    std::vector<uint8_t> rom(0x200, 0);
    rom[3] = 0xEA;
    rom[0xB2] = 0x96;
    return rom;
}

TEST(Header, ComplementMakesTheCheckedBytesSumToMinus0x19)
{
    struct case_ {
        const char* title;
        uint8_t expected;
    };
    const case_ cases[] = {
        {"", 0x51},            // only the fixed byte: -(0x96) - 0x19
        {"ELFSHORE", 0xF9},    // 0x96 + 0x258 for the letters
        {"\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff", 0x5D},
    };
    for (const case_& c : cases) {
        std::vector<uint8_t> rom = blank_header();
        std::string title = c.title;
        std::copy(title.begin(), title.end(), rom.begin() + 0xA0);
        gbaheader::complete(rom, nullptr);
        EXPECT_EQ(rom[gbaheader::complement_offset], c.expected) << '"' << c.title << '"';
        unsigned sum = 0x19;
        for (int i = 0xA0; i <= 0xBD; ++i)
            sum += rom[i];
        EXPECT_EQ(sum & 0xff, 0u);
    }
}

TEST(Header, LogoFillsItsAreaOnlyAndLeavesTheComplement)
{
    std::vector<uint8_t> plain = blank_header(), with_logo = blank_header();
    std::vector<uint8_t> logo(gbaheader::logo_size);
    for (std::size_t i = 0; i < logo.size(); ++i)
        logo[i] = (uint8_t)(i * 7 + 1);
    gbaheader::complete(plain, nullptr);
    gbaheader::complete(with_logo, &logo);
    for (std::size_t i = 0; i < with_logo.size(); ++i) {
        bool in_logo = i >= gbaheader::logo_offset && i < gbaheader::logo_offset + gbaheader::logo_size;
        EXPECT_EQ(with_logo[i], in_logo ? logo[i - gbaheader::logo_offset] : plain[i]) << "byte " << i;
    }
}

TEST(Header, RefusesImagesItCannotComplete)
{
    struct case_ {
        const char* what;
        std::size_t size;
        int offset;
        uint8_t value;
        std::size_t logo_size;   // 0: no logo
    };
    const case_ cases[] = {
        {"shorter than the header", 0xBF, -1, 0, 0},
        {"no ARM branch at offset 0", 0x200, 3, 0xEB, 0},
        {"fixed byte not 0x96", 0x200, 0xB2, 0x00, 0},
        {"logo one byte short", 0x200, -1, 0, gbaheader::logo_size - 1},
        {"logo one byte long", 0x200, -1, 0, gbaheader::logo_size + 1},
    };
    for (const case_& c : cases) {
        std::vector<uint8_t> rom = blank_header();
        rom.resize(c.size);
        if (c.offset >= 0)
            rom[c.offset] = c.value;
        std::vector<uint8_t> before = rom, logo(c.logo_size, 1);
        EXPECT_THROW(gbaheader::complete(rom, c.logo_size ? &logo : nullptr), gbaheader::header_error) << c.what;
        EXPECT_EQ(rom, before) << c.what << ": the image must be left as it was";
    }
}

// The command line, run on files in a scratch folder of this process.
std::filesystem::path scratch_dir()
{
    return std::filesystem::temp_directory_path() / ("gbaheader_test_" + std::to_string(getpid()));
}

struct tool_run {
    int status;
    std::string errors;
};

// `shell` runs before the tool in the same shell (a ulimit).
tool_run run_tool(const std::string& args, const std::string& shell = "")
{
    auto err = scratch_dir().parent_path() / (scratch_dir().filename().string() + "_errors.txt");
    int status = std::system((shell + std::string(GBAHEADER_PATH) + " " + args + " 2>" + err.string()).c_str());
    std::string errors;
    {
        std::ifstream in(err);
        errors.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::filesystem::remove(err);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, errors};
}

void write_bytes(const std::filesystem::path& p, const std::vector<uint8_t>& bytes)
{
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), (std::streamsize)bytes.size());
}

std::set<std::string> names_in(const std::filesystem::path& dir)
{
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        names.insert(e.path().filename().string());
    return names;
}

std::vector<uint8_t> read_bytes(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(HeaderTool, CompletesInPlaceOrExplainsAndLeavesTheFile)
{
    auto dir = scratch_dir();
    std::filesystem::create_directories(dir);
    auto rom = dir / "game.gba", logo = dir / "logo.bin", short_logo = dir / "short.bin";
    write_bytes(logo, std::vector<uint8_t>(gbaheader::logo_size, 0x24));
    write_bytes(short_logo, std::vector<uint8_t>(100, 0x24));
    auto long_logo = dir / "long.bin", fifo = dir / "fifo", huge = dir / "huge.gba";
    write_bytes(long_logo, std::vector<uint8_t>(gbaheader::logo_size + 1, 0x24));
    ::mkfifo(fifo.c_str(), 0600);
    write_bytes(huge, {});
    std::filesystem::resize_file(huge, (32u << 20) + 1);

    write_bytes(rom, blank_header());
    tool_run ok = run_tool(rom.string());
    EXPECT_EQ(ok.status, 0) << ok.errors;
    EXPECT_EQ(read_bytes(rom)[gbaheader::complement_offset], 0x51);

    tool_run with_logo = run_tool("--logo " + logo.string() + " " + rom.string());
    EXPECT_EQ(with_logo.status, 0) << with_logo.errors;
    EXPECT_EQ(read_bytes(rom)[gbaheader::logo_offset], 0x24);

    struct case_ {
        std::string args;
        int status;
        std::string names;   // what the message must name
    };
    std::vector<uint8_t> before = read_bytes(rom);
    const case_ cases[] = {
        {(dir / "missing.gba").string(), 1, "missing.gba: cannot read: No such file or directory"},
        {"--logo " + short_logo.string() + " " + rom.string(), 1, "short.bin: 100 bytes"},
        {"--logo " + long_logo.string() + " " + rom.string(), 1, "long.bin: more than 156 bytes"},
        {dir.string(), 1, dir.string() + ": cannot read: it is a directory"},
        {"--logo " + dir.string() + " " + rom.string(), 1, dir.string() + ": cannot read: it is a directory"},
        {"--logo /dev/zero " + rom.string(), 1, "/dev/zero: cannot read: it is not a regular file"},
        {"--logo " + fifo.string() + " " + rom.string(), 1, "fifo: cannot read: it is not a regular file"},
        {huge.string(), 1, "huge.gba: more than 33554432 bytes"},
    };
    for (const case_& c : cases) {
        tool_run r = run_tool(c.args);
        EXPECT_EQ(r.status, c.status) << c.args;
        EXPECT_NE(r.errors.find(c.names), std::string::npos) << c.args << ": " << r.errors;
        EXPECT_EQ(read_bytes(rom), before) << c.args;
    }
    // A write past the file-size limit is an error naming the image, which
    // keeps what it held, and leaves no temporary file.
    std::vector<uint8_t> big = blank_header();
    big.resize(0x4000);
    write_bytes(rom, big);
    tool_run limited = run_tool(rom.string(), "ulimit -f 2; ");
    EXPECT_EQ(limited.status, 1);
    EXPECT_EQ(limited.errors, "gbaheader: " + rom.string() + ": cannot write: File too large\n");
    EXPECT_EQ(read_bytes(rom), big);
    EXPECT_EQ(names_in(dir), (std::set<std::string>{"fifo", "game.gba", "huge.gba", "logo.bin", "long.bin",
                                                   "short.bin"}));
    std::filesystem::remove_all(dir);
}

// The image is rewritten without writing through any link it did not
// mean to: a link at a temporary-looking name is left alone, an image that
// is a link has the file it names completed (the link stays), and the
// image keeps its permissions.
TEST(HeaderTool, WritesNoFileButTheImage)
{
    namespace fs = std::filesystem;
    struct case_ {
        const char* what;
        bool rom_is_link;
        bool trap;        // a link at ROM.gba.tmp to a file of someone else's
        unsigned mode;
    };
    const case_ cases[] = {
        {"a link at the old temporary name", false, true, 0644},
        {"an image that is a link", true, false, 0644},
        {"an executable image", false, false, 0755},
        {"a read-only image", false, false, 0444},
    };
    for (const case_& c : cases) {
        fs::path dir = scratch_dir();
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::path rom = dir / "game.gba", real = dir / "real.gba", victim = dir / "victim.txt";
        write_bytes(c.rom_is_link ? real : rom, blank_header());
        if (c.rom_is_link)
            fs::create_symlink("real.gba", rom);
        write_bytes(victim, {'k', 'e', 'e', 'p'});
        if (c.trap)
            fs::create_symlink(victim, dir / "game.gba.tmp");
        fs::permissions(c.rom_is_link ? real : rom, (fs::perms)c.mode);
        auto before = names_in(dir);

        tool_run r = run_tool(rom.string());
        EXPECT_EQ(r.status, 0) << c.what << ": " << r.errors;
        EXPECT_EQ(read_bytes(rom)[gbaheader::complement_offset], 0x51) << c.what;
        EXPECT_EQ(read_bytes(victim), (std::vector<uint8_t>{'k', 'e', 'e', 'p'})) << c.what;
        EXPECT_EQ(fs::is_symlink(rom), c.rom_is_link) << c.what;
        EXPECT_EQ((unsigned)fs::status(rom).permissions() & 0777, c.mode) << c.what;
        EXPECT_EQ(names_in(dir), before) << c.what;
        fs::remove_all(dir);
    }
}

// A wrong command line is answered with what was wrong, not the bare
// usage, and touches no file.
TEST(HeaderTool, NamesTheWrongArgument)
{
    auto dir = scratch_dir();
    std::filesystem::create_directories(dir);
    auto rom = dir / "game.gba", logo = dir / "logo.bin";
    write_bytes(rom, blank_header());
    write_bytes(logo, std::vector<uint8_t>(gbaheader::logo_size, 0x24));
    std::string r = rom.string(), l = logo.string();
    const struct {
        std::string args, names;
    } cases[] = {
        {"", "ROM is required"},
        {"--logo", "--logo: 1 required FILE missing"},
        {r + " --logo", "--logo: 1 required FILE missing"},
        {"--bogus " + r, "not expected: --bogus"},
        {"-x " + r, "not expected: -x"},
        {r + " " + l, "not expected: " + l},
        {"--logo " + l + " --logo " + l + " " + r, "--logo: At Most 1 required but received 2"},
        {"''", "ROM: an empty name names no file"},
        {"--logo '' " + r, "--logo: an empty name names no file"},
        {"--logo= " + r, "--logo: an empty name names no file"},
        {"--logo= " + l + " " + r, "--logo: an empty name names no file"},
        {"--logo --help " + r, "--logo needs a value; a file named --help is given as ./--help"},
        {"--logo -h " + r, "--logo needs a value; a file named -h is given as ./-h"},
        {"--logo=--help " + r, "--logo needs a value; a file named --help is given as ./--help"},
    };
    for (const auto& c : cases) {
        tool_run run = run_tool(c.args);
        EXPECT_EQ(run.status, 2) << c.args;
        EXPECT_NE(run.errors.find(c.names), std::string::npos) << c.args << ": " << run.errors;
        // One line, naming the tool.
        EXPECT_EQ(run.errors.rfind("gbaheader: ", 0), 0u) << c.args << ": " << run.errors;
        EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << c.args << ": " << run.errors;
        EXPECT_EQ(read_bytes(rom), blank_header()) << c.args;
    }
    EXPECT_EQ(names_in(dir), (std::set<std::string>{"game.gba", "logo.bin"}));
    std::filesystem::remove_all(dir);
}

// --help is the usage on standard output, and a success only when it was
// written.
TEST(HeaderTool, HelpGoesToStandardOutput)
{
    auto dir = scratch_dir();
    std::filesystem::create_directories(dir);
    auto out = dir / "help.txt";
    tool_run help = run_tool("--help >" + out.string());
    EXPECT_EQ(help.status, 0) << help.errors;
    std::string text;
    {
        std::vector<uint8_t> bytes = read_bytes(out);
        text.assign(bytes.begin(), bytes.end());
    }
    EXPECT_NE(text.find("[OPTIONS] ROM"), std::string::npos) << text;
    EXPECT_NE(text.find("--logo FILE"), std::string::npos) << text;
    tool_run full = run_tool("--help >/dev/full");
    EXPECT_EQ(full.status, 1);
    EXPECT_EQ(full.errors, "gbaheader: cannot write standard output: No space left on device\n");
    tool_run closed = run_tool("--help >&-");
    EXPECT_EQ(closed.status, 1);
    EXPECT_EQ(closed.errors, "gbaheader: cannot write standard output: it is closed\n");
    // Completing an image prints nothing: a closed standard output is no matter.
    auto rom = dir / "game.gba";
    write_bytes(rom, blank_header());
    tool_run quiet = run_tool(rom.string() + " >&-");
    EXPECT_EQ(quiet.status, 0) << quiet.errors;
    EXPECT_EQ(read_bytes(rom)[gbaheader::complement_offset], 0x51);
    std::filesystem::remove_all(dir);
}

// A logo that is the image itself, under its own name or another, is
// refused before either is read.
TEST(HeaderTool, RefusesALogoThatIsTheImage)
{
    namespace fs = std::filesystem;
    const struct {
        const char* what;
        void (*make)(const fs::path& rom, const fs::path& logo);
    } cases[] = {
        {"the same name", [](const fs::path&, const fs::path&) {}},
        {"a hard link", [](const fs::path& rom, const fs::path& logo) { fs::create_hard_link(rom, logo); }},
        {"a symbolic link", [](const fs::path& rom, const fs::path& logo) { fs::create_symlink(rom.filename(), logo); }},
    };
    for (const auto& c : cases) {
        fs::path dir = scratch_dir();
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::path rom = dir / "game.gba", logo = c.make == cases[0].make ? rom : dir / "logo.bin";
        write_bytes(rom, blank_header());
        c.make(rom, logo);
        tool_run run = run_tool("--logo " + logo.string() + " " + rom.string());
        EXPECT_EQ(run.status, 1) << c.what;
        EXPECT_EQ(run.errors, "gbaheader: " + rom.string() + ": cannot write: it is the input " + logo.string() + "\n")
            << c.what;
        EXPECT_EQ(read_bytes(rom), blank_header()) << c.what;
        fs::remove_all(dir);
    }
}

// The image is completed in place, so it must be a file by its own name
// (or a link to one): a name that stands for a descriptor would be read as
// the file behind it and written through it a second time, and anything
// but a regular file is no image. Each is refused in one line, nothing is
// written, and no read waits. The logo is read where it is, but never from
// a standard input closed from the start.
TEST(HeaderTool, RefusesWhatIsNoFileOfItsOwnName)
{
    namespace fs = std::filesystem;
    fs::path dir = scratch_dir();
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::path rom = dir / "game.gba", logo = dir / "logo.bin";
    write_bytes(rom, blank_header());
    write_bytes(logo, std::vector<uint8_t>(gbaheader::logo_size, 0x24));
    fs::create_symlink("/dev/stdout", dir / "out_link");
    fs::create_symlink("nowhere", dir / "dangling");
    fs::create_symlink("loop_b", dir / "loop_a");
    fs::create_symlink("loop_a", dir / "loop_b");
    ::mkfifo((dir / "fifo").c_str(), 0600);
    int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", (dir / "sock").c_str());
    ASSERT_EQ(::bind(sock, (sockaddr*)&addr, sizeof addr), 0);
    const std::string r = rom.string(), descriptor = ": cannot write in place: it names descriptor ";
    const std::string own = ", not a file by its own name\n";
    const struct { std::string args, error; } cases[] = {
        {"/dev/stdout >> " + r, "/dev/stdout" + descriptor + "1" + own},
        {"/dev/fd/3 3<>" + r, "/dev/fd/3" + descriptor + "3" + own},
        {"/proc/self/fd/3 3<" + r, "/proc/self/fd/3" + descriptor + "3" + own},
        {(dir / "out_link").string() + " >> " + r, (dir / "out_link").string() + descriptor + "1" + own},
        {"/dev/stdin < " + r, "/dev/stdin" + descriptor + "0" + own},
        {"/dev/zero", "/dev/zero: cannot read: it is not a regular file\n"},
        {dir.string(), dir.string() + ": cannot read: it is a directory\n"},
        {(dir / "fifo").string(), (dir / "fifo").string() + ": cannot read: it is not a regular file\n"},
        {(dir / "sock").string(), (dir / "sock").string() + ": cannot read: it is a socket\n"},
        {(dir / "dangling").string(), (dir / "dangling").string() + ": cannot read: it is a symbolic link to nothing that exists\n"},
        {(dir / "loop_a").string(), (dir / "loop_a").string() + ": cannot read: Too many levels of symbolic links\n"},
        {"--logo " + (dir / "dangling").string() + " " + r,
         (dir / "dangling").string() + ": cannot read: it is a symbolic link to nothing that exists\n"},
        {"--logo " + (dir / "fifo").string() + " " + r, (dir / "fifo").string() + ": cannot read: it is not a regular file\n"},
        {"--logo /dev/stdin " + r + " <&-", "/dev/stdin: cannot read: standard input is closed\n"},
    };
    auto before = names_in(dir);
    for (const auto& c : cases) {
        tool_run run = run_tool(c.args, "timeout 20 ");
        EXPECT_EQ(run.status, 1) << c.args;
        EXPECT_EQ(run.errors, "gbaheader: " + c.error) << c.args;
        EXPECT_EQ(read_bytes(rom), blank_header()) << c.args;
        EXPECT_EQ(names_in(dir), before) << c.args;
    }
    // The logo through a descriptor is still read.
    tool_run through = run_tool("--logo /dev/stdin " + r + " < " + logo.string());
    EXPECT_EQ(through.status, 0) << through.errors;
    EXPECT_EQ(read_bytes(rom)[gbaheader::logo_offset], 0x24);
    ::close(sock);
    fs::remove_all(dir);
}

// An image named with 255 bytes, the longest a name may be, in ASCII or in
// characters of two bytes, is completed.
TEST(HeaderTool, CompletesImagesWithTheLongestNames)
{
    namespace fs = std::filesystem;
    fs::path dir = scratch_dir();
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::string e_acute;
    for (int i = 0; i < 125; ++i)
        e_acute += "\xc3\xa9";
    for (std::string name : {std::string(251, 'r') + ".gba", e_acute + "x.gba"}) {
        ASSERT_EQ(name.size(), 255u);
        fs::path rom = dir / name;
        write_bytes(rom, blank_header());
        tool_run run = run_tool("'" + rom.string() + "'");
        EXPECT_EQ(run.status, 0) << run.errors;
        EXPECT_EQ(read_bytes(rom)[gbaheader::complement_offset], 0x51);
        EXPECT_EQ(names_in(dir), std::set<std::string>{name});
        fs::remove(rom);
    }
    fs::remove_all(dir);
}

// SIGINT, SIGTERM, SIGHUP and SIGQUIT each stop a run alike, whenever they
// come: the run ends by that signal, with no core dumped, no temporary file
// is left, and the image is the old one or the completed one, whole.
TEST(HeaderTool, AStopOfAnyKindLeavesTheImageWhole)
{
    namespace fs = std::filesystem;
    fs::path dir = scratch_dir();
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::path rom = dir / "game.gba";
    std::vector<uint8_t> old = blank_header();
    old.resize(32u << 20);   // the largest image: long enough to write that the stop comes meanwhile
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        write_bytes(rom, old);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
                std::signal(s, SIG_DFL);
            // Cores allowed as far as this process may: a core the tool
            // dumped would show (as a file "core" in the folder, where the
            // system writes cores there).
            rlimit core;
            ::getrlimit(RLIMIT_CORE, &core);
            core.rlim_cur = core.rlim_max;
            ::setrlimit(RLIMIT_CORE, &core);
            if (::chdir(dir.c_str()) != 0)
                ::_exit(127);
            ::execl(GBAHEADER_PATH, "gbaheader", rom.c_str(), (char*)nullptr);
            ::_exit(127);
        }
        bool seen = false;   // stopped as soon as its temporary file is there
        while (!seen && ::waitpid(child, nullptr, WNOHANG) == 0)
            seen = names_in(dir).size() > 1;
        if (seen)
            ::kill(child, sig);
        int status = 0;
        ::waitpid(child, &status, 0);
        if (!seen) {
            ADD_FAILURE() << sig << ": the temporary file was never seen";
            continue;
        }
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig && !WCOREDUMP(status)) << sig << ": " << status;
        EXPECT_EQ(names_in(dir), std::set<std::string>{"game.gba"}) << sig;
        std::vector<uint8_t> now = read_bytes(rom);
        ASSERT_EQ(now.size(), old.size()) << sig;
        EXPECT_TRUE(now[gbaheader::complement_offset] == 0 || now[gbaheader::complement_offset] == 0x51) << sig;
    }
    fs::remove_all(dir);
}

// Out of memory is one line and a failure, never an abort, and the image
// stays as it was. (The sanitizers' shadow memory does not live under a
// memory limit: only the plain build runs this.)
TEST(HeaderTool, OutOfMemoryIsAnErrorNotAnAbort)
{
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "AddressSanitizer cannot run under a memory limit";
#endif
    auto dir = scratch_dir();
    std::filesystem::create_directories(dir);
    auto rom = dir / "game.gba";
    write_bytes(rom, blank_header());
    std::filesystem::resize_file(rom, 32u << 20);   // the largest image: three copies do not fit below
    tool_run run = run_tool(rom.string(), "ulimit -v 60000; ");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors, "gbaheader: out of memory\n");
    std::vector<uint8_t> head = read_bytes(rom);
    head.resize(0x200);
    EXPECT_EQ(head, blank_header());
    EXPECT_EQ(names_in(dir), std::set<std::string>{"game.gba"});
    std::filesystem::remove_all(dir);
}

}
