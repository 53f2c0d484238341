// The cartridge header of a ROM image: its checks, the logo area and the
// complement byte.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace gbaheader {

enum : std::size_t {
    header_size = 0xC0,
    logo_offset = 0x04,
    logo_size = 156,
    fixed_offset = 0xB2,        // always 0x96
    complement_offset = 0xBD,   // over bytes 0xA0..0xBC
};

struct header_error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// -(sum of bytes 0xA0..0xBC) - 0x19, low 8 bits.
uint8_t complement(const std::vector<uint8_t>& rom);

/// Checks what the tool cannot repair (size, the ARM branch at offset 0,
/// the fixed byte), optionally copies `logo` (exactly logo_size bytes) into
/// the logo area, and stores the complement. Throws header_error.
void complete(std::vector<uint8_t>& rom, const std::vector<uint8_t>* logo);

}
