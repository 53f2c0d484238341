// One ROM running headless in the mGBA emulator (Debian's libmgba): load,
// keys, frames, the bus, the CPU's program counter and cycle count, and a
// watch on every store the CPU makes.
//
// The watch lets the tests prove that the program writes nothing but the
// mode 3 page of video memory, its own RAM (data, bss, the system stack)
// and the display control register: each store outside those places is
// kept as a stray_store.
#pragma once

#include "elf_symbols.h"

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

struct mCore;

struct emulator_error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// Keys as the emulator takes them: a 1 bit is a held key.
enum : uint32_t {
    gba_key_a = 1u << 0,
    gba_key_b = 1u << 1,
    gba_key_right = 1u << 4,
    gba_key_left = 1u << 5,
    gba_key_up = 1u << 6,
    gba_key_down = 1u << 7,
};

/// Console memory map.
enum : uint32_t {
    gba_ewram = 0x02000000,
    gba_iwram = 0x03000000,
    gba_io = 0x04000000,
    gba_palette = 0x05000000,
    gba_palette_size = 0x400,
    gba_vram = 0x06000000,
    gba_vram_size = 0x18000,
    gba_mode3_page_end = 0x06012C00,   // 240 * 160 halfwords
    gba_oam = 0x07000000,
    gba_oam_size = 0x400,
    gba_rom = 0x08000000,
    gba_dispcnt = 0x04000000,
    gba_cycles_per_frame = 280896,
};

struct stray_store {
    uint32_t address;
    uint32_t bytes;      // 1, 2, 4, or 4 * registers of a store-multiple
    uint32_t pc;
};

struct address_range {
    uint32_t begin, end;   // [begin, end)
    bool holds(uint32_t a, uint32_t n) const { return a >= begin && a + n <= end && a + n >= a; }
};

class gba_session {
public:
    /// Loads `rom` with idle-loop detection off and resets the console;
    /// `elf` is the same program's ELF file, for its symbols and the RAM
    /// it owns. Throws emulator_error or elf_error.
    gba_session(const std::string& rom, const std::string& elf);
    ~gba_session();
    gba_session(const gba_session&) = delete;
    gba_session& operator=(const gba_session&) = delete;

    void set_keys(uint32_t held);
    void run_frames(int n);
    /// Runs single instructions until `done` is true or `limit` cycles have
    /// passed; returns whether `done` became true.
    template <class Done> bool step_until(Done done, uint64_t limit);

    uint16_t read16(uint32_t address) const;
    uint32_t read32(uint32_t address) const;
    void write32(uint32_t address, uint32_t value);
    /// An I/O register as last written (or as reset left it), read from the
    /// emulator's register file rather than through the bus, which answers
    /// reads of write-only registers with whatever the bus last carried.
    uint16_t io_register(uint32_t address) const;

    /// The 38,400 pixels of the mode 3 page, read through the bus.
    std::vector<uint16_t> framebuffer() const;
    /// The last frame the display produced, 0x00BBGGRR per pixel.
    std::vector<uint32_t> displayed_frame() const;

    uint32_t pc() const;             // the next instruction to execute
    uint64_t cycles() const;         // since reset
    uint32_t frames() const;
    uint32_t symbol(const std::string& name) const { return symbols_.at(name); }
    const elf_symbols& symbols() const { return symbols_; }

    /// Stores outside the program's own places, in order (the first 64).
    const std::vector<stray_store>& stray_stores() const { return stray_; }
    uint64_t stray_store_count() const { return stray_count_; }
    /// Values written to the display control register, in order.
    const std::vector<uint16_t>& dispcnt_writes() const { return dispcnt_writes_; }
    /// The lowest address the program stored to on its system stack.
    uint32_t stack_low_water() const { return stack_low_; }

    // Called by the store watch.
    void note_store(uint32_t address, uint32_t bytes, uint32_t value);

private:
    void start(const std::string& rom);
    void close();
    void step();
    uint32_t executing_pc() const;

    mCore* core_ = nullptr;
    elf_symbols symbols_;
    std::vector<uint32_t> video_;
    std::vector<address_range> owned_;   // where the program may store
    address_range stack_{};
    uint32_t stack_low_ = 0;
    std::vector<stray_store> stray_;
    uint64_t stray_count_ = 0;
    std::vector<uint16_t> dispcnt_writes_;
};

template <class Done> bool gba_session::step_until(Done done, uint64_t limit)
{
    uint64_t start = cycles();
    while (!done()) {
        if (cycles() - start > limit)
            return false;
        step();
    }
    return true;
}
