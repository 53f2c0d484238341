// Reading the symbol tables of a 32-bit little-endian ELF file.
#include "elf_symbols.h"
#include "file_read.h"

#include <cstring>
#include <vector>

namespace {

// Bounds-checked little-endian reads over the whole file; a read past the end throws elf_error
// with the path and offset.
struct reader {
    const std::vector<uint8_t>& bytes;
    const std::string& path;

    uint32_t u32(std::size_t at) const
    {
        need(at, 4);
        // The top byte is cast before << 24 so the shift is unsigned: bytes 78 56 34 12 give
        // 0x12345678.
        return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | (uint32_t)bytes[at + 3] << 24;
    }
    uint16_t u16(std::size_t at) const
    {
        need(at, 2);
        return (uint16_t)(bytes[at] | bytes[at + 1] << 8);
    }
    void need(std::size_t at, std::size_t n) const
    {
        // Tested as two comparisons so that at + n cannot overflow size_t.
        if (at > bytes.size() || n > bytes.size() - at)
            throw elf_error(path + ": truncated ELF file (offset " + std::to_string(at) + ")");
    }
};

}

uint32_t elf_symbols::at(const std::string& name) const
{
    auto it = address.find(name);
    if (it == address.end())
        throw elf_error(file + ": no symbol " + name);
    return it->second;
}

elf_symbols read_elf_symbols(const std::string& path)
{
    // Read as any input is: a regular file only (a named pipe is refused,
    // not waited on), and within a bound.
    std::string text;
    try {
        text = read_bounded(path, elf_file_limit, true);
    } catch (const file_read_error& e) {
        throw elf_error(e.what());
    }
    // A file longer than the bound is refused, not read in part.
    if (text.size() > elf_file_limit)
        throw elf_error(path + ": more than " + std::to_string(elf_file_limit) +
                        " bytes, more than an ELF file is read to");
    std::vector<uint8_t> bytes(text.begin(), text.end());
    reader r{bytes, path};
    // 52 bytes is the 32-bit ELF header; byte 4 = 1 means 32-bit and byte 5 = 1 means
    // little-endian.
    r.need(0, 52);
    if (std::memcmp(bytes.data(), "\x7f" "ELF", 4) != 0 || bytes[4] != 1 || bytes[5] != 1)
        throw elf_error(path + ": not a 32-bit little-endian ELF file");

    // e_shoff, e_shentsize and e_shnum of the ELF32 header.
    uint32_t shoff = r.u32(32);
    uint16_t shentsize = r.u16(46), shnum = r.u16(48);
    // 40 bytes is an ELF32 section header; a smaller stride would make the field reads below
    // overlap the next entry.
    if (shentsize < 40)
        throw elf_error(path + ": bad section header size");
    elf_symbols out;
    out.file = path;
    for (unsigned i = 0; i < shnum; ++i) {
        std::size_t sh = shoff + (std::size_t)i * shentsize;
        // Section header fields: sh_type at +4, then sh_offset +16, sh_size +20, sh_link +24,
        // sh_entsize +36.
        if (r.u32(sh + 4) != 2)   // SHT_SYMTAB
            continue;
        uint32_t offset = r.u32(sh + 16), size = r.u32(sh + 20), link = r.u32(sh + 24), entsize = r.u32(sh + 36);
        if (entsize < 16 || link >= shnum)
            throw elf_error(path + ": bad symbol table");
        // sh_link names the symbol table's string table, whose header is read the same way.
        std::size_t strtab = shoff + (std::size_t)link * shentsize;
        uint32_t str_off = r.u32(strtab + 16), str_size = r.u32(strtab + 20);
        // The whole string table must be in the file, so the names below are read without further
        // checks.
        r.need(str_off, str_size);
        // Each Elf32_Sym has st_name at +0 and st_value at +4; u32 throws if an entry lies past
        // the file.
        for (uint32_t s = 0; s + entsize <= size; s += entsize) {
            uint32_t name = r.u32(offset + s), value = r.u32(offset + s + 4);
            // Name 0 is the empty name; an offset past the table is skipped.
            if (name == 0 || name >= str_size)
                continue;
            const char* begin = reinterpret_cast<const char*>(&bytes[str_off + name]);
            // Bounded by the table's end, so a name without a terminator stops there.
            std::size_t len = strnlen(begin, str_size - name);
            // emplace keeps the first value seen for a name, across all symbol tables too.
            out.address.emplace(std::string(begin, len), value);
        }
    }
    if (out.address.empty())
        throw elf_error(path + ": no symbol table");
    return out;
}
