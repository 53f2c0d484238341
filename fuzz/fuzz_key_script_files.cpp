// Reading a run's key script files (read_key_scripts) around its limits:
// the longest line and the most the scripts hold together.
//
// The input is cut at NUL bytes into up to four scripts. A script's first
// three bytes, when it has them, are a padding header: byte 0 bits 0-1
// pick a base (0, the line limit, half the scripts' limit, the scripts'
// limit, each less 32 KiB) and bytes 1-2 add up to 64 KiB; bit 2 pads
// with one long line of spaces, else with comment lines of 4 KiB. The
// padding goes before the rest of the script, so that every byte of the
// rest can be made to sit just before or after a limit.
#include "key_script.h"
#include "key_steps.h"
#include "scratch_file.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

[[noreturn]] void finding(const std::string& what)
{
    ::finding("fuzz_key_script_files", what);
}

void check_steps(const std::vector<key_step>& steps)
{
    ::check_steps("fuzz_key_script_files", steps);
}

// The padding a script's header asks for; `rest` is the script after it.
std::string padding(const std::string& part, std::string& rest)
{
    if (part.size() < 3) {
        rest = part;
        return "";
    }
    unsigned kind = (unsigned char)part[0];
    std::size_t add = (unsigned char)part[1] | (std::size_t)(unsigned char)part[2] << 8;
    const std::size_t bases[] = {0, key_script_line_limit - 32768, key_script_limit / 2 - 32768,
                                 key_script_limit - 32768};
    std::size_t length = bases[kind & 3] + add;
    rest = part.substr(3);
    if (kind & 4)
        return std::string(length, ' ');
    std::string pad(length, '#');
    for (std::size_t i = 4095; i < length; i += 4096)
        pad[i] = '\n';
    if (length > 0)
        pad.back() = '\n';
    return pad;
}

void read_files(const std::string& input)
{
    std::vector<std::string> texts, paths;
    for (std::size_t pos = 0; pos <= input.size() && texts.size() < 4;) {
        std::size_t end = std::min(input.find('\0', pos), input.size());
        std::string rest, pad = padding(input.substr(pos, end - pos), rest);
        texts.push_back(pad + rest);
        pos = end + 1;
    }
    std::string dir = scratch::subfolder("keys");
    std::size_t total = 0;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        paths.push_back(dir + "/script" + std::to_string(i) + ".keys");
        scratch::write(paths.back(), texts[i]);
        total += texts[i].size();
    }
    std::vector<key_step> steps;
    try {
        steps = read_key_scripts(paths);
    } catch (const key_script_error& e) {
        std::string what = e.what();
        bool named = false;
        for (const std::string& p : paths)
            named = named || what.compare(0, p.size() + 1, p + ":") == 0;
        if (!named)
            finding("an error that names no script: " + what);
        return;
    }
    if (total > key_script_limit)
        finding("scripts of " + std::to_string(total) + " bytes together were read");
    // The scripts read together are the scripts parsed one by one.
    std::vector<key_step> one_by_one;
    for (std::size_t i = 0; i < texts.size(); ++i)
        for (const key_step& s : parse_key_script(texts[i], paths[i]))
            one_by_one.push_back(s);
    check_steps(steps);
    if (steps.size() != one_by_one.size())
        finding("the scripts read together have other steps than one by one");
    for (std::size_t i = 0; i < steps.size(); ++i)
        if (steps[i].keyinput != one_by_one[i].keyinput || steps[i].passes != one_by_one[i].passes)
            finding("step " + std::to_string(i) + " differs read together and one by one");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    read_files(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
