#include "file_replace.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <pthread.h>
#include <set>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// One output of a set: a file, replaced by a temporary file renamed over
// it, or a stream, written in place through a descriptor.
struct output {
    std::string path;          // as named, for messages
    const std::string* text;
    std::string file;          // a file: the one replaced (links followed)
    std::string temp;          // its temporary file while that exists
    int fd = -1;               // a stream: the descriptor written to
    bool own_fd = false;       // opened here, so closed here
};

[[noreturn]] void fail(const std::string& path, const std::string& why)
{
    throw std::runtime_error(path + ": cannot write: " + why);
}

// Writes all of `text` to `fd`; 0, or the errno of the write that failed.
// A descriptor left non-blocking by whoever handed it over is waited on.
int write_all(int fd, const std::string& text)
{
    for (size_t done = 0; done < text.size();) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n > 0) {
            done += (size_t)n;
        } else if (n == 0) {
            return EIO;   // no progress: never so on a file, a pipe or a device
        } else if (n < 0 && errno == EAGAIN) {
            pollfd p{fd, POLLOUT, 0};
            ::poll(&p, 1, -1);
        } else if (n < 0 && errno != EINTR) {
            return errno;
        }
    }
    return 0;
}

// The descriptor N that `path` names: /dev/fd/N, /proc/self/fd/N,
// /dev/stdout, /dev/stderr or a link that leads to one of them; else -1.
// Such a path stands for what the process holds open as N (a pipe, a
// terminal, a file appended to), which no rename or reopening may replace.
int named_descriptor(const std::string& path)
{
    const fs::path own = fs::path("/proc") / std::to_string(::getpid());
    std::error_code ec;
    fs::path p = fs::absolute(path, ec);
    for (int hop = 0; !ec && hop < 40; ++hop) {
        fs::path dir = fs::canonical(p.parent_path(), ec);   // /dev/fd and /proc/self lead to /proc/PID
        if (ec)
            return -1;
        std::string name = p.filename().string();
        bool fd_folder = dir == own / "fd" ||
                         (dir.filename() == "fd" && dir.parent_path().parent_path() == own / "task");
        if (fd_folder && !name.empty() && name.size() <= 9 && name.find_first_not_of("0123456789") == std::string::npos)
            return std::stoi(name);
        if (!fs::is_symlink(fs::symlink_status(p, ec)))
            return -1;
        fs::path next = fs::read_symlink(p, ec);
        p = next.is_absolute() ? next : dir / next;
    }
    return -1;
}

// Decides how `out` is written: a descriptor link through the descriptor,
// a device or a named pipe opened for writing (a pipe's open waits for its
// reader, as any writer's does), anything else as a file replaced.
void plan(output& out)
{
    const std::string& path = out.path;
    if (path.empty())
        throw std::runtime_error("cannot write a file whose name is empty");
    if (int n = named_descriptor(path); n >= 0) {
        if (::fcntl(n, F_GETFD) < 0)
            fail(path, "it names descriptor " + std::to_string(n) + ", which is not open");
        out.fd = n;
        return;
    }
    std::error_code ec;
    fs::path target = path;
    if (fs::is_symlink(fs::symlink_status(target, ec))) {
        target = fs::canonical(target, ec);
        if (ec)
            fail(path, "it is a symbolic link to nothing that exists");
    }
    fs::file_status st = fs::status(target, ec);
    if (fs::is_character_file(st) || fs::is_fifo(st)) {
        int fd = ::open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            fail(path, std::strerror(errno));
        out.fd = fd;
        out.own_fd = true;
        struct stat opened;
        if (::fstat(fd, &opened) != 0 || !(S_ISCHR(opened.st_mode) || S_ISFIFO(opened.st_mode)))
            fail(path, "it changed while it was opened");
        return;
    }
    if (fs::exists(st) && !fs::is_regular_file(st))
        fail(path, "it exists and is not a regular file");
    out.file = target.string();
}

// Writes the text to a new temporary file in the target's folder, with the
// target's permissions (or those of a new file), on the disk before it is
// renamed: a power cut leaves the old file or the new one, never an empty one.
void write_temp(output& out)
{
    const std::string& target = out.file;
    fs::path t = target;
    fs::path dir = t.has_parent_path() ? t.parent_path() : fs::path(".");
    // ".NAME.XXXXXX", NAME shortened so that the temporary name is no
    // longer than the folder allows a name to be (a name the target may
    // well have). mkstemp creates it exclusively: never through a link,
    // never over an existing file.
    long name_max = ::pathconf(dir.c_str(), _PC_NAME_MAX);
    if (name_max <= 0)
        name_max = NAME_MAX;
    std::string name = t.filename().string();
    name = name.substr(0, std::min(name.size(), (size_t)std::max(1L, name_max - 8)));
    std::string pattern = (dir / ("." + name + ".XXXXXX")).string();
    int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        fail(target, std::strerror(errno));
    out.temp = pattern;
    struct stat old;
    mode_t mode = 0666;
    if (::stat(target.c_str(), &old) == 0) {
        mode = old.st_mode & 07777;
    } else {
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode &= ~mask;
    }
    int err = ::fchmod(fd, mode) == 0 ? 0 : errno;
    if (!err)
        err = write_all(fd, *out.text);
    if (!err && ::fsync(fd) != 0)
        err = errno;
    if (::close(fd) != 0 && !err)
        err = errno;
    if (err)
        fail(target, std::strerror(err));
}

