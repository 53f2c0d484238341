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

std::vector<key_step> parse_key_script(const std::string& text, const std::string& name)
{
    std::vector<key_step> steps;
    // A UTF-8 byte-order mark, as some editors write one, is no key.
    const std::string bom = "\xef\xbb\xbf";
    std::istringstream in(text.compare(0, bom.size(), bom) == 0 ? text.substr(bom.size()) : text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        auto fail = [&](const std::string& why) {
            throw key_script_error(name + ":" + std::to_string(number) + ": " + why);
        };
        if (line.size() > key_script_line_limit)
            fail("the line is longer than " + std::to_string(key_script_line_limit) + " bytes");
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
    return steps;
}

std::vector<key_step> read_key_script(const std::string& path)
{
    std::string text;
    try {
        // A directory opens like a file and reads as nothing: it is refused
        // rather than run as an empty script. A pipe is read, up to the limit.
        text = read_bounded(path, key_script_limit, false);
    } catch (const file_read_error& e) {
        throw key_script_error(path + ": cannot read the key script: " + e.why);
    }
    if (text.size() <= key_script_limit)
        return parse_key_script(text, path);
    // Too long: the whole lines before the limit are parsed first, so that
    // a fault in them, or a line over its own limit, is what is reported.
    size_t whole = text.rfind('\n', key_script_limit - 1);
    whole = whole == std::string::npos ? 0 : whole + 1;
    parse_key_script(text.substr(0, whole), path);
    size_t line = 1 + std::count(text.begin(), text.begin() + whole, '\n');
    if (text.size() - whole > key_script_line_limit)
        throw key_script_error(path + ":" + std::to_string(line) + ": the line is longer than " +
                               std::to_string(key_script_line_limit) + " bytes");
    throw key_script_error(path + ":" + std::to_string(line) + ": the script is longer than " +
                           std::to_string(key_script_limit) + " bytes");
}
