// Reading an input file of bounded size: a regular file, or (where the
// caller takes one) a pipe or a device read as a stream.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

/// what() is "PATH: cannot read: WHY".
struct file_read_error : std::runtime_error {
    std::string why;
    file_read_error(const std::string& path, const std::string& why)
        : std::runtime_error(path + ": cannot read: " + why), why(why) {}
};

/// The first bytes of `path`, at most `limit` + 1 of them, so that a caller
/// can tell a file longer than `limit` without reading all of it. With
/// `regular_only`, anything but a regular file (a directory, a device, a
/// pipe) is refused, and the open never waits: a named pipe is refused,
/// not waited on. Without it only a directory is refused, and a named pipe
/// is read as any reader of a pipe reads it: its open waits for a writer,
/// and the reading goes on until every writer has closed it. Either way a
/// standard descriptor that was closed when the tool started, named as
/// /dev/stdin, /dev/fd/0 and the like, is refused ("standard input is
/// closed"), never read as an empty file. Throws file_read_error.
std::string read_bounded(const std::string& path, std::size_t limit, bool regular_only);
