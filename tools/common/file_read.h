// Reading an input file of bounded size without hanging on what is no file.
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
/// can tell a file longer than `limit` without reading all of it. The file
/// is opened without waiting for a writer; with `regular_only`, anything
/// but a regular file (a directory, a device, a pipe) is refused, else only
/// a directory is. Throws file_read_error.
std::string read_bounded(const std::string& path, std::size_t limit, bool regular_only);
