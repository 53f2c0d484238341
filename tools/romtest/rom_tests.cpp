// The console ROM in a real GBA emulator, compared with the host build of
// the same game: start-up, walking into the next room, every room's draw,
// the hardware it leaves alone, and a long run of random keys.
#include "host_reference.h"
#include "rom_programs.h"
#include "run_tool.h"
#include "screen.h"
#include "test_pictures.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>

namespace {

using namespace console_layout;

// The first differing pixel of two screens, as text, or "" when equal.
std::string first_difference(const screen_pixels_t& console, const screen_pixels_t& host)
{
    int differing = 0, first = -1;
    for (int i = 0; i < screen_pixels; ++i)
        if (console[i] != host[i] && differing++ == 0)
            first = i;
    if (!differing)
        return "";
    char text[160];
    std::snprintf(text, sizeof text, "%d pixels differ; first at (%d, %d): console 0x%04x, host 0x%04x", differing,
                  first % screen_width, first / screen_width, console[first], host[first]);
    return text;
}

// Everything a run must leave true: no store outside the program's own
// places, and the display control register written exactly once, 0x0403.
void expect_well_behaved(const gba_session& gba)
{
    EXPECT_EQ(gba.stray_store_count(), 0u);
    for (const stray_store& s : gba.stray_stores())
        ADD_FAILURE() << std::hex << "store of " << std::dec << s.bytes << std::hex << " bytes at 0x" << s.address
                      << " by the instruction at 0x" << s.pc;
    EXPECT_EQ(gba.dispcnt_writes(), std::vector<uint16_t>{0x0403});
}

TEST(Console, OpeningScreenEqualsTheHostAndIsDisplayed)
{
    game_rom rom;
    rom.open();
    rom.gba.run_frames(10);   // room 5's entity is inert: the screen stays put

    game_state host{};
    host_start_and_open(host);
    EXPECT_EQ(rom.field(room), 5u);
    EXPECT_EQ(rom.field16(elf_pos), 26530u);
    EXPECT_EQ(rom.field(elf_direction), (uint32_t)dir_south);
    screen_pixels_t console = rom.gba.framebuffer();
    EXPECT_EQ(first_difference(console, host_screen()), "");

    // The display shows that page: mode 3 with background 2 is on.
    std::vector<uint32_t> shown = rom.gba.displayed_frame();
    int wrong = 0;
    for (int i = 0; i < screen_pixels; ++i) {
        uint32_t c = console[i], px = shown[i];
        uint32_t rgb5 = (px & 0xff) >> 3 | ((px >> 8 & 0xff) >> 3) << 5 | ((px >> 16 & 0xff) >> 3) << 10;
        wrong += rgb5 != (c & 0x7fff);
    }
    EXPECT_EQ(wrong, 0) << "pixels the display shows differently from the framebuffer";
    expect_well_behaved(rom.gba);
}

TEST(Console, HoldingRightWalksIntoRoom6LikeTheHost)
{
    game_rom rom;
    rom.open();
    uint32_t start_passes = rom.passes();
    rom.gba.set_keys(gba_key_right);
    bool entered = rom.gba.step_until([&] { return rom.field(room) != 5; }, 60ull * gba_cycles_per_frame);
    rom.gba.set_keys(0);
    ASSERT_TRUE(entered) << "still in room 5 after a minute of Right";
    ASSERT_TRUE(rom.finish_pass());   // the room loads; no key is held after this pass
    rom.gba.run_frames(2);
    ASSERT_EQ(rom.field(room), 6u);
    ASSERT_GT(rom.passes(), start_passes);
    // The hero's anchor: its base in room 6 plus its walk since.
    uint16_t console_base = rom.field16(elf_base);
    uint16_t console_anchor = (uint16_t)(console_base + rom.field16(elf_delta));

    game_state host{};
    host_start_and_open(host);
    auto anchor = [&] { return (uint16_t)(host.elf_base + host.elf_delta); };
    for (int i = 0; i < 100000 && host.room == 5; ++i)
        host_pass(host, (uint16_t)(0x03ff & ~key_right));
    ASSERT_EQ(host.room, 6);
    for (int i = 0; i < 240 && host.room == 6 && anchor() != console_anchor; ++i)
        host_pass(host, (uint16_t)(0x03ff & ~key_right));
    EXPECT_EQ(host.room, 6);
    EXPECT_EQ(host.elf_base, console_base);
    EXPECT_EQ(anchor(), console_anchor);
    EXPECT_EQ(first_difference(rom.gba.framebuffer(), host_screen()), "");
    expect_well_behaved(rom.gba);
}

TEST(Console, EveryRoomDrawEqualsTheHost)
{
    probe_rom probe;
    for (int r = 1; r <= 31; ++r) {
        ASSERT_TRUE(probe.finish(probe_draw_room, r)) << "room " << r << " was not drawn within 5 s";
        EXPECT_EQ(first_difference(probe.gba.framebuffer(), host_room_draw(r)), "") << "room " << r;
    }
    EXPECT_EQ(probe.gba.stray_store_count(), 0u);
}

// The blitter on pictures of every run length and alignment, in both modes,
// at anchors that cross each edge of the screen: each drawing lands over
// the previous ones, so the subtract mode also reads what the others wrote.
TEST(Console, BlitterDrawsLikeTheHost)
{
    probe_rom probe;
    const picture* host_pictures[] = {&test_pictures::block_picture, &test_pictures::lace_picture,
                                      &test_pictures::veil_picture};
    const char* names[] = {"block", "lace", "veil"};
    struct anchor_case {
        int x, y;
    };
    const anchor_case anchors[] = {
        {0, 0}, {61, 20}, {100, 71}, {230, 50}, {225, 3}, {140, -40}, {150, 205}, {10, 140}, {-7, 90}, {239, 159},
    };
    ASSERT_TRUE(probe.finish(probe_draw_room, 5));
    host_room_draw(5);
    for (int i = 0; i < 3; ++i) {
        for (const anchor_case& a : anchors) {
            int anchor = a.x + 240 * a.y;
            ASSERT_TRUE(probe.finish(probe_draw_picture, (int32_t)probe.test_picture(i), anchor));
            draw_picture(*host_pictures[i], anchor);
            EXPECT_EQ(first_difference(probe.gba.framebuffer(), host_screen()), "")
                << names[i] << " at (" << a.x << ", " << a.y << ")";
        }
    }
    EXPECT_EQ(probe.gba.stray_store_count(), 0u);
}

// Memory and registers the program must leave as they were at reset.
struct untouched_area {
    const char* name;
    uint32_t begin, end;
    bool io;   // compare the register values as written, not bus reads
};
constexpr untouched_area untouched[] = {
    {"video memory past the mode 3 page", gba_mode3_page_end, gba_vram + gba_vram_size, false},
    {"palette", gba_palette, gba_palette + gba_palette_size, false},
    {"object memory", gba_oam, gba_oam + gba_oam_size, false},
    {"sound registers", 0x04000060, 0x040000A8, true},
    {"DMA registers", 0x040000B0, 0x040000E0, true},
    {"timer registers", 0x04000100, 0x04000110, true},
    {"interrupt enable and flags", 0x04000200, 0x04000204, true},
    {"wait state control", 0x04000204, 0x04000206, true},
    {"interrupt master enable", 0x04000208, 0x0400020A, true},
};

std::vector<uint16_t> snapshot(const gba_session& gba, const untouched_area& a)
{
    std::vector<uint16_t> values;
    for (uint32_t address = a.begin; address < a.end; address += 2)
        values.push_back(a.io ? gba.io_register(address) : gba.read16(address));
    return values;
}

TEST(Console, LeavesEverythingButItsPageAndDisplayRegisterAlone)
{
    game_rom rom;
    std::vector<std::vector<uint16_t>> at_reset;
    for (const untouched_area& a : untouched)
        at_reset.push_back(snapshot(rom.gba, a));

    // Walks, sword strokes, talks and room changes.
    const std::pair<uint32_t, int> script[] = {
        {0, 120}, {gba_key_right, 40}, {gba_key_b, 30}, {0, 60}, {gba_key_a, 10},
        {gba_key_right, 300}, {gba_key_down, 40}, {gba_key_left, 200}, {gba_key_up, 60}, {gba_key_b, 10}, {0, 60},
    };
    for (auto [keys, frames] : script) {
        rom.gba.set_keys(keys);
        rom.gba.run_frames(frames);
    }
    for (std::size_t i = 0; i < std::size(untouched); ++i)
        EXPECT_EQ(snapshot(rom.gba, untouched[i]), at_reset[i]) << untouched[i].name << " changed";
    expect_well_behaved(rom.gba);
}

// Runs `frames` frames, checking after each that the program counter lies
// in the program's code (ROM, or the ARM code in IWRAM).
void run_checked(game_rom& rom, int frames, int& frame)
{
    const uint32_t rom_end = rom.gba.symbol("__rom_end"), iwram_end = rom.gba.symbol("__iwram_end");
    for (int i = 0; i < frames; ++i, ++frame) {
        rom.gba.run_frames(1);
        uint32_t pc = rom.gba.pc();
        bool in_rom = pc >= gba_rom && pc < rom_end, in_iwram = pc >= gba_iwram && pc < iwram_end;
        ASSERT_TRUE(in_rom || in_iwram) << std::hex << "program counter 0x" << pc << " at frame " << std::dec
                                        << frame;
    }
}

TEST(Console, LongRandomRunNeitherCrashesNorHangs)
{
    for (const char* hero : {"draw_elf_south", "draw_elf_east", "draw_elf_west", "draw_elf_north"})
        ASSERT_TRUE(picture_has_art(hero)) << hero << " has no art";
    game_rom rom;
    const uint32_t keys[] = {0, gba_key_right, gba_key_left, gba_key_up, gba_key_down, gba_key_right,
                             gba_key_left, gba_key_up, gba_key_down, gba_key_a, gba_key_b,
                             gba_key_right | gba_key_up, gba_key_left | gba_key_b};
    const uint32_t directions[] = {gba_key_right, gba_key_left, gba_key_up, gba_key_down};
    std::mt19937 random(20240601);
    const int minutes = 10, frames = minutes * 60 * 60;
    int frame = 0, probes = 0, moves = 0, unchanged = 0, rooms_seen = 0;
    auto hash = [](const screen_pixels_t& s) { return std::hash<std::string_view>{}({(const char*)s.data(), s.size() * 2}); };
    while (frame < frames) {
        // Ten seconds of random key segments, each second finishing passes.
        for (int second = 0; second < 10; ++second) {
            uint32_t passes_before = rom.passes();
            for (int w = 0; w < 60;) {
                int length = std::min(1 + (int)(random() % 30), 60 - w);
                rom.gba.set_keys(keys[random() % std::size(keys)]);
                run_checked(rom, length, frame);
                if (HasFatalFailure())
                    return;
                w += length;
            }
            ASSERT_GT(rom.passes(), passes_before) << "no pass finished in the second before frame " << frame;
            uint32_t r = rom.field(room);
            ASSERT_TRUE(r >= 1 && r <= 31) << "room " << r << " at frame " << frame;
        }
        // Then a probe: a direction key held until the hero moves, trying
        // each in turn; the screen must show the move.
        ++probes;
        rom.gba.set_keys(0);
        ASSERT_TRUE(rom.finish_pass());
        uint16_t anchor_before = rom.hero_anchor();
        uint32_t room_before = rom.field(room);
        std::size_t screen_before = hash(rom.gba.framebuffer());
        bool moved = false;
        for (uint32_t key : directions) {
            rom.gba.set_keys(key);
            for (int f = 0; f < 30 && !moved; ++f) {
                run_checked(rom, 1, frame);
                if (HasFatalFailure())
                    return;
                ASSERT_TRUE(rom.finish_pass());   // a refused move takes its step back within the pass
                moved = rom.hero_anchor() != anchor_before || rom.field(room) != room_before;
            }
            rom.gba.set_keys(0);
            if (moved)
                break;
        }
        ASSERT_TRUE(rom.finish_pass());
        if (!moved)
            continue;
        ++moves;
        rooms_seen += rom.field(room) != room_before;
        // The hero's picture stands wholly on the screen before and after.
        bool on_screen = anchor_before / screen_width <= 130 && rom.hero_anchor() / screen_width <= 130;
        if (on_screen && hash(rom.gba.framebuffer()) == screen_before)
            ADD_FAILURE() << "the hero moved from " << anchor_before << " to " << rom.hero_anchor() << " in room "
                          << rom.field(room) << " and the screen stayed the same (frame " << frame << ")", ++unchanged;
    }
    EXPECT_GE(moves * 2, probes) << "the hero moved in only " << moves << " of " << probes << " probes";
    std::printf("%d emulated seconds; the hero moved in %d of %d probes (%d into another room); stack down to "
                "0x%08x\n",
                frame / 60, moves, probes, rooms_seen, rom.gba.stack_low_water());
    expect_well_behaved(rom.gba);
}

TEST(Console, HeaderIsComplete)
{
    std::ifstream in(ELFSHORE_ROM, std::ios::binary);
    std::vector<uint8_t> rom{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_GE(rom.size(), 0xC0u);
    EXPECT_EQ(rom[3], 0xEA) << "offset 0 must hold an ARM branch";
    EXPECT_EQ(std::string(rom.begin() + 0xA0, rom.begin() + 0xB2), std::string("ELFSHORE\0\0\0\0ZELFES", 18));
    EXPECT_EQ(rom[0xB2], 0x96);
    for (int i : {0xB3, 0xB5, 0xB6, 0xB7, 0xB8, 0xB9, 0xBA, 0xBB})
        EXPECT_EQ(rom[i], 0) << "byte 0x" << std::hex << i;
    for (int i = 0x04; i < 0xA0; ++i)
        ASSERT_EQ(rom[i], 0) << "the logo area is left zeroed; byte 0x" << std::hex << i;
    unsigned sum = 0;
    for (int i = 0xA0; i <= 0xBD; ++i)
        sum += rom[i];
    EXPECT_EQ((sum + 0x19) & 0xff, 0u) << "complement byte 0xBD";
}

}

// The console benchmark's command line: --help and every wrong argument
// stop it before it measures, and what it prints must arrive, since
// make rom-bench keeps it in docs/.
TEST(RomBenchOptions, HelpAndWrongArgumentsStopBeforeMeasuring)
{
    const struct { const char* args; int status; const char* says; } cases[] = {
        {"--help", 0, "--commit"},
        {"--bogus", 2, "--bogus"},
        {"--commit", 2, "--commit"},
        {"--commit abc extra", 2, "extra"},
        {"--help > /dev/full", 1, "elfshore-rom-bench: cannot write standard output: "},
    };
    for (const auto& c : cases) {
        tool_run run = run_tool(std::string(ROM_BENCH_PATH) + " " + c.args);
        EXPECT_EQ(run.status, c.status) << c.args << ": " << run.err;
        EXPECT_NE((run.out + run.err).find(c.says), std::string::npos) << c.args << ": " << run.out << run.err;
        EXPECT_EQ(run.out.find("# Console speed"), std::string::npos) << c.args << ": the benchmark started";
    }
}
