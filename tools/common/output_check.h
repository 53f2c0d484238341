// The last step of every host tool: whatever it printed must have reached
// standard output, or the run failed (a full disk, a closed pipe, /dev/full).
#pragma once

/// Flushes standard output (C stdio and iostreams alike) and returns
/// `status`, unless something written to it was lost: then it prints
/// "TOOL: cannot write standard output: WHY" on standard error and returns
/// 1 (or `status`, when that already says the run failed).
int finish_output(const char* tool, int status);

/// A tool's whole main: returns finish_output(tool, body(argc, argv)), so
/// that every way out of the tool checks standard output. Memory that
/// cannot be had ends the run with "TOOL: out of memory" on standard error
/// and status 1, never an abort; so does any other exception the tool let
/// through, with its message.
int tool_main(const char* tool, int (*body)(int, char**), int argc, char** argv);
