// The manifest reader: the input is the manifest.json of the one family
// "fam" in a scratch assets folder, which also holds two small pictures
// the manifest may name (a.png, 3 x 2, colours and greys; b.png, 4 x 3,
// greys only). Every picture the reader accepts that has art is then
// read as the tools read it.
#include "assets.h"
#include "finding.h"
#include "scratch_file.h"

#include <cstdio>
#include <cstdlib>
#include <png.h>
#include <string>
#include <vector>

namespace {

[[noreturn]] void finding(const std::string& what)
{
    ::finding("fuzz_manifest", what);
}

// An RGBA PNG of `width` x `height` from its pixels, as 0xRRGGBBAA.
void write_picture(const std::string& path, int width, int height, const std::vector<uint32_t>& rgba)
{
    std::vector<uint8_t> bytes;
    for (uint32_t p : rgba)
        for (int shift : {24, 16, 8, 0})
            bytes.push_back((uint8_t)(p >> shift));
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = (png_uint_32)width;
    image.height = (png_uint_32)height;
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> out(4096);
    png_alloc_size_t size = out.size();
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, bytes.data(), 0, nullptr))
        scratch::harness_failure("cannot encode " + path);
    scratch::write(path, out.data(), size);
}

// The assets folder, made once.
const std::string& assets()
{
    static std::string dir;
    if (dir.empty()) {
        scratch::subfolder("assets");
        std::string fam = scratch::subfolder("assets/fam");
        const uint32_t red = 0xff0000ff, grey = 0x848484ff, light = 0xc6c6c6ff, none = 0;
        write_picture(fam + "/a.png", 3, 2, {red, none, grey, grey, light, none});
        write_picture(fam + "/b.png", 4, 3, {none, grey, grey, none, grey, light, light, grey, none, grey, none, none});
        dir = scratch::folder() + "/assets";
    }
    return dir;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& dir = assets();
    scratch::write(dir + "/fam/manifest.json", data, size);
    std::vector<picture_entry> entries;
    try {
        entries = load_manifests(dir);
    } catch (const asset_error& e) {
        // a refusal is one line, whatever the manifest's values hold
        for (char c : std::string(e.what()))
            if ((unsigned char)c < 0x20 || c == 0x7f)
                finding("a refusal holding the control character " + std::to_string((unsigned char)c) + ": " +
                        e.what());
        return 0;
    }
    for (const picture_entry& e : entries) {
        if (e.family != "fam" || e.name.rfind("draw_", 0) != 0)
            finding("a picture \"" + e.name + "\" of family \"" + e.family + "\"");
        if (e.width < 1 || e.width > 240 || e.height < 1 || e.height > 160)
            finding(e.name + ": a frame of " + std::to_string(e.width) + " x " + std::to_string(e.height));
        if (!png_present(e))
            continue;
        try {
            picture_pixels px = load_pixels(e);
            std::size_t cells = (std::size_t)(px.max_x - px.min_x + 1) * (px.max_y - px.min_y + 1);
            if (px.value.size() != cells)
                finding(e.name + ": " + std::to_string(px.value.size()) + " pixels for " + std::to_string(cells) +
                        " places");
        } catch (const asset_error&) {
        }
    }
    return 0;
}
