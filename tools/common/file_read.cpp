#include "file_read.h"
#include "file_replace.h"
#include "output_check.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::string read_bounded(const std::string& path, std::size_t limit, bool regular_only)
{
    auto fail = [&](const std::string& why) { throw file_read_error(path, why); };
    // A reader of pipes opens as `cat` does, waiting for a writer: opened
    // without waiting, a named pipe whose writer comes later reads as empty.
    // /dev/stdin and its kind name a standard descriptor: one closed when
    // the tool started holds a stand-in, which is no input to read.
    if (int n = named_descriptor(path); standard_stream_closed(n))
        fail(std::string(standard_stream_name(n)) + " is closed");
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | (regular_only ? O_NONBLOCK : 0));
    if (fd < 0) {
        struct stat link;
        int err = errno;
        if (err == ENOENT && ::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode))
            fail("it is a symbolic link to nothing that exists");
        if (err == ENXIO && ::stat(path.c_str(), &link) == 0 && S_ISSOCK(link.st_mode))
            fail("it is a socket");
        errno = err;
        fail(std::strerror(errno));
    }
    struct closer {
        int fd;
        ~closer() { ::close(fd); }
    } close_fd{fd};
    struct stat st;
    if (::fstat(fd, &st) != 0)
        fail(std::strerror(errno));
    if (S_ISDIR(st.st_mode))
        fail("it is a directory");
    if (regular_only && !S_ISREG(st.st_mode))
        fail("it is not a regular file");
    // Read as usual from here on (a regular file was opened without
    // waiting, so that a pipe in its place could be refused).
    if (regular_only)
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::string text;
    if (S_ISREG(st.st_mode) && st.st_size > 0) {   // room at once for what the file holds, up to the limit
        std::size_t room = std::min((std::size_t)st.st_size, limit);
        text.reserve(room < SIZE_MAX ? room + 1 : room);
    }
    char buf[65536];
    while (text.size() <= limit) {
        size_t want = std::min(sizeof buf, limit + 1 - text.size());
        ssize_t n = ::read(fd, buf, want);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            fail(std::strerror(errno));
        if (n == 0)
            break;
        text.append(buf, (size_t)n);
    }
    return text;
}
