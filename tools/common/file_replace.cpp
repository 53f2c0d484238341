#include "file_replace.h"
#include "file_read.h"
#include "output_check.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <pthread.h>
#include <random>
#include <set>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// One output of a set: a file, replaced by a temporary file renamed over
// it, a file removed, or a stream, written in place through a descriptor.
struct output {
    std::string path;          // as named, for messages
    const std::string* text;   // none: a file removed
    std::string file;          // a file: the one replaced (links followed) or removed
    std::string temp;          // its new contents, while not renamed over it
    std::string backup;        // its old contents, while the set is switched
    bool switched = false;     // renamed over or removed, not yet for good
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

fs::path folder_of(const std::string& file)
{
    fs::path f = file;
    return f.has_parent_path() ? f.parent_path() : fs::path(".");
}

// The longest name, in bytes, that the folder of `file` allows.
size_t name_max_of(const std::string& file)
{
    long name_max = ::pathconf(folder_of(file).c_str(), _PC_NAME_MAX);
    return name_max > 0 ? (size_t)name_max : (size_t)NAME_MAX;
}

// A name for a file of our own beside `file`: hidden_copy_prefix (with the
// writer's mark, if any) and the six characters mkstemp replaces.
std::string sibling_pattern(const std::string& file, const std::string& mark)
{
    return (folder_of(file) / (hidden_copy_prefix(file, mark) + "XXXXXX")).string();
}

// The characters a hidden copy's name ends with: mkstemp's, and
// keep_backup's, which are the same.
const char name_letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

} // namespace

// ".NAME." or ".NAME.MARK-", NAME cut so that the whole with six
// characters more is no longer than the folder allows a name to be (a
// name the target may well have): only NAME is cut, so the mark is always
// there whole. Cut by bytes, and never inside a UTF-8 character, so that
// the name stays as readable as the target's.
std::string hidden_copy_prefix(const std::string& file, const std::string& mark)
{
    std::string name = fs::path(file).filename().string();
    const std::string after = "." + (mark.empty() ? "" : mark + "-");
    const size_t around = 1 + after.size() + 6;   // the leading dot, AFTER and the six characters
    size_t room = name_max_of(file) > around ? name_max_of(file) - around : 1;
    if (name.size() > room) {
        size_t cut = room;
        while (cut > 0 && ((unsigned char)name[cut] & 0xC0) == 0x80)   // a continuation byte
            --cut;
        name.resize(cut);
    }
    return "." + name + after;
}

bool is_hidden_copy_name(const std::string& name, const std::string& prefix)
{
    return name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0 &&
           name.find_first_not_of(name_letters, prefix.size()) == std::string::npos;
}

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

void refuse_named_descriptor(const std::string& path)
{
    if (int n = named_descriptor(path); n >= 0)
        throw std::runtime_error(path + ": cannot write in place: it names descriptor " + std::to_string(n) +
                                 ", not a file by its own name");
}

