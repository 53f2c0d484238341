#include "file_replace.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct temp_file {
    std::string target, path;
};

[[noreturn]] void fail(const std::string& path, const std::string& why)
{
    throw std::runtime_error(path + ": cannot write: " + why);
}

// The file a write to `path` must replace: symbolic links followed.
std::string resolve_target(const std::string& path)
{
    if (path.empty())
        throw std::runtime_error("cannot write a file whose name is empty");
    std::error_code ec;
    fs::path target = path;
    if (fs::is_symlink(fs::symlink_status(target, ec))) {
        target = fs::canonical(target, ec);
        if (ec)
            fail(path, "it is a symbolic link to nothing that exists");
    }
    fs::file_status st = fs::status(target, ec);
    if (fs::exists(st) && !fs::is_regular_file(st))
        fail(path, "it exists and is not a regular file");
    return target.string();
}

// Writes `text` to a new temporary file in the target's folder, with the
// target's permissions (or those of a new file).
temp_file write_temp(const std::string& target, const std::string& text)
{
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
    temp_file tmp{target, pattern};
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
    for (size_t done = 0; !err && done < text.size();) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno != EINTR)
            err = errno;
        else if (n > 0)
            done += (size_t)n;
    }
    if (::close(fd) != 0 && !err)
        err = errno;
    if (err) {
        ::unlink(tmp.path.c_str());
        fail(target, std::strerror(err));
    }
    return tmp;
}

} // namespace

void replace_files(const std::vector<std::pair<std::string, std::string>>& files)
{
    // A write past the file-size limit fails with EFBIG instead of killing
    // the program, so that it is reported and cleaned up like any other.
    std::signal(SIGXFSZ, SIG_IGN);
    std::vector<temp_file> written;
    try {
        for (const auto& [path, text] : files)
            written.push_back(write_temp(resolve_target(path), text));
    } catch (...) {
        for (const temp_file& t : written)
            ::unlink(t.path.c_str());
        throw;
    }
    for (size_t i = 0; i < written.size(); ++i)
        if (::rename(written[i].path.c_str(), written[i].target.c_str()) != 0) {
            std::string why = std::strerror(errno);
            for (size_t j = i; j < written.size(); ++j)
                ::unlink(written[j].path.c_str());
            fail(written[i].target, why);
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
