// Writing output files so that a failure never leaves one half-written:
// each file is written in full to a temporary file beside it and renamed
// over the target only when every file of the set has been written.
#pragma once

#include <csignal>
#include <string>
#include <utility>
#include <vector>

/// The signals that end a run from outside (INT, TERM, HUP, QUIT). A writer
/// blocks them while temporary files exist, so that none is left behind.
sigset_t stop_signals();

/// Replaces (or creates) each path with its contents, and removes each of
/// `removals` that exists, all or none. A target that is a symbolic link
/// is resolved to the file it names, and the link stays. A regular file is
/// replaced by a temporary file, synced to the disk first, renamed over
/// it; a name longer than its folder allows is refused before anything is
/// written. The files of a set are switched whole: each file that is
/// replaced or removed is kept under a backup name until every rename of
/// the set has succeeded, and a rename that fails puts every earlier one
/// back. A stream is written in place: a character device (/dev/null, a
/// terminal), a named pipe (its open waits for a reader) or a descriptor
/// link (/dev/stdout, /dev/stderr, /dev/fd/N, /proc/self/fd/N and links to
/// them), which is written through the process's own descriptor N, so that
/// an output appended to stays appended to. Streams take their text last,
/// once every file is in place: what a stream took cannot be taken back,
/// so one that fails after that leaves the files replaced. Anything else
/// that exists (a directory, a block device, a socket) is refused. INT,
/// TERM, HUP and QUIT wait while temporary or backup files exist; one that
/// came meanwhile has them removed, and nothing replaced, before it ends
/// the run.
/// Throws std::runtime_error "PATH: reason"; on failure every file keeps
/// what it held and no temporary file is left (one that the file system
/// would not let go of is named in the message).
/// Returns the backups that could not be removed once the whole set was in
/// place, each "PATH (reason)": the switch succeeded, but those hidden
/// copies of earlier files are left beside their targets. (A single file
/// needs no backup: then the list is always empty.)
/// A writer that gives a `mark` (a word of letters) has it in the name of
/// every hidden copy it makes (hidden_copy_prefix), so that a later run of
/// it can tell the copies a killed run left from anyone else's files.
std::vector<std::string> replace_files(const std::vector<std::pair<std::string, std::string>>& files,
                                       const std::vector<std::string>& removals = {}, const std::string& mark = "");

/// The start of the name replace_files gives each hidden copy it makes of
/// `file` beside it (its temporary file and, in a set, its backup):
/// ".NAME.", or ".NAME.MARK-" when the writer gives a mark, NAME being the
/// file's own name, cut by bytes (never inside a UTF-8 character) where the
/// whole would be too long for the folder; the mark is never cut. Six
/// letters or digits follow. A run killed outright (SIGKILL) while such a
/// copy exists leaves it there: only the writer's next run can tell that
/// no other run uses it any more, and only by its mark that it is the
/// writer's copy and no one else's file (is_hidden_copy_name).
std::string hidden_copy_prefix(const std::string& file, const std::string& mark = "");

/// Whether the file name `name` is `prefix` (hidden_copy_prefix) and the
/// six letters or digits after it, and nothing else.
bool is_hidden_copy_name(const std::string& name, const std::string& prefix);

/// Refuses to write `output` over one of the run's own inputs: throws
/// std::runtime_error "OUTPUT: cannot write: it is the input INPUT" when
/// `output` is a regular file that is the same file (same device and inode,
/// links followed) as one of `inputs`. Anything that does not exist yet, or
/// is no regular file (a terminal, a pipe), is never the same file.
void refuse_input_as_output(const std::string& output, const std::vector<std::string>& inputs);

/// The descriptor N that `path` names: /dev/fd/N, /proc/self/fd/N,
/// /dev/stdin, /dev/stdout, /dev/stderr or a link that leads to one of
/// them; else -1. Such a path stands for what the process holds open as N
/// (a pipe, a terminal, a file appended to), which no rename or reopening
/// may replace.
int named_descriptor(const std::string& path);

/// For a tool that completes a file in place (reads it, then replaces it):
/// throws std::runtime_error "PATH: cannot write in place: it names
/// descriptor N, not a file by its own name" when `path` is a descriptor
/// link. (Devices, pipes and the like are refused by reading them as
/// regular files only.)
void refuse_named_descriptor(const std::string& path);
