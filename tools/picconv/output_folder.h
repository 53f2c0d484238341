// The converter's output folder: what it may write over there, and which
// earlier tables it removes.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

/// The first line of every file the converter writes: the mark by which it
/// tells its own files from anyone else's.
extern const char* const picconv_banner;

/// The word in the name of every hidden copy the converter makes while it
/// switches its set (".NAME.picconv-XXXXXX", file_replace.h): the mark by
/// which a later run tells a copy a killed run left from anyone else's
/// file.
extern const char* const picconv_copy_mark;

/// What one conversion writes: file name in the output folder -> its
/// contents, and the files it read (none of which may be an output).
struct output_set {
    std::map<std::string, std::string> files;
    std::vector<std::string> inputs;
};

/// What a run that wrote its set could not clean up, each "PATH (reason)":
/// the new set is in place all the same.
struct folder_written {
    /// The hidden backups of earlier files that could not be removed once
    /// the new set was in place.
    std::vector<std::string> backups;
    /// The hidden copies left by a run killed outright that could not be
    /// removed.
    std::vector<std::string> killed_runs_copies;
    /// How many hidden copies left by a run killed outright were removed
    /// (the converter says so).
    size_t killed_runs_copies_removed = 0;
    /// The lock file, when it could not be removed; else empty.
    std::string lock_file;
};

/// Writes the set that `make` returns into the folder `out`, creating it
/// if need be. Before anything is written it refuses an output folder
/// that is no folder, is the assets folder or holds one of the inputs,
/// and a file name whose entry is no regular file, is a symbolic link, is
/// one of the inputs or was not written by the converter. Only files whose
/// contents change are replaced, and the tables (pictures_*.cpp) it wrote
/// earlier for families that are gone are removed (anyone else's stay),
/// all in one switch: all or none, and on failure the folders it created
/// are gone again.
///
/// One conversion at a time writes a folder: the switch is made holding a
/// lock (flock) on OUT/.picconv.lock, a file of the converter's own that
/// lives only while a run holds it or waits for it (a run that made it and
/// cannot lock it removes it again). A run that finds the folder locked
/// says so on standard error, waits, and then calls `make` again, as what
/// the other run wrote may have come from newer assets. A stop while
/// waiting ends the run at once; one while holding the lock waits until
/// the lock file is gone again.
///
/// A run killed outright (SIGKILL) in the middle of its switch leaves its
/// hidden copies (".NAME.picconv-XXXXXX", NAME cut short where the whole
/// would be too long: hidden_copy_prefix in file_replace.h) in the
/// folder, and may leave the lock file. The next run that holds the lock,
/// and so knows that no other run uses them, removes those hidden copies
/// before it switches its set, and counts them: entries named exactly as
/// the converter names the copies of its own files (of the set's files and
/// of any pictures_*.cpp), with its mark, six letters or digits and
/// nothing else, that are regular files starting with its banner or with a
/// first part of it (an empty one too). Nothing else in the folder is
/// touched, and no link is followed: a user's ".pictures_house.cpp.backup"
/// stays, and so does a copy named without the mark (".NAME.XXXXXX"), as
/// earlier converters named theirs, since no one can tell it from a
/// user's file: those a killed run of theirs left are the user's to
/// remove.
///
/// Returns what it could not clean up, and how many copies of killed runs
/// it removed. Throws std::runtime_error "PATH: reason", which names the
/// lock file too if it was left behind, and says so if copies of killed
/// runs were removed before the failure.
folder_written write_output_folder(const std::string& out, const std::string& assets,
                                   const std::function<output_set()>& make);
