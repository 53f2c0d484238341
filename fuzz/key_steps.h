// What any key-script step a reader gives must be, for the key-script
// targets, and the reader's rules written the plain way, line by line with
// a string stream, to hold the fast reader to.
#pragma once

#include "decimal.h"
#include "finding.h"
#include "key_script.h"

#include <algorithm>
#include <climits>
#include <sstream>
#include <string>
#include <vector>

/// What any parsed key-script step must be.
inline void check_steps(const char* target, const std::vector<key_step>& steps)
{
    for (const key_step& s : steps) {
        if (s.passes < 1)
            finding(target, "a step of " + std::to_string(s.passes) + " passes");
        if (s.keyinput & ~0x03ffu)
            finding(target, "a key register with bits above the ten keys");
    }
}

/// A key script read the plain way: the steps, or the error message
/// parse_key_script must give ("NAME:LINE: reason").
struct plain_reading {
    std::vector<key_step> steps;
    std::string error;
};

inline plain_reading read_plainly(const std::string& text, const std::string& name, key_script_limits limits)
{
    plain_reading r;
    const std::string bom = "\xef\xbb\xbf";
    size_t pos = text.compare(0, bom.size(), bom) == 0 ? bom.size() : 0;
    for (int number = 1; pos < text.size(); ++number) {
        auto fail = [&](const std::string& why) {
            r.steps.clear();
            r.error = name + ":" + std::to_string(number) + ": " + why;
            return r;
        };
        size_t end = std::min(text.find('\n', pos), text.size());
        if (end - pos > limits.line)
            return fail("the line is longer than " + std::to_string(limits.line) + " bytes");
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string keys, count, extra;
        if (!(words >> keys))
            continue;
        int reg = keys_to_register(keys);
        if (reg < 0)
            return fail("unknown key in \"" + excerpt(keys) + "\" (use - or R L U D A B)");
        if (!(words >> count))
            return fail("missing pass count after \"" + excerpt(keys) + "\"");
        if (words >> extra)
            return fail("unexpected \"" + excerpt(extra) + "\" after the pass count");
        try {
            r.steps.push_back({(uint16_t)reg, (long)read_decimal(count, 1, LONG_MAX, "the pass count")});
        } catch (const number_error& e) {
            return fail(e.what());
        }
    }
    return r;
}

/// parse_key_script against the plain reading of the same text within the
/// same limits: the same steps, or the same message.
inline void check_against_plain(const char* target, const std::string& text, const std::string& name,
                                key_script_limits limits = {})
{
    plain_reading plain = read_plainly(text, name, limits);
    std::vector<key_step> steps;
    std::string error;
    try {
        steps = parse_key_script(text, name, limits);
    } catch (const key_script_error& e) {
        error = e.what();
    }
    if (error != plain.error)
        finding(target, "the reader says \"" + error + "\" where the plain reading says \"" + plain.error + "\"");
    if (steps.size() != plain.steps.size())
        finding(target, std::to_string(steps.size()) + " steps read, " + std::to_string(plain.steps.size()) +
                            " by the plain reading");
    for (size_t i = 0; i < steps.size(); ++i)
        if (steps[i].keyinput != plain.steps[i].keyinput || steps[i].passes != plain.steps[i].passes)
            finding(target, "step " + std::to_string(i) + " differs from the plain reading's");
}