// The signals that end a run from outside. They wait while temporary files
// exist, so that none is left behind.
sigset_t stop_signals()
{
    sigset_t set;
    sigemptyset(&set);
    for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
        sigaddset(&set, s);
    return set;
}

// Whether one of them came meanwhile and, once let through, ends the run.
bool stop_pending()
{
    sigset_t pending;
    if (::sigpending(&pending) != 0)
        return false;
    for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        struct sigaction action;
        if (sigismember(&pending, s) && ::sigaction(s, nullptr, &action) == 0 && action.sa_handler == SIG_DFL)
            return true;
    }
    return false;
}

void remove_temps(std::vector<output>& outs)
{
    for (output& o : outs)
        if (!o.temp.empty()) {
            ::unlink(o.temp.c_str());
            o.temp.clear();
        }
}

// Closes the streams opened here, after a failure.
void close_streams(std::vector<output>& outs)
{
    for (output& o : outs)
        if (o.own_fd) {
            ::close(o.fd);
            o.own_fd = false;
        }
}

// The files, written beside their targets and renamed over them, all or
// none; the folders synced after, so that the renames last too.
void replace_regular_files(std::vector<output>& outs)
{
    sigset_t stops = stop_signals(), before;
    ::pthread_sigmask(SIG_BLOCK, &stops, &before);
    try {
        for (output& o : outs)
            if (o.fd < 0)
                write_temp(o);
        if (stop_pending())
            throw std::runtime_error("stopped by a signal before anything was replaced");
        for (output& o : outs)
            if (o.fd < 0) {
                if (::rename(o.temp.c_str(), o.file.c_str()) != 0)
                    fail(o.file, std::strerror(errno));
                o.temp.clear();
            }
    } catch (...) {
        remove_temps(outs);
        ::pthread_sigmask(SIG_SETMASK, &before, nullptr);   // a stop waiting ends the run here
        throw;
    }
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
    std::set<std::string> folders;
    for (const output& o : outs)
        if (o.fd < 0)
            folders.insert(fs::path(o.file).has_parent_path() ? fs::path(o.file).parent_path().string() : ".");
    for (const std::string& folder : folders)
        if (int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); fd >= 0) {
            ::fsync(fd);
            ::close(fd);
        }
}

} // namespace

void replace_files(const std::vector<std::pair<std::string, std::string>>& files)
{
    // A write past the file-size limit fails with EFBIG instead of killing
    // the program, so that it is reported and cleaned up like any other.
    std::signal(SIGXFSZ, SIG_IGN);
    std::vector<output> outs;
    outs.reserve(files.size());
    try {
        for (const auto& [path, text] : files) {
            outs.push_back({path, &text});
            plan(outs.back());
        }
        replace_regular_files(outs);
        // A stream cannot take back what it was given: streams are written
        // last, once every file is in place, and after whatever the program
        // printed before, in the order it did.
        if (std::any_of(outs.begin(), outs.end(), [](const output& o) { return o.fd >= 0; }))
            std::fflush(nullptr);
        for (const output& o : outs)
            if (o.fd >= 0)
                if (int err = write_all(o.fd, *o.text))
                    fail(o.path, std::strerror(err));
    } catch (...) {
        close_streams(outs);
        throw;
    }
    for (output& o : outs)
        if (o.own_fd) {
            o.own_fd = false;
            if (::close(o.fd) != 0) {
                std::string why = std::strerror(errno);
                close_streams(outs);
                fail(o.path, why);
            }
        }
}

void refuse_input_as_output(const std::string& output, const std::vector<std::string>& inputs)
{
    struct stat out;
    if (::stat(output.c_str(), &out) != 0 || !S_ISREG(out.st_mode))
        return;
    for (const std::string& input : inputs) {
        struct stat in;
        if (::stat(input.c_str(), &in) == 0 && in.st_dev == out.st_dev && in.st_ino == out.st_ino)
            fail(output, "it is the input " + input);
    }
}
