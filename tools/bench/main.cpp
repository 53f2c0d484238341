// elfshore-bench: how fast the host runs the game, and how much drawing a
// pass does. Prints figures; asserts nothing.
//
// For rooms 5, 12 and 31: passes per second with no key held; moving
// passes per second, the hero walking left and right (20 passes each way);
// and a moving pass's pixel work alone as a baseline: every row fill and
// run copy of the first pass of a walk that landed on the screen, recorded
// once and replayed as plain fills and memcpy, with none of the game's own
// work (one pass, so the recording stays in the cache as the game's tables
// do). The machine
// may be busy, so each moving figure is the median of several runs of at
// least a second, game and baseline taking turns, and the ratio of the two
// (the median of each turn's ratio) is the figure to compare across runs.
//
// Then the key-script reader: its time for a script of 16 MiB (blank
// lines, comment lines, real steps) next to the time it takes only to
// split the same bytes into lines, the least any reader of lines does, and
// next to its own time for an eighth of the script; the median ratios over
// several turns are the figures to compare (a reader whose time grows with
// its input takes about 8x for 8 times the text).
#include "command_line.h"
#include "game_state.h"
#include "key_script.h"
#include "output_check.h"
#include "screen.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

using bench_clock = std::chrono::steady_clock;

constexpr int walk_cycle = 40;   // 20 passes left, then 20 right
constexpr int turns = 5;
constexpr double turn_seconds = 1.0;

double seconds_since(bench_clock::time_point t0)
{
    return std::chrono::duration<double>(bench_clock::now() - t0).count();
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

// Runs `passes` passes, walking when `walk` is set; returns passes per second.
double run(game_state& g, long passes, bool walk)
{
    auto t0 = bench_clock::now();
    for (long i = 0; i < passes; ++i) {
        host.keyinput = !walk ? 0x03ff : (i / 20) % 2 == 0 ? (uint16_t)(0x03ff & ~key_left) : (uint16_t)(0x03ff & ~key_right);
        game_pass(&g);
    }
    return passes / seconds_since(t0);
}

// Whole walking cycles for at least turn_seconds; passes per second.
double moving_turn(game_state& g)
{
    long passes = 0;
    auto t0 = bench_clock::now();
    double t;
    do {
        run(g, walk_cycle, true);
        passes += walk_cycle;
    } while ((t = seconds_since(t0)) < turn_seconds);
    return passes / t;
}

// The pixel work of the passes recorded, fills and copies apart so the
// replay has no branch between them.
struct fill_op {
    unsigned offset, n;
    uint16_t colour;
};
struct copy_op {
    unsigned offset, n;
    const uint16_t* src;
};
std::vector<fill_op> recorded_fills;
std::vector<copy_op> recorded_copies;

void record(unsigned offset, unsigned n, const uint16_t* src, uint16_t colour)
{
    if (src) {
        recorded_copies.push_back({offset, n, src});
        return;
    }
    // A fill that carries on the one before it (pixel by pixel writes of a
    // row) joins it: the baseline fills whole rows.
    if (!recorded_fills.empty()) {
        fill_op& last = recorded_fills.back();
        if (last.colour == colour && last.offset + last.n == offset) {
            last.n += n;
            return;
        }
    }
    recorded_fills.push_back({offset, n, colour});
}

// Replays the recorded pass for at least turn_seconds; passes per second.
double baseline_turn()
{
    long passes = 0;
    auto t0 = bench_clock::now();
    double t;
    do {
        for (int i = 0; i < walk_cycle; ++i) {
            for (const fill_op& w : recorded_fills)
                std::fill(host.framebuffer + w.offset, host.framebuffer + w.offset + w.n, w.colour);
            for (const copy_op& w : recorded_copies)
                std::memcpy(host.framebuffer + w.offset, w.src, w.n * sizeof(uint16_t));
        }
        passes += walk_cycle;
    } while ((t = seconds_since(t0)) < turn_seconds);
    return passes / t;
}

// A script of whole lines, `line` after `line` (taking turns when there
// are several), as long as fits in `size` bytes.
std::string script_of(const std::vector<std::string>& lines, size_t size)
{
    std::string text;
    text.reserve(size);
    for (size_t i = 0;; i = (i + 1) % lines.size()) {
        if (text.size() + lines[i].size() > size)
            return text;
        text += lines[i];
    }
}

// The lines of `text` found and measured, as a reader of lines must at
// least do: the number of lines plus their bytes, so that nothing of it can
// be left out.
size_t split_lines(std::string_view text)
{
    size_t lines = 0, bytes = 0;
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end) {
        const char* eol = static_cast<const char*>(std::memchr(p, '\n', (size_t)(end - p)));
        if (!eol)
            eol = end;
        bytes += (size_t)(eol - p);
        ++lines;
        p = eol == end ? end : eol + 1;
    }
    return lines + bytes;
}

