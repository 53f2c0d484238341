// The header tool's input: a ROM image and a logo. The input's first byte
// L says where they part: 0, no logo and the rest is the image; otherwise
// the next L - 1 bytes (or as many as there are) are the logo, the rest
// the image. complete() must refuse exactly what the tool refuses (an
// image shorter than the header, no ARM branch at 0, the fixed byte not
// 0x96, a logo of other than 156 bytes) and leave a refused image as it
// was; a completed image differs only in the logo area and the
// complement byte, and its header sums as the console checks it.
#include "header.h"
#include "finding.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

[[noreturn]] void finding(const std::string& what)
{
    ::finding("fuzz_rom_header", what);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace gbaheader;
    if (size == 0)
        return 0;
    bool with_logo = data[0] != 0;
    std::size_t logo_length = with_logo ? std::min<std::size_t>(data[0] - 1u, size - 1) : 0;
    std::vector<uint8_t> logo(data + 1, data + 1 + logo_length), rom(data + 1 + logo_length, data + size);
    const std::vector<uint8_t> before = rom;

    bool refusable = rom.size() < header_size || rom[3] != 0xEA || rom[fixed_offset] != 0x96 ||
                     (with_logo && logo.size() != logo_size);
    try {
        complete(rom, with_logo ? &logo : nullptr);
    } catch (const header_error& e) {
        if (!refusable)
            finding(std::string("a good image refused: ") + e.what());
        if (rom != before)
            finding("a refused image was changed");
        return 0;
    }
    if (refusable)
        finding("a bad image completed");
    if (rom.size() != before.size())
        finding("the image changed its size");
    for (std::size_t i = 0; i < rom.size(); ++i) {
        bool in_logo = i >= logo_offset && i < logo_offset + logo_size;
        uint8_t want = i == complement_offset ? rom[i] : with_logo && in_logo ? logo[i - logo_offset] : before[i];
        if (rom[i] != want)
            finding("byte " + std::to_string(i) + " of the image is not what it should be");
    }
    unsigned sum = 0x19;
    for (std::size_t i = 0xA0; i <= complement_offset; ++i)
        sum += rom[i];
    if ((sum & 0xff) != 0 || complement(rom) != rom[complement_offset])
        finding("the complement byte does not complete the header's sum");
    return 0;
}
