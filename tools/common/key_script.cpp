#include "key_script.h"
#include "decimal.h"
#include "file_read.h"
#include "screen.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string_view>

int keys_to_register(std::string_view keys)
{
    if (keys == "-")
        return 0x03ff;
    if (keys.empty())
        return -1;
    unsigned reg = 0x03ff;
    for (char c : keys) {
        switch (c) {
        case 'R': reg &= ~(unsigned)key_right; break;
        case 'L': reg &= ~(unsigned)key_left; break;
        case 'U': reg &= ~(unsigned)key_up; break;
        case 'D': reg &= ~(unsigned)key_down; break;
        case 'A': reg &= ~(unsigned)key_a; break;
        case 'B': reg &= ~(unsigned)key_b; break;
        default: return -1;
        }
    }
    return (int)reg;
}

namespace {

// What separates words: the blanks of the "C" locale (space, \t \n \v \f \r).
// Any other byte, NUL and bytes above 0x7f included, is part of a word.
inline bool is_blank(unsigned char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The next word of a line from `p` up to `end`, where '#' ends the line;
// empty at the line's end, and then `p` is `end`.
inline std::string_view next_word(const char*& p, const char* end)
{
    while (p < end && is_blank((unsigned char)*p))
        ++p;
    if (p == end || *p == '#') {
        p = end;
        return {};
    }
    const char* start = p;
    while (p < end && !is_blank((unsigned char)*p) && *p != '#')
        ++p;
    return {start, (size_t)(p - start)};
}

[[noreturn]] void fail_at(const std::string& name, size_t line, const std::string& why)
{
    throw key_script_error(name + ":" + std::to_string(line) + ": " + why);
}

std::string line_too_long(const key_script_limits& limits)
{
    return "the line is longer than " + std::to_string(limits.line) + " bytes";
}

// The most steps `text` can hold: its lines with a word before any '#',
// and no more than one for every 4 bytes ("R 1" and a newline), so that a
// long script of lines that are no steps takes no more room than one of
// steps would.
size_t most_steps(const char* p, const char* end)
{
    const size_t most = ((size_t)(end - p) + 1) / 4;
    size_t lines = 0;
    while (p < end) {
        if (*p == '\n') {
            ++p;
            continue;
        }
        while (p < end && is_blank((unsigned char)*p) && *p != '\n')
            ++p;
        if (p == end)
            break;
        lines += *p != '#' && *p != '\n';
        const char* eol = static_cast<const char*>(std::memchr(p, '\n', (size_t)(end - p)));
        p = eol ? eol + 1 : end;
    }
    return std::min(lines, most);
}

// Appends the steps of script text to `steps`. The text is read where it
// lies, a line at a time: no line or word is copied.
void parse_into(std::string_view text, const std::string& name, const key_script_limits& limits,
                std::vector<key_step>& steps)
{
    const char* p = text.data();
    const char* const end = p + text.size();
    // A UTF-8 byte-order mark, as some editors write one, is no key.
    if (text.starts_with("\xef\xbb\xbf"))
        p += 3;
    // Room for the steps at once: grown step by step, the steps of a long
    // script were copied and their memory first touched several times over,
    // which cost more than all the rest of the reading. (Appended to the
    // steps of earlier scripts, the room still at least doubles.)
    if (size_t most = most_steps(p, end); steps.size() + most > steps.capacity())
        steps.reserve(std::max(steps.size() + most, std::min(2 * steps.capacity(), steps.max_size())));
    for (size_t number = 1; p < end; ++number) {
        if (*p == '\n') {   // a blank line: most of some scripts
            ++p;
            continue;
        }
        const char* eol = static_cast<const char*>(std::memchr(p, '\n', (size_t)(end - p)));
        if (!eol)
            eol = end;
        if ((size_t)(eol - p) > limits.line)
            fail_at(name, number, line_too_long(limits));
        const char* q = p;
        p = eol == end ? end : eol + 1;
        std::string_view keys = next_word(q, eol);
        if (keys.empty())
            continue;
        int reg = keys_to_register(keys);
        if (reg < 0)
            fail_at(name, number, "unknown key in \"" + excerpt(keys) + "\" (use - or R L U D A B)");
        std::string_view count = next_word(q, eol);
        if (count.empty())
            fail_at(name, number, "missing pass count after \"" + excerpt(keys) + "\"");
        if (std::string_view extra = next_word(q, eol); !extra.empty())
            fail_at(name, number, "unexpected \"" + excerpt(extra) + "\" after the pass count");
        long passes;
        try {
            passes = (long)read_decimal(count, 1, LONG_MAX, "the pass count");
        } catch (const number_error& e) {
            fail_at(name, number, e.what());
        }
        steps.push_back({(uint16_t)reg, passes});
    }
}

// Reads one script of at most `room` bytes, the rest of what the run's
// scripts may hold, and appends its steps.
void read_into(const std::string& path, const key_script_limits& limits, size_t& room, std::vector<key_step>& steps)
{
    std::string text;
    try {
        // A directory opens like a file and reads as nothing: it is refused
        // rather than run as an empty script. A pipe is read, up to the limit.
        text = read_bounded(path, room, false);
    } catch (const file_read_error& e) {
        throw key_script_error(path + ": cannot read the key script: " + e.why);
    }
    if (text.size() <= room) {
        parse_into(text, path, limits, steps);
        room -= text.size();
        return;
    }
    // Too long: the reader stopped at the byte past the limit. The whole
    // lines before the limit are parsed first, so that a fault in them is
    // what is reported.
    size_t whole = room == 0 ? std::string::npos : text.rfind('\n', room - 1);
    whole = whole == std::string::npos ? 0 : whole + 1;
    std::string_view tail = std::string_view(text).substr(whole);
    parse_into(std::string_view(text).substr(0, whole), path, limits, steps);   // thrown away with the error below
    size_t line = 1 + std::count(text.begin(), text.begin() + (std::ptrdiff_t)whole, '\n');
    // The line the limit cuts: it is over its own limit only when what was
    // read of it already is. The byte past the limit may be its newline,
    // which is no part of the line.
    size_t known = tail.size() - (tail.ends_with('\n') ? 1 : 0);
    if (known > limits.line)
        fail_at(path, line, line_too_long(limits));
    if (room == limits.total)
        fail_at(path, line, "the script is longer than " + std::to_string(limits.total) + " bytes");
    fail_at(path, line, "the key scripts together are longer than " + std::to_string(limits.total) + " bytes");
}

} // namespace

std::vector<key_step> parse_key_script(const std::string& text, const std::string& name, key_script_limits limits)
{
    std::vector<key_step> steps;
    parse_into(text, name, limits, steps);
    return steps;
}

std::vector<key_step> read_key_scripts(const std::vector<std::string>& paths, key_script_limits limits)
{
    std::vector<key_step> steps;
    size_t room = limits.total;
    for (const std::string& path : paths)
        read_into(path, limits, room, steps);
    return steps;
}
