// The mGBA session: loading, running, the bus and the store watch.
//
// Debian's libmgba headers do not include their build flags themselves, and
// without them struct mCore has another layout than the library's: flags.h
// comes first.
#include <mgba/flags.h>

#include <mgba/core/config.h>
#include <mgba/core/core.h>
#include <mgba/core/log.h>
#include <mgba/core/timing.h>
#include <mgba/internal/arm/arm.h>
#include <mgba/internal/gba/gba.h>

#include "gba_session.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <iterator>

namespace {

// mGBA's messages: errors, and the game errors it sees in the program
// (bad memory accesses and the like), go to stderr; the rest is dropped.
void log_message(mLogger*, int category, mLogLevel level, const char* format, va_list args)
{
    // level is a bit mask; only fatal, error and game-error messages pass.
    if (!(level & (mLOG_FATAL | mLOG_ERROR | mLOG_GAME_ERROR)))
        return;
    std::fprintf(stderr, "mGBA %s: ", mLogCategoryName(category));
    std::vfprintf(stderr, format, args);
    std::fputc('\n', stderr);
}
// start installs it as mGBA's default logger.
mLogger quiet_logger = {log_message, nullptr};

// The store watch: each CPU's original store operations and its session.
struct watch {
    ARMCore* cpu;
    gba_session* session;
    // The CPU's memory table before the hooks replaced it; every hook forwards to it, so the store
    // still happens.
    ARMMemory original;
};
// Four slots shared by all sessions: start takes a free one, close frees it, and a fifth live
// session is refused.
watch watches[4];

// The hooks are put only on CPUs that hold a slot, so a store from any other CPU aborts.
watch& watch_of(ARMCore* cpu)
{
    for (watch& w : watches)
        if (w.cpu == cpu)
            return w;
    std::fprintf(stderr, "store watch: unknown CPU\n");
    std::abort();
}

void watched_store32(ARMCore* cpu, uint32_t address, int32_t value, int* cycles)
{
    watch& w = watch_of(cpu);
    // The address is aligned down, as the bus treats it, and the store is noted before it is made.
    w.session->note_store(address & ~3u, 4, (uint32_t)value);
    w.original.store32(cpu, address, value, cycles);
}

void watched_store16(ARMCore* cpu, uint32_t address, int16_t value, int* cycles)
{
    watch& w = watch_of(cpu);
    w.session->note_store(address & ~1u, 2, (uint16_t)value);
    w.original.store16(cpu, address, value, cycles);
}

void watched_store8(ARMCore* cpu, uint32_t address, int8_t value, int* cycles)
{
    watch& w = watch_of(cpu);
    w.session->note_store(address, 1, (uint8_t)value);
    w.original.store8(cpu, address, value, cycles);
}

uint32_t watched_store_multiple(ARMCore* cpu, uint32_t base, int mask, LSMDirection direction, int* cycles)
{
    watch& w = watch_of(cpu);
    uint32_t count = (uint32_t)__builtin_popcount((unsigned)mask & 0xffff);
    uint32_t bytes = 4 * count, first = base & ~3u;
    switch (direction) {
    case LSM_IA: break;
    case LSM_IB: first += 4; break;
    case LSM_DA: first = first - bytes + 4; break;
    case LSM_DB: first -= bytes; break;
    }
    // An empty mask notes nothing.
    if (count)
        w.session->note_store(first, bytes, 0);
    return w.original.storeMultiple(cpu, base, mask, direction, cycles);
}

}

// Symbols are read before start, which needs them. If start throws, the destructor never runs, so
// close frees the core and the slot here.
gba_session::gba_session(const std::string& rom, const std::string& elf) : symbols_(read_elf_symbols(elf))
{
    try {
        start(rom);
    } catch (...) {
        close();
        throw;
    }
}

void gba_session::start(const std::string& rom)
{
    mLogSetDefaultLogger(&quiet_logger);
    core_ = mCoreFind(rom.c_str());
    if (!core_)
        throw emulator_error(rom + ": not a ROM image the emulator knows (missing or unreadable?)");
    if (!core_->init(core_)) {
        std::free(core_);   // what a failed init leaves to its caller
        core_ = nullptr;
        throw emulator_error(rom + ": the emulator core does not start");
    }
    mCoreInitConfig(core_, nullptr);
    // Idle loops are run in full, not skipped; 891 sets the same on the board.
    mCoreConfigSetValue(&core_->config, "idleOptimization", "ignore");
    mCoreLoadForeignConfig(core_, &core_->config);

    unsigned width = 0, height = 0;
    core_->desiredVideoDimensions(core_, &width, &height);
    // video_ is sized and handed over as 240 x 160, so any other size is refused.
    if (width != 240 || height != 160)
        throw emulator_error(rom + ": the emulator's screen is not 240 x 160");
    video_.assign((std::size_t)width * height, 0);
    core_->setVideoBuffer(core_, video_.data(), width);

    if (!mCoreLoadFile(core_, rom.c_str()))
        throw emulator_error(rom + ": the emulator cannot load it");
    core_->reset(core_);

    GBA* gba = static_cast<GBA*>(core_->board);
    gba->idleOptimization = IDLE_LOOP_IGNORE;   // measure the program, not a shortcut

    // stack_low_ starts at the top and falls with each lower stack store: the lowest stack address
    // written so far.
    uint32_t top = symbols_.at("__sys_stack_top");
    stack_ = {symbols_.at("__sys_stack_limit"), top};
    stack_low_ = top;
    // Stores to mode-3 VRAM, to IWRAM up to __iwram_end and to EWRAM .bss are expected and not
    // counted.
    owned_ = {
        {gba_vram, gba_mode3_page_end},
        {gba_iwram, symbols_.at("__iwram_end")},
        {symbols_.at("__ewram_bss_start"), symbols_.at("__ewram_bss_end")},
    };

    ARMCore* cpu = static_cast<ARMCore*>(core_->cpu);
    watch* slot = nullptr;
    // Takes a free slot, saving the CPU's table before replacing its four store hooks.
    for (watch& w : watches)
        if (!w.cpu)
            slot = &w;
    if (!slot)
        throw emulator_error("too many emulator sessions at once");
    *slot = {cpu, this, cpu->memory};
    cpu->memory.store32 = watched_store32;
    cpu->memory.store16 = watched_store16;
    cpu->memory.store8 = watched_store8;
    cpu->memory.storeMultiple = watched_store_multiple;
}

