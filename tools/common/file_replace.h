// Writing output files so that a failure never leaves one half-written:
// each file is written in full to a temporary file beside it and renamed
// over the target only when every file of the set has been written.
#pragma once

#include <string>
#include <utility>
#include <vector>

/// Replaces (or creates) each path with its contents, all or none. A target
/// that is a symbolic link is resolved to the file it names; a target that
/// exists and is not a regular file (a directory, a device) is refused.
/// Throws std::runtime_error "PATH: reason"; on failure every target keeps
/// what it held and no temporary file is left.
void replace_files(const std::vector<std::pair<std::string, std::string>>& files);

/// Refuses to write `output` over one of the run's own inputs: throws
/// std::runtime_error "OUTPUT: cannot write: it is the input INPUT" when
/// `output` is a regular file that is the same file (same device and inode,
/// links followed) as one of `inputs`. Anything that does not exist yet, or
/// is no regular file (a terminal, a pipe), is never the same file.
void refuse_input_as_output(const std::string& output, const std::vector<std::string>& inputs);