void key_script_section()
{
    const struct {
        const char* name;
        std::vector<std::string> lines;
    } scripts[] = {
        {"blank lines", {"\n"}},
        {"comment lines", {"# along the shore, then up the cliff path\n"}},
        {"real steps", {"-   52  # the opening hold\n", "R 20\n", "U 7\n", "RB 3\n", "\n", "DA 140\n", "L 1\n"}},
    };
    std::printf("\n%-14s %10s %10s %10s %8s %12s %8s   (key scripts of %zu MiB and an eighth of it, read in "
                "memory)\n", "script", "lines", "split ms", "read ms", "ratio", "1/8 read ms", "8x text", key_script_limit >> 20);
    volatile size_t sink = 0;
    for (const auto& s : scripts) {
        std::string text = script_of(s.lines, key_script_limit), eighth = script_of(s.lines, key_script_limit / 8);
        size_t lines = (size_t)std::count(text.begin(), text.end(), '\n');
        std::vector<double> split, read, read_eighth, ratio, growth;
        for (int t = 0; t < turns; ++t) {
            auto t0 = bench_clock::now();
            sink = sink + split_lines(text);
            split.push_back(seconds_since(t0));
            t0 = bench_clock::now();
            sink = sink + parse_key_script(text, "bench.keys").size();
            read.push_back(seconds_since(t0));
            t0 = bench_clock::now();
            sink = sink + parse_key_script(eighth, "bench.keys").size();
            read_eighth.push_back(seconds_since(t0));
            ratio.push_back(read.back() / split.back());
            growth.push_back(read.back() / read_eighth.back());
        }
        std::printf("%-14s %10zu %10.1f %10.1f %7.2fx %12.1f %7.2fx\n", s.name, lines, median(split) * 1e3,
                    median(read) * 1e3, median(ratio), median(read_eighth) * 1e3, median(growth));
    }
}

int run_bench(int argc, char** argv)
{
    if (parse_outcome parsed = parse_bench_options(argc, argv); !parsed.run)
        return parsed.status;
    const long idle_passes = 2000000;
    std::printf("%-6s %16s %16s %18s %8s %14s\n", "room", "idle passes/s", "moving passes/s",
                "baseline passes/s", "ratio", "writes/moving");
    for (int room : {5, 12, 31}) {
        static game_state g;
        game_start(&g, room);
        host.keyinput = 0x03ff;
        for (int i = 0; i < 52; ++i)   // the opening sword hold
            game_pass(&g);
        double idle = run(g, idle_passes, false);

        recorded_fills.clear();
        recorded_copies.clear();
        uint64_t writes0 = host.pixel_writes;
        for (int i = 0; i < walk_cycle; ++i) {   // one walking cycle, its first pass recorded
            host.trace = i == 0 ? record : nullptr;
            host.keyinput = (uint16_t)(0x03ff & ~(i < walk_cycle / 2 ? key_left : key_right));
            game_pass(&g);
        }
        host.trace = nullptr;
        double writes = (double)(host.pixel_writes - writes0) / walk_cycle;

        std::vector<double> moving, baseline, ratio;
        for (int t = 0; t < turns; ++t) {
            moving.push_back(moving_turn(g));
            baseline.push_back(baseline_turn());
            ratio.push_back(baseline.back() / moving.back());
        }
        if (g.room != room)
            std::printf("(left room %d for %d while walking)\n", room, g.room);
        std::printf("%-6d %16.0f %16.0f %18.0f %7.2fx %14.1f\n", room, idle, median(moving), median(baseline),
                    median(ratio), writes);
    }
    key_script_section();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    return tool_main("elfshore-bench", run_bench, argc, argv);
}
