#include "key_script.h"
#include "decimal.h"
#include "screen.h"

#include <climits>
#include <filesystem>
#include <fstream>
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
    // A directory opens like a file and reads as nothing: refuse it rather
    // than run it as an empty script.
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec))
        throw key_script_error(path + ": cannot read the key script: it is a directory");
    std::ifstream in(path);
    if (!in)
        throw key_script_error(path + ": cannot read the key script");
    std::stringstream text;
    text << in.rdbuf();
    if (in.bad())
        throw key_script_error(path + ": cannot read the key script");
    return parse_key_script(text.str(), path);
}
