// Key scripts: the input of the headless runner, benchmarks and route tests.
//
// One step per line, "KEYS PASSES": KEYS is "-" (no key) or one or more of
// R L U D A B held together, PASSES a positive count of passes. Blank lines
// and text after '#' are ignored.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct key_step {
    uint16_t keyinput;   // the key register while the step runs
    long passes;
};

/// A malformed script; what() is "file:line: reason".
struct key_script_error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// The key register value for a KEYS word ("-", "R", "RB", ...), or -1.
int keys_to_register(std::string_view keys);

/// The longest line read, and the most that the scripts of one run hold
/// together: far beyond any real script, and a bound on the memory their
/// steps take.
constexpr std::size_t key_script_line_limit = 1 << 20;
constexpr std::size_t key_script_limit = 16 << 20;

/// The limits scripts are read within: the tools' own unless a caller
/// (the fuzz target, which searches around them far faster when they are
/// small) says otherwise. `line` is at most `total`.
struct key_script_limits {
    std::size_t line = key_script_line_limit;
    std::size_t total = key_script_limit;
};

/// Parses script text; `name` is used in error messages. A line longer
/// than the line limit is refused.
std::vector<key_step> parse_key_script(const std::string& text, const std::string& name,
                                       key_script_limits limits = {});

/// Reads and parses script files (or pipes) in order, their steps one
/// after another. The scripts together hold at most the total limit in
/// bytes: the one that passes the limit is refused with the line where it
/// does.
std::vector<key_step> read_key_scripts(const std::vector<std::string>& paths, key_script_limits limits = {});

