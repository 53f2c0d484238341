// elfshore-rom-bench: how fast the game runs on the console, measured in
// the mGBA emulator (idle-loop detection off, so every cycle is counted)
// and printed as Markdown. Prints figures only; it judges nothing.
//
//   * per room the hero can reach from room 5: walking speed in pixels per
//     emulated second and console cycles per moving pass (the probe ROM
//     starts the game in the room at the anchor where the hero first
//     enters it and holds the key of the longest straight walk there);
//   * idle passes per second in room 2, where creatures act, and how far
//     its creature moves per second;
//   * the blitter's cycles per stored pixel on large pictures;
//   * the ROM's size.
#include "command_line.h"
#include "elf_symbols.h"
#include "file_read.h"
#include "host_reference.h"
#include "output_check.h"
#include "picture_index.h"
#include "rom_programs.h"
#include "screen.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <new>
#include <stdexcept>
#include <string>

namespace {

constexpr double clock_hz = 16777216.0;   // 2^24 cycles per second

using namespace console_layout;

const char* key_name(uint16_t key)
{
    switch (key) {
    case key_right: return "Right";
    case key_left: return "Left";
    case key_up: return "Up";
    case key_down: return "Down";
    default: return "-";
    }
}

uint32_t emulator_key(uint16_t key)
{
    switch (key) {
    case key_right: return gba_key_right;
    case key_left: return gba_key_left;
    case key_up: return gba_key_up;
    default: return gba_key_down;
    }
}

// Steps walked since `delta0`, from the hero's displacement.
int steps_since(const game_program& p, uint16_t delta0, uint16_t key)
{
    int d = (int16_t)(uint16_t)(p.field16(elf_delta) - delta0);
    return key == key_up || key == key_down ? std::abs(d) / 240 : std::abs(d);
}

void walking_speeds()
{
    std::printf("## Walking speed per room\n\n"
                "| room | key | pixels walked | pixels per second | cycles per moving pass |\n"
                "|---:|---|---:|---:|---:|\n");
    for (const room_entry& e : rooms_reachable_from(start_room, start_elf_base)) {
        int target = std::min(e.walk_steps - 1, 120);
        if (target < 10) {
            std::printf("| %d | - | no straight walk of 10 pixels from its entry | | |\n", e.room);
            continue;
        }
        probe_rom probe;
        probe.command(probe_play, e.room, e.base);
        probe.open();
        probe.gba.set_keys(emulator_key(e.walk_key));
        probe.finish_pass();
        uint16_t delta0 = probe.field16(elf_delta);
        uint64_t t0 = probe.gba.cycles();
        uint32_t p0 = probe.passes();
        bool walked = probe.gba.step_until([&] { return steps_since(probe, delta0, e.walk_key) >= target; },
                                           600ull * gba_cycles_per_frame) &&
                      probe.finish_pass();
        probe.gba.set_keys(0);
        uint64_t t1 = probe.gba.cycles();
        uint32_t p1 = probe.passes();
        int steps = steps_since(probe, delta0, e.walk_key);
        if (!walked || probe.field(room) != (uint32_t)e.room) {
            std::printf("| %d | %s | the walk did not go as the host foresaw | | |\n", e.room, key_name(e.walk_key));
            continue;
        }
        double seconds = (double)(t1 - t0) / clock_hz;
        std::printf("| %d | %s | %d | %.1f | %.0f |\n", e.room, key_name(e.walk_key), steps, steps / seconds,
                    (double)(t1 - t0) / (p1 - p0));
    }
    std::printf("\n");
}

void idle_room(int room_number)
{
    probe_rom probe;
    probe.command(probe_play, room_number);
    probe.open();
    probe.finish_pass();
    uint64_t t0 = probe.gba.cycles();
    uint32_t p0 = probe.passes();
    int32_t x = (int32_t)probe.field(entity_x), y = (int32_t)probe.field(entity_y);
    long moved = 0;
    const int seconds = 20;
    for (int f = 0; f < seconds * 60; ++f) {
        probe.gba.run_frames(1);
        int32_t nx = (int32_t)probe.field(entity_x), ny = (int32_t)probe.field(entity_y);
        moved += std::abs(nx - x) + std::abs(ny - y);
        x = nx, y = ny;
    }
    probe.finish_pass();
    double elapsed = (double)(probe.gba.cycles() - t0) / clock_hz;
    uint32_t passes = probe.passes() - p0;
    std::printf("## Idle passes in room %d\n\n"
                "No key held, its creature (kind %d) taking its turn every 400 passes:\n\n"
                "- %.0f passes per second (%.0f cycles per pass)\n"
                "- the creature moves %.2f pixels per second\n\n",
                room_number, (int)probe.field(entity_kind), passes / elapsed, (double)(probe.gba.cycles() - t0) / passes,
                moved / elapsed);
}

struct blit_case {
    std::string name;
    uint32_t address;
    int stored;
    int anchor;
};

void blitter()
{
    std::vector<blit_case> cases;
    {
        probe_rom probe;
        uint32_t block = probe.test_picture(0);
        cases.push_back({"120 x 120 block, every pixel stored, even anchor", block, 120 * 120, 60 + 240 * 20});
        cases.push_back({"120 x 120 block, every pixel stored, odd anchor", block, 120 * 120, 61 + 240 * 20});
        const picture_info* largest = nullptr;
        for (int i = 0; i < picture_index_count; ++i) {
            const picture_info& p = picture_index[i];
            std::string symbol = std::string("pic_") + (p.name + 5);
            if (p.present && probe.gba.symbols().has(symbol) && (!largest || p.stored > largest->stored))
                largest = &p;
        }
        if (largest)
            cases.push_back({std::string(largest->name) + " (the largest picture with art), anchor (0, 0)",
                             probe.gba.symbol(std::string("pic_") + (largest->name + 5)), largest->stored, 0});
    }
    std::printf("## Blitter\n\n| picture | stored pixels | cycles per drawing | cycles per stored pixel |\n"
                "|---|---:|---:|---:|\n");
    for (const blit_case& c : cases) {
        probe_rom probe;
        probe.command(probe_blit, (int32_t)c.address, c.anchor);
        auto next_drawing = [&] {
            uint32_t d = probe.done();
            probe.gba.step_until([&] { return probe.done() != d; }, 600ull * gba_cycles_per_frame);
        };
        probe.gba.run_frames(2);
        next_drawing();
        uint64_t t0 = probe.gba.cycles();
        uint32_t d0 = probe.done();
        probe.gba.run_frames(120);
        next_drawing();
        double per_drawing = (double)(probe.gba.cycles() - t0) / (probe.done() - d0);
        std::printf("| %s | %d | %.0f | %.2f |\n", c.name.c_str(), c.stored, per_drawing, per_drawing / c.stored);
    }
    std::printf("\n");
}

// The most a cartridge address space holds.
constexpr std::size_t largest_rom = 32u << 20;

// The files the bench runs are inputs like any other: each is checked to
// be a regular file that can be read, within its bound, before anything
// is printed, so that no fault in them is found half-way through the
// report (nor waited on: a named pipe is refused, never opened to wait).
// Returns the game ROM's size. Throws std::runtime_error naming the file.
std::size_t check_rom_files()
{
    const struct {
        const char* path;
        std::size_t bound;
        const char* what;
    } files[] = {
        {ELFSHORE_ROM, largest_rom, "more than a cartridge holds"},
        {ELFSHORE_ELF, elf_file_limit, "more than the ROM's program file is read to"},
        {PROBE_ROM, largest_rom, "more than a cartridge holds"},
        {PROBE_ELF, elf_file_limit, "more than the ROM's program file is read to"},
    };
    std::size_t rom_size = 0;
    for (const auto& f : files) {
        std::size_t size = read_bounded(f.path, f.bound, true).size();
        if (size > f.bound)
            throw std::runtime_error(std::string(f.path) + ": more than " + std::to_string(f.bound) + " bytes, " +
                                     f.what);
        if (f.path == std::string(ELFSHORE_ROM))
            rom_size = size;
    }
    return rom_size;
}

int run_bench(int argc, char** argv)
{
    std::string commit;
    if (parse_outcome parsed = parse_rom_bench_options(argc, argv, commit); !parsed.run)
        return parsed.status;
    try {
        std::size_t rom_size = check_rom_files();
        int with_art = 0;
        for (int i = 0; i < picture_index_count; ++i)
            with_art += picture_index[i].present;
        std::time_t now = std::time(nullptr);
        char date[16];
        std::strftime(date, sizeof date, "%Y-%m-%d", std::gmtime(&now));
        std::printf("# Console speed\n\n"
                    "Measured by `make rom-bench` (build/elfshore-rom-bench, which also rewrites this file) "
                    "on %s%s%s in mGBA with idle-loop detection off; cycles are console cycles at 2^24 per "
                    "second, wait states at their power-on value. %d of the %d pictures had art: each picture "
                    "a room draws adds to every moving pass, so the figures fall as art lands.\n\n",
                    date, commit.empty() ? "" : " at commit ", commit.c_str(), with_art, picture_index_count);
        std::printf("ROM size: %zu bytes (elfshore.gba)\n\n", rom_size);
        walking_speeds();
        idle_room(2);
        blitter();
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "elfshore-rom-bench: %s\n", e.what());
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // make rom-bench keeps what this prints in docs/: a lost write fails.
    return tool_main("elfshore-rom-bench", run_bench, argc, argv);
}
