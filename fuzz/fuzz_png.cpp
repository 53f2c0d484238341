// The PNG reader: the input is a PNG file, read as it is and, when its
// chunks' CRCs do not match them, once more with the CRCs made right (a
// mutated chunk would otherwise rarely get past its CRC). What read_png
// accepts is then read as a picture asset of its size would be
// (load_pixels): opaque and subtract, with an anchor, and as the source
// of every copy op.
#include "assets.h"
#include "finding.h"
#include "png_io.h"
#include "scratch_file.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <zlib.h>

namespace {

[[noreturn]] void finding(const std::string& what)
{
    ::finding("fuzz_png", what);
}

// Reads the picture as an asset; on success its pixels must be the PNG's.
void load_as_asset(const picture_entry& e, const rgba_image& img)
{
    picture_pixels px;
    try {
        px = load_pixels(e);
    } catch (const asset_error&) {
        return;
    }
    if (px.value.size() != (std::size_t)(px.max_x - px.min_x + 1) * (px.max_y - px.min_y + 1))
        finding(e.name + ": the pixels do not fill the frame");
    if (!e.derived.from.empty())
        return;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const uint8_t* p = img.at(x, y);
            int want = p[3] == 0 ? -1 : rgb_to_bgr555(p[0], p[1], p[2]);
            if (px.at(x - e.anchor_x, y) != want)
                finding(e.name + ": pixel " + std::to_string(x) + "," + std::to_string(y) + " differs from the PNG");
        }
}

// The input with the CRC of every whole chunk after the signature made
// right.
std::string with_right_crcs(const uint8_t* data, size_t size)
{
    std::string bytes(reinterpret_cast<const char*>(data), size);
    for (size_t pos = 8; pos + 12 <= size;) {
        size_t length = (size_t)data[pos] << 24 | data[pos + 1] << 16 | data[pos + 2] << 8 | data[pos + 3];
        if (length > size - pos - 12)
            break;
        uLong crc = crc32(0, data + pos + 4, (uInt)(length + 4));
        for (int i = 0; i < 4; ++i)
            bytes[pos + 8 + length + i] = (char)(crc >> (24 - 8 * i));
        pos += 12 + length;
    }
    return bytes;
}

void read_as_png(const std::string& bytes)
{
    static const std::string path = scratch::folder() + "/in.png";
    scratch::write(path, bytes);
    rgba_image img;
    try {
        img = read_png(path);
    } catch (const std::runtime_error& e) {
        if (std::string(e.what()).rfind(path + ":", 0) != 0)
            finding(std::string("an error that names no file: ") + e.what());
        return;
    }
    if (img.width < 1 || img.height < 1 || img.width > 4096 || img.height > 4096 ||
        img.pixels.size() != (std::size_t)img.width * img.height * 4)
        finding("an image of " + std::to_string(img.width) + " x " + std::to_string(img.height) + " with " +
                std::to_string(img.pixels.size()) + " bytes");
    if (img.width > 241 || img.height > 160)
        return;

    picture_entry e;
    e.family = "fam";
    e.name = "draw_in";
    e.png_path = path;
    e.manifest_path = "manifest.json";
    e.width = img.width;
    e.height = img.height;
    if (img.width <= 240) {
        load_as_asset(e, img);
        e.subtract = true;
        load_as_asset(e, img);
        e.subtract = false;
    }
    if (img.width >= 2) {
        e.width = img.width - 1;
        e.anchor_x = 1;
        load_as_asset(e, img);
    }
    if (img.width > 240)
        return;
    // Copies of it: the copy's frame is the source's, turned where the op turns.
    e.width = img.width;
    e.anchor_x = 0;
    for (const char* op : {"same", "mirror", "turn_cw", "turn_ccw", "turn_180", "mirror_antidiagonal", "shift"}) {
        picture_entry copy = e;
        copy.name = "draw_copy";
        copy.derived.from = e.name;
        copy.derived.op = op;
        copy.derived.width = img.width;
        copy.derived.height = img.height;
        bool turn = copy.derived.op.rfind("turn_c", 0) == 0 || copy.derived.op == "mirror_antidiagonal";
        copy.width = turn ? img.height : img.width;
        copy.height = turn ? img.width : img.height;
        if (copy.width > 240 || copy.height > 160)
            continue;
        copy.derived.by_x = 1;
        copy.derived.by_y = -1;
        load_as_asset(copy, img);
    }
    return;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string bytes(reinterpret_cast<const char*>(data), size), fixed = with_right_crcs(data, size);
    read_as_png(bytes);
    if (fixed != bytes)
        read_as_png(fixed);
    return 0;
}
