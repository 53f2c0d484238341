// The converter's output folder: what it may write over there, and which
// earlier tables it removes.
#pragma once

#include <map>
#include <string>
#include <vector>

/// The first line of every file the converter writes: the mark by which it
/// tells its own files from anyone else's.
extern const char* const picconv_banner;

/// Writes `files` (a file name in `out` -> its contents) into the folder
/// `out`, creating it if need be. Before anything is written it refuses an
/// output folder that is no folder, is the assets folder or holds one of
/// the `inputs`, and a file name whose entry is no regular file, is a
/// symbolic link, is one of the `inputs` or was not written by the
/// converter. Only files whose contents change are replaced, and the
/// tables (pictures_*.cpp) it wrote earlier for families that are gone are
/// removed (anyone else's stay), all in one switch: all or none, and on
/// failure the folders it created are gone again. Throws
/// std::runtime_error "PATH: reason".
void write_output_folder(const std::string& out, const std::string& assets,
                         const std::map<std::string, std::string>& files, const std::vector<std::string>& inputs);
