#include "key_script.h"
#include "decimal.h"
#include "file_read.h"
#include "screen.h"

#include <algorithm>
#include <climits>
#include <sstream>

int keys_to_register(const std::string& keys)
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

// Appends the steps of script text to `steps`, line by line, so that no
// second copy of the text is made.
void parse_into(const std::string& text, const std::string& name, std::vector<key_step>& steps)
{
    // A UTF-8 byte-order mark, as some editors write one, is no key.
    const std::string bom = "\xef\xbb\xbf";
    size_t pos = text.compare(0, bom.size(), bom) == 0 ? bom.size() : 0;
    for (int number = 1; pos < text.size(); ++number) {
        auto fail = [&](const std::string& why) {
            throw key_script_error(name + ":" + std::to_string(number) + ": " + why);
        };
        size_t end = std::min(text.find('\n', pos), text.size());
        if (end - pos > key_script_line_limit)
            fail("the line is longer than " + std::to_string(key_script_line_limit) + " bytes");
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string keys, count, extra;
        if (!(words >> keys))
            continue;
        int reg = keys_to_register(keys);
        if (reg < 0)
            fail("unknown key in \"" + excerpt(keys) + "\" (use - or R L U D A B)");
        if (!(words >> count))
            fail("missing pass count after \"" + excerpt(keys) + "\"");
        if (words >> extra)
            fail("unexpected \"" + excerpt(extra) + "\" after the pass count");
        try {
            steps.push_back({(uint16_t)reg, (long)read_decimal(count, 1, LONG_MAX, "the pass count")});
        } catch (const number_error& e) {
            fail(e.what());
        }
    }
}

// Reads one script of at most `room` bytes, the rest of what the run's
// scripts may hold, and appends its steps.
void read_into(const std::string& path, size_t& room, std::vector<key_step>& steps)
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
        parse_into(text, path, steps);
        room -= text.size();
        return;
    }
    // Too long: the whole lines before the limit are parsed first, so that
    // a fault in them, or a line over its own limit, is what is reported.
    size_t whole = room == 0 ? std::string::npos : text.rfind('\n', room - 1);
    whole = whole == std::string::npos ? 0 : whole + 1;
    size_t rest = text.size() - whole;
    text.resize(whole);
    parse_into(text, path, steps);   // thrown away with the error below
    size_t line = 1 + std::count(text.begin(), text.end(), '\n');
    auto fail = [&](const std::string& why) {
        throw key_script_error(path + ":" + std::to_string(line) + ": " + why);
    };
    if (rest > key_script_line_limit)
        fail("the line is longer than " + std::to_string(key_script_line_limit) + " bytes");
    if (room == key_script_limit)
        fail("the script is longer than " + std::to_string(key_script_limit) + " bytes");
    fail("the key scripts together are longer than " + std::to_string(key_script_limit) + " bytes");
}

} // namespace

std::vector<key_step> parse_key_script(const std::string& text, const std::string& name)
{
    std::vector<key_step> steps;
    parse_into(text, name, steps);
    return steps;
}

std::vector<key_step> read_key_scripts(const std::vector<std::string>& paths)
{
    std::vector<key_step> steps;
    size_t room = key_script_limit;
    for (const std::string& path : paths)
        read_into(path, room, steps);
    return steps;
}
