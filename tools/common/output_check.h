// The last step of every host tool: whatever it printed must have reached
// standard output, or the run failed (a full disk, a closed pipe, /dev/full).
#pragma once

/// Flushes standard output (C stdio and iostreams alike) and returns
/// `status`, unless something written to it was lost: then it prints
/// "TOOL: cannot write standard output: WHY" on standard error and returns
/// 1 (or `status`, when that already says the run failed).
int finish_output(const char* tool, int status);
