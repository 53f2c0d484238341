// The first and the last step of every host tool: its standard streams held
// open from the start, and whatever it printed checked to have reached them
// (a full disk, a closed pipe, /dev/full, a stream closed from the start).
#pragma once

#include <string_view>

/// Flushes standard output (C stdio and iostreams alike) and returns
/// `status`, unless something written to it was lost: then it prints
/// "TOOL: cannot write standard output: WHY" on standard error ("it is
/// closed" when it was closed at the start) and returns 1 (or `status`,
/// when that already says the run failed). A message lost on standard
/// error fails a run that would have succeeded too: status 1.
int finish_output(const char* tool, int status);

/// Writes `text` to standard output, as one write of stdio's, and keeps the
/// reason it failed (a full disk, /dev/full): a tool that prints more than
/// stdio holds at once prints through it, so that finish_output names the
/// reason ("No space left on device") where stdio has forgotten it.
void print_output(std::string_view text);

/// A tool's whole main. Before anything else, each standard descriptor
/// (0, 1, 2) that is closed is opened on a stand-in (/dev/null for input,
/// /dev/full for output) so that no file the tool opens takes its number;
/// a stop by SIGQUIT dumps no core. Then returns finish_output(tool,
/// body(argc, argv)), so that every way out of the tool checks standard
/// output. Memory that cannot be had ends the run with "TOOL: out of
/// memory" on standard error and status 1, never an abort; so does any
/// other exception the tool let through, with its message.
int tool_main(const char* tool, int (*body)(int, char**), int argc, char** argv);

/// Whether descriptor `fd` (0, 1 or 2) was closed when the tool started,
/// and so holds only tool_main's stand-in: a file named by it
/// (/dev/stdin, /dev/fd/1...) is no file to read or write.
bool standard_stream_closed(int fd);

/// "standard input", "standard output" or "standard error" for 0, 1, 2.
const char* standard_stream_name(int fd);
