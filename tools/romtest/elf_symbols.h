// The symbol table of a 32-bit little-endian ELF file: how the emulator
// tests find the game's records and the linker's marks in a ROM by name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>

struct elf_error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct elf_symbols {
    std::map<std::string, uint32_t> address;   // name -> value

    /// The value of `name`; throws elf_error naming the file when absent.
    uint32_t at(const std::string& name) const;
    bool has(const std::string& name) const { return address.count(name) != 0; }
    std::string file;
};

/// The most an ELF file of the game is read to: its symbols, sections and
/// debug data, far beyond what the linker writes for a 32 MiB cartridge.
constexpr std::size_t elf_file_limit = 64u << 20;

/// Reads every named symbol of the ELF file; throws elf_error with the
/// file name and the reason when the file is not a 32-bit little-endian ELF.
elf_symbols read_elf_symbols(const std::string& path);
