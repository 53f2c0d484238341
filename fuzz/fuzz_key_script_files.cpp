// Reading a run's key script files (read_key_scripts) around its limits:
// the longest line and the most the scripts hold together.
//
// The input is cut at NUL bytes into up to four scripts. A script's first
// three bytes, when it has them, are a padding header: byte 0 bits 0-1
// pick a base (0, the line limit, half the scripts' limit, the scripts'
// limit, each less 32 KiB) and bytes 1-2 add up to 64 KiB; bit 2 pads
// with one long line of spaces, else with comment lines of 4 KiB. The
// padding goes before the rest of the script, so that every byte of the
// rest can be made to sit just before or after a limit. (A header byte
// cannot be NUL, which would cut the script: an add whose low byte is 0
// is reached by one more byte of the rest.)
//
// The scripts are read at the limits scaled down 1024 times: lines of
// 1 KiB, 16 KiB in all, bases and adds (and comment lines, of 4 bytes)
// scaled alike. That is the same reading at a thousandth of the memory, so
// that a search runs hundreds of inputs where it ran a few. Bits 3 to 7 of
// the first script's byte 0, all set, read them at the tools' own limits
// instead, megabytes at a time: the seed named "real-" does (at the line
// limit, 1 MiB), and so do its mutations and one random byte in 32, enough
// to keep trying them without taking most of the time. (The 16 MiB a run's
// scripts hold are tried at their own size by HeadlessInput's tests.)
//
// Inputs at the tools' limits are megabytes of padding, so the harness
// keeps its memory work to what the reader needs: the padding is cut from
// two patterns made once; the files are written over in place, and no
// further than the reader can read (the scripts' limit and one byte: a
// reader that reads more has already accepted scripts over the limit,
// which is a finding); and the scripts read one by one, to compare, are
// made in one buffer kept from input to input.
#include "key_script.h"
#include "key_steps.h"
#include "scratch_file.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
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

constexpr std::size_t longest_padding = key_script_limit - 32768 + 65535;
constexpr std::size_t scale_down = 1024;

// The paddings at their longest: comment lines of 4 KiB ('#' with a
// newline every 4096 bytes), or of 4 bytes at the scaled limits, and
// spaces. A padding of N bytes is the first N - 1 bytes of one, then its
// last byte: a newline for comments (so that the script's own lines start
// on a line of their own), a space for spaces. Each is made when first
// used: a search at the scaled limits never makes the long ones.
std::string make_pattern(bool spaces, bool scaled)
{
    std::size_t size = scaled ? longest_padding / scale_down + 1 : longest_padding, line = scaled ? 4 : 4096;
    std::string p(size, spaces ? ' ' : '#');
    if (!spaces)
        for (std::size_t i = line - 1; i < p.size(); i += line)
            p[i] = '\n';
    return p;
}

const std::string& pattern(bool spaces, bool scaled)
{
    if (spaces) {
        if (scaled) {
            static const std::string p = make_pattern(true, true);
            return p;
        }
        static const std::string p = make_pattern(true, false);
        return p;
    }
    if (scaled) {
        static const std::string p = make_pattern(false, true);
        return p;
    }
    static const std::string p = make_pattern(false, false);
    return p;
}

// One script of the input: its padding and the rest after the header.
struct script {
    std::string_view rest;
    std::size_t padding = 0;
    bool spaces = false, scaled = false;

    std::size_t size() const { return padding + rest.size(); }

    // The script's first `to` bytes, as pieces to write.
    std::vector<scratch::piece> pieces(std::size_t to) const
    {
        std::vector<scratch::piece> out;
        if (padding > 0) {
            static const char last_of[2] = {'\n', ' '};
            std::size_t body = padding - 1;
            out.push_back({pattern(spaces, scaled).data(), std::min(to, body)});
            if (to > body)
                out.push_back({&last_of[spaces ? 1 : 0], 1});
        }
        if (to > padding)
            out.push_back({rest.data(), std::min(to - padding, rest.size())});
        return out;
    }

    // The whole script, made in `text`, whose memory is kept for the next.
    void make(std::string& text) const
    {
        text.clear();
        for (const scratch::piece& p : pieces(size()))
            text.append(static_cast<const char*>(p.bytes), p.size);
    }
};

script script_of(std::string_view part, const key_script_limits& limits, bool scaled)
{
    script s;
    s.scaled = scaled;
    if (part.size() < 3) {
        s.rest = part;
        return s;
    }
    unsigned kind = (unsigned char)part[0];
    std::size_t add = (unsigned char)part[1] | (std::size_t)(unsigned char)part[2] << 8;
    std::size_t below = 32768, span = 65536;
    if (scaled)
        below /= scale_down, span /= scale_down;
    const std::size_t bases[] = {0, limits.line - below, limits.total / 2 - below, limits.total - below};
    s.padding = bases[kind & 3] + add % span;
    s.spaces = kind & 4;
    s.rest = part.substr(3);
    return s;
}

void write_file(const std::string& path, const std::vector<scratch::piece>& pieces)
{
    // scratch::write takes its pieces as a list: at most three here.
    scratch::piece p[3] = {};
    std::copy(pieces.begin(), pieces.end(), p);
    scratch::write(path, {p[0], p[1], p[2]});
}

void read_files(std::string_view input)
{
    bool scaled = !(input.size() >= 3 && input.find('\0') >= 3 && ((unsigned char)input[0] & 0xf8) == 0xf8);
    key_script_limits limits;
    if (scaled)
        limits = {key_script_line_limit / scale_down, key_script_limit / scale_down};
    std::vector<script> scripts;
    for (std::size_t pos = 0; pos <= input.size() && scripts.size() < 4;) {
        std::size_t end = std::min(input.find('\0', pos), input.size());
        scripts.push_back(script_of(input.substr(pos, end - pos), limits, scaled));
        pos = end + 1;
    }
    std::string dir = scratch::subfolder("keys");
    std::vector<std::string> paths;
    std::size_t total = 0, budget = limits.total + 1;
    for (std::size_t i = 0; i < scripts.size(); ++i) {
        paths.push_back(dir + "/script" + std::to_string(i) + ".keys");
        std::size_t size = scripts[i].size(), written = std::min(size, budget);
        write_file(paths.back(), scripts[i].pieces(written));
        budget -= written;
        total += size;
    }
    std::vector<key_step> steps;
    try {
        steps = read_key_scripts(paths, limits);
    } catch (const key_script_error& e) {
        std::string what = e.what();
        bool named = false;
        for (const std::string& p : paths)
            named = named || what.compare(0, p.size() + 1, p + ":") == 0;
        if (!named)
            finding("an error that names no script: " + what);
        return;
    }
    if (total > limits.total)
        finding("scripts of " + std::to_string(total) + " bytes together were read");
    // The scripts read together are the scripts parsed one by one.
    static std::string text;
    std::vector<key_step> one_by_one;
    for (std::size_t i = 0; i < scripts.size(); ++i) {
        scripts[i].make(text);
        for (const key_step& s : parse_key_script(text, paths[i], limits))
            one_by_one.push_back(s);
    }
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
    read_files(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
