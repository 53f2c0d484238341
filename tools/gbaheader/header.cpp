// Completing a cartridge header: checks, logo area and complement byte.
#include "header.h"

#include <algorithm>

namespace gbaheader {

// The sum runs over bytes 0xA0..0xBC through at(), and unsigned wraparound keeps only the low 8
// bits. For a blank header with just 0x96 at 0xB2: 0 - 0x96 - 0x19 is -0xAF, whose low byte is
// 0x51.
uint8_t complement(const std::vector<uint8_t>& rom)
{
    unsigned sum = 0;
    for (std::size_t i = 0xA0; i <= 0xBC; ++i)
        sum += rom.at(i);
    return (uint8_t)(0u - sum - 0x19u);
}

void complete(std::vector<uint8_t>& rom, const std::vector<uint8_t>* logo)
{
    // Every check comes before any write, so a throw leaves rom unchanged. The size check comes
    // first so that rom[3] and rom[0xB2] index inside the vector.
    if (rom.size() < header_size)
        throw header_error("image of " + std::to_string(rom.size()) + " bytes is shorter than the " +
                           std::to_string(header_size) + "-byte header");
    if (rom[3] != 0xEA)
        throw header_error("offset 0 holds no ARM branch (byte 3 is not 0xEA)");
    if (rom[fixed_offset] != 0x96)
        throw header_error("byte 0xB2 must be 0x96");
    if (logo) {
        if (logo->size() != logo_size)
            throw header_error("logo of " + std::to_string(logo->size()) + " bytes; it must be exactly " +
                               std::to_string(logo_size));
        std::copy(logo->begin(), logo->end(), rom.begin() + logo_offset);
    }
    // The logo area ends at 0x04 + 156 = 0xA0, outside the summed bytes, so a logo never changes
    // the complement.
    rom[complement_offset] = complement(rom);
}

}