namespace {

// Decides how `out` is written: a descriptor link through the descriptor,
// a device or a named pipe opened for writing (a pipe's open waits for its
// reader, as any writer's does), anything else as a file replaced.
void plan(output& out)
{
    const std::string& path = out.path;
    if (path.empty())
        throw std::runtime_error("cannot write a file whose name is empty");
    if (int n = named_descriptor(path); n >= 0) {
        // A standard descriptor closed when the tool started holds only a
        // stand-in: what was written there would be lost.
        if (::fcntl(n, F_GETFD) < 0)
            fail(path, "it names descriptor " + std::to_string(n) + ", which is not open");
        if (standard_stream_closed(n))
            fail(path, "it names descriptor " + std::to_string(n) + ", which is closed");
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
    // A name the folder cannot hold is refused before anything is written,
    // not found out at its rename, after the set's earlier files.
    if (fs::path(out.file).filename().string().size() > name_max_of(out.file))
        fail(path, std::strerror(ENAMETOOLONG));
}

// A file to remove: any entry but a folder, by its own name (a link is
// removed, not what it names). One that is not there is nothing to do.
void plan_removal(output& out)
{
    struct stat st;
    if (::lstat(out.path.c_str(), &st) != 0) {
        if (errno != ENOENT)
            throw std::runtime_error(out.path + ": cannot remove: " + std::strerror(errno));
        return;
    }
    if (S_ISDIR(st.st_mode))
        throw std::runtime_error(out.path + ": cannot remove: it is a directory");
    out.file = out.path;
}

// The permissions of a new file that replaces `target`: the target's own,
// or those of a new file.
mode_t mode_for(const std::string& target)
{
    struct stat old;
    if (::stat(target.c_str(), &old) == 0)
        return old.st_mode & 07777;
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Writes `text` to a new file beside `file` (created exclusively by
// mkstemp: never through a link, never over an existing file) with the
// given permissions, on the disk before it is used: a power cut leaves the
// old file or the new one, never an empty one. Its name, or the errno.
int write_sibling(const std::string& file, const std::string& mark, const std::string& text, mode_t mode,
                  std::string& name)
{
    std::string pattern = sibling_pattern(file, mark);
    int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        return errno;
    name = pattern;
    int err = ::fchmod(fd, mode) == 0 ? 0 : errno;
    if (!err)
        err = write_all(fd, text);
    if (!err && ::fsync(fd) != 0)
        err = errno;
    if (::close(fd) != 0 && !err)
        err = errno;
    return err;
}

// The new contents of a file, in a temporary file beside it.
void write_temp(output& out, const std::string& mark)
{
    if (int err = write_sibling(out.file, mark, *out.text, mode_for(out.file), out.temp))
        fail(out.file, std::strerror(err));
}

// Keeps the file `out` replaces or removes under a backup name beside it,
// so that the switch can put it back: a second name for the same file
// (link() creates it exclusively), or where the file system has no such
// names, a copy of its bytes. A target that is not there has no backup.
void keep_backup(output& out, const std::string& mark)
{
    struct stat st;
    if (::lstat(out.file.c_str(), &st) != 0)
        return;
    static std::minstd_rand pick(std::random_device{}());
    int err = EEXIST;
    for (int attempt = 0; attempt < 100 && err == EEXIST; ++attempt) {
        std::string name = sibling_pattern(out.file, mark);
        for (size_t i = name.size() - 6; i < name.size(); ++i)
            name[i] = name_letters[pick() % (sizeof name_letters - 1)];
        if (::link(out.file.c_str(), name.c_str()) == 0) {
            out.backup = name;
            return;
        }
        err = errno;
    }
    std::string why = std::strerror(err);
    if (S_ISREG(st.st_mode) && err != EEXIST) {
        try {
            std::string bytes = read_bounded(out.file, SIZE_MAX - 1, true);
            err = write_sibling(out.file, mark, bytes, st.st_mode & 07777, out.backup);
            if (!err)
                return;
            why = std::strerror(err);
        } catch (const file_read_error& e) {
            why = e.why;
        }
    }
    throw std::runtime_error(out.path + ": cannot keep the earlier file while the set is switched: " + why);
}

// Whether one of them came meanwhile and, once let through, ends the run
// (one the tool was started ignoring, as under nohup, does not).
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

// Removes the temporary and backup files still there. Those that cannot
// be removed are returned, each as "PATH (reason)".
std::vector<std::string> remove_temps(std::vector<output>& outs)
{
    std::vector<std::string> left;
    for (output& o : outs)
        for (std::string* name : {&o.temp, &o.backup})
            if (!name->empty()) {
                if (::unlink(name->c_str()) != 0 && errno != ENOENT)
                    left.push_back(*name + " (" + std::strerror(errno) + ")");
                name->clear();
            }
    return left;
}

// "; A (reason) and B (reason) were left behind" for an error message.
std::string left_behind(const std::vector<std::string>& left)
{
    std::string text;
    for (size_t i = 0; i < left.size(); ++i)
        text += (i == 0 ? "; " : i + 1 == left.size() ? " and " : ", ") + left[i];
    return left.empty() ? "" : text + (left.size() == 1 ? " was" : " were") + " left behind, and may be removed";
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

// Undoes the switch so far, latest first: each backup renamed back over
// its file, each file the switch created removed. A backup that cannot be
// put back is left where it is, and named: what the returned text says is
// added to the error.
std::string undo_switch(std::vector<output>& outs)
{
    std::string kept;
    for (auto o = outs.rbegin(); o != outs.rend(); ++o) {
        if (!o->switched)
            continue;
        o->switched = false;
        if (o->backup.empty()) {
            ::unlink(o->file.c_str());
        } else if (::rename(o->backup.c_str(), o->file.c_str()) == 0) {
            o->backup.clear();
        } else {
            kept += "; its earlier contents are kept in " + o->backup + " (" + std::strerror(errno) + ")";
            o->backup.clear();   // not to be removed
        }
    }
    return kept;
}

// The files, written beside their targets and switched in, all or none;
// the folders synced after, so that the renames last too.
//
// How the set is switched: every new file is written in full to a
// temporary file first; then, when the set holds more than one change,
// each existing file it replaces or removes gets a backup name (a second
// link to it); only then are the temporary files renamed over their
// targets and the removed files unlinked, one after another. A rename or
// removal that fails undoes every earlier one (the backups renamed back,
// the files it created removed), so the earlier set is left as it was;
// the temporary files and backups are removed in every case. A single
// change is one rename, which either happens or not: it needs no backup.
// The stop signals wait through all of it. The hidden copies' names carry
// `mark` (hidden_copy_prefix). Returns the backups that could not be
// removed once the new set was in place ("PATH (reason)").
std::vector<std::string> replace_regular_files(std::vector<output>& outs, const std::string& mark)
{
    sigset_t stops = stop_signals(), before;
    ::pthread_sigmask(SIG_BLOCK, &stops, &before);
    std::vector<std::string> left;
    try {
        for (output& o : outs)
            if (o.text && !o.file.empty())
                write_temp(o, mark);
        size_t changes = std::count_if(outs.begin(), outs.end(), [](const output& o) { return !o.file.empty(); });
        if (changes > 1)
            for (output& o : outs)
                if (!o.file.empty())
                    keep_backup(o, mark);
        if (stop_pending())
            throw std::runtime_error("stopped by a signal before anything was replaced");
        for (output& o : outs) {
            if (o.file.empty())
                continue;
            bool done = o.text ? ::rename(o.temp.c_str(), o.file.c_str()) == 0 : ::unlink(o.file.c_str()) == 0;
            if (!done) {
                std::string why = std::strerror(errno);
                why += undo_switch(outs);
                if (o.text)
                    fail(o.file, why);
                throw std::runtime_error(o.path + ": cannot remove: " + why);
            }
            o.switched = true;
            o.temp.clear();
        }
        left = remove_temps(outs);   // the backups, now that the whole set is in
    } catch (const std::runtime_error& e) {
        undo_switch(outs);   // (a failure after the switch began undid it already)
        std::vector<std::string> temps_left = remove_temps(outs);
        ::pthread_sigmask(SIG_SETMASK, &before, nullptr);   // a stop waiting ends the run here
        if (temps_left.empty())
            throw;
        throw std::runtime_error(e.what() + left_behind(temps_left));
    } catch (...) {
        undo_switch(outs);
        remove_temps(outs);
        ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
        throw;
    }
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
    std::set<std::string> folders;
    for (const output& o : outs)
        if (!o.file.empty())
            folders.insert(folder_of(o.file).string());
    for (const std::string& folder : folders)
        if (int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); fd >= 0) {
            ::fsync(fd);
            ::close(fd);
        }
    return left;
}

} // namespace

sigset_t stop_signals()
{
    sigset_t set;
    sigemptyset(&set);
    for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
        sigaddset(&set, s);
    return set;
}

std::vector<std::string> replace_files(const std::vector<std::pair<std::string, std::string>>& files,
                                       const std::vector<std::string>& removals, const std::string& mark)
{
    // A write past the file-size limit fails with EFBIG instead of killing
    // the program, so that it is reported and cleaned up like any other.
    std::signal(SIGXFSZ, SIG_IGN);
    std::vector<output> outs;
    outs.reserve(files.size() + removals.size());
    std::vector<std::string> left;
    try {
        for (const auto& [path, text] : files) {
            outs.push_back({path, &text});
            plan(outs.back());
        }
        for (const std::string& path : removals) {
            outs.push_back({path, nullptr});
            plan_removal(outs.back());
        }
        left = replace_regular_files(outs, mark);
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
    return left;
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
