// A scratch folder for the fuzz targets whose reader takes a path: one
// folder a process, under $TMPDIR (or /dev/shm, or /tmp), made on first
// use and removed with everything in it when the process exits.
#pragma once

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace scratch {

// A failure of the harness itself: loud, and never taken for a finding
// about the input.
[[noreturn]] inline void harness_failure(const std::string& what)
{
    std::fprintf(stderr, "fuzz harness: %s: %s\n", what.c_str(), std::strerror(errno));
    std::abort();
}

inline std::string& folder_name()
{
    static std::string name;
    return name;
}

inline void remove_folder()
{
    std::error_code ec;
    if (!folder_name().empty())
        std::filesystem::remove_all(folder_name(), ec);
}

/// The process's scratch folder.
inline const std::string& folder()
{
    if (folder_name().empty()) {
        const char* env = std::getenv("TMPDIR");
        struct stat st;
        std::string base = env && *env ? env : ::stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode) ? "/dev/shm" : "/tmp";
        std::string pattern = base + "/elfshore-fuzz-XXXXXX";
        if (!::mkdtemp(pattern.data()))
            harness_failure("cannot make a scratch folder in " + base);
        folder_name() = pattern;
        std::atexit(remove_folder);
    }
    return folder_name();
}

/// A folder inside the scratch folder, made if missing; its path.
inline std::string subfolder(const std::string& name)
{
    std::string path = folder() + "/" + name;
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        harness_failure("cannot make " + path);
    return path;
}

/// A run of bytes to write.
struct piece {
    const void* bytes;
    std::size_t size;
};

/// Writes the pieces one after another to `path`, replacing what was
/// there. The file is written over in place and then cut to its new
/// length, so that a file rewritten for every input keeps its pages rather
/// than freeing and taking them again.
inline void write(const std::string& path, std::initializer_list<piece> pieces)
{
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        harness_failure("cannot write " + path);
    std::size_t total = 0;
    for (piece part : pieces) {
        const char* p = static_cast<const char*>(part.bytes);
        std::size_t size = part.size;
        while (size > 0) {
            ssize_t n = ::write(fd, p, size);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                harness_failure("cannot write " + path);
            p += n;
            size -= (std::size_t)n;
            total += (std::size_t)n;
        }
    }
    if (::ftruncate(fd, (off_t)total) != 0 || ::close(fd) != 0)
        harness_failure("cannot write " + path);
}

/// Writes `bytes` to `path` in full, replacing what was there.
inline void write(const std::string& path, const void* bytes, std::size_t size) { write(path, {{bytes, size}}); }

inline void write(const std::string& path, const std::string& bytes) { write(path, bytes.data(), bytes.size()); }

} // namespace scratch
