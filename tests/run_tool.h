// Running one of the host programs from a test: its exit status and what it
// printed on standard output and standard error.
#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

struct tool_run {
    int status;        // the exit status, or -1 if it did not exit normally
    std::string out;
    std::string err;
};

/// An empty folder of this test process's own, <temp>/elfshore_<name>_<pid>:
/// emptied when asked for, so a test starts from nothing.
inline std::filesystem::path scratch_dir(const std::string& name)
{
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("elfshore_" + name + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

/// scratch_dir's folder for the length of one test: removed with all it
/// holds when the test ends, passed or failed, so nothing is left behind.
class scratch_folder {
public:
    explicit scratch_folder(const std::string& name) : dir_(scratch_dir(name)) {}
    ~scratch_folder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    scratch_folder(const scratch_folder&) = delete;
    scratch_folder& operator=(const scratch_folder&) = delete;
    const std::filesystem::path& path() const { return dir_; }

private:
    std::filesystem::path dir_;
};

inline tool_run run_tool(const std::string& command)
{
    static int serial = 0;
    std::filesystem::path err_file = std::filesystem::temp_directory_path() /
                                     ("elfshore_tool_err_" + std::to_string(::getpid()) + "_" +
                                      std::to_string(serial++) + ".txt");
    std::string full = command + " 2>" + err_file.string();
    FILE* pipe = popen(full.c_str(), "r");
    if (!pipe)
        throw std::runtime_error("cannot run " + command);
    tool_run r;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, pipe))
        r.out.append(buf, n);
    int raw = pclose(pipe);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream in(err_file);
    r.err.assign(std::istreambuf_iterator<char>(in), {});
    std::filesystem::remove(err_file);
    return r;
}