gba_session::~gba_session() { close(); }

void gba_session::close()
{
    if (!core_)
        return;
    // Freeing the slot lets another session use it.
    for (watch& w : watches)
        if (w.session == this)
            w = {};
    mCoreConfigDeinit(&core_->config);
    core_->deinit(core_);
    core_ = nullptr;
}

void gba_session::note_store(uint32_t address, uint32_t bytes, uint32_t value)
{
    // Checked in order: stack (only lowering stack_low_), owned ranges, 16-bit DISPCNT writes
    // (value kept); anything else is counted, and the first 64 are kept with their instruction's
    // address.
    if (stack_.holds(address, bytes)) {
        if (address < stack_low_)
            stack_low_ = address;
        return;
    }
    for (const address_range& r : owned_)
        if (r.holds(address, bytes))
            return;
    if (address == gba_dispcnt && bytes == 2) {
        dispcnt_writes_.push_back((uint16_t)value);
        return;
    }
    ++stray_count_;
    if (stray_.size() < 64)
        stray_.push_back({address, bytes, executing_pc()});
}

void gba_session::set_keys(uint32_t held) { core_->setKeys(core_, held); }

void gba_session::run_frames(int n)
{
    for (int i = 0; i < n; ++i)
        core_->runFrame(core_);
}

void gba_session::step() { core_->step(core_); }

uint16_t gba_session::read16(uint32_t address) const { return (uint16_t)core_->busRead16(core_, address); }
uint32_t gba_session::read32(uint32_t address) const { return core_->busRead32(core_, address); }
void gba_session::write32(uint32_t address, uint32_t value) { core_->busWrite32(core_, address, value); }

uint16_t gba_session::io_register(uint32_t address) const
{
    // I/O registers are 16-bit: gba_io + 8 is index 4. Unsigned, so an address below gba_io wraps;
    // the first test catches it.
    uint32_t index = (address - gba_io) >> 1;
    if (address < gba_io || index >= std::size(static_cast<const GBA*>(core_->board)->memory.io))
        throw emulator_error("not an I/O register address");
    return static_cast<const GBA*>(core_->board)->memory.io[index];
}

std::vector<uint16_t> gba_session::framebuffer() const
{
    // Mode 3 layout: pixel i is the 16-bit value at gba_vram + 2i, read over the bus.
    std::vector<uint16_t> pixels(240 * 160);
    for (uint32_t i = 0; i < pixels.size(); ++i)
        pixels[i] = read16(gba_vram + 2 * i);
    return pixels;
}

std::vector<uint32_t> gba_session::displayed_frame() const
{
    std::vector<uint32_t> pixels(video_.size());
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = video_[i] & 0x00ffffffu;   // the top byte is not colour
    return pixels;
}

// Meant for use between instructions, after step or run_frames; inside a store hook executing_pc
// gives the right address.
uint32_t gba_session::pc() const
{
    const ARMCore* cpu = static_cast<const ARMCore*>(core_->cpu);
    // Between instructions the emulator's PC register is one instruction
    // ahead of the next one to execute (which it has already fetched).
    return (uint32_t)cpu->gprs[ARM_PC] - (cpu->executionMode == MODE_THUMB ? 2 : 4);
}

// note_store calls it during the storing instruction: in ARM state a PC register of 0x08000210
// gives 0x08000208.
uint32_t gba_session::executing_pc() const
{
    const ARMCore* cpu = static_cast<const ARMCore*>(core_->cpu);
    // While an instruction runs, the PC register reads two instructions on.
    return (uint32_t)cpu->gprs[ARM_PC] - (cpu->executionMode == MODE_THUMB ? 4 : 8);
}

// mGBA's global timing count for this core.
uint64_t gba_session::cycles() const { return mTimingGlobalTime(core_->timing); }

// The core's own frame counter.
uint32_t gba_session::frames() const { return core_->frameCounter(core_); }
