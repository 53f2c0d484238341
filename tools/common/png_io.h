// Reading and writing PNG files (libpng), and the BGR555 colour expansion
// the picture assets and screenshots share.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct rgba_image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;   // RGBA, row-major

    const uint8_t* at(int x, int y) const { return &pixels[4 * (y * width + x)]; }
    uint8_t* at(int x, int y) { return &pixels[4 * (y * width + x)]; }
};

/// The largest PNG file any tool reads, in bytes.
constexpr long long largest_png_file = 64ll << 20;

/// Called with a PNG's size before its pixels are read; throws to refuse it.
using png_size_check = std::function<void(int width, int height)>;

/// Reads any PNG of the form docs/assets.md states ("The PNG") as 8-bit
/// RGBA: the stored samples as they are, with no gamma or colour-space
/// conversion. A 16-bit sample must be an 8-bit one
/// widened (a multiple of 257). `check`, when given, sees the size before
/// any pixel memory is taken. Throws std::runtime_error naming the file.
rgba_image read_png(const std::string& path, const png_size_check& check = nullptr);

/// Writes an 8-bit RGBA PNG. Throws std::runtime_error naming the file.
void write_png(const std::string& path, const rgba_image& image);

/// 5-bit channel to 8 bits: (c << 3) | (c >> 2).
inline uint8_t expand5(unsigned c5) { return (uint8_t)((c5 << 3) | (c5 >> 2)); }

/// The RGB of a BGR555 colour (bit 15 ignored), as the screen shows it.
inline void bgr555_to_rgb(uint16_t c, uint8_t* rgb)
{
    rgb[0] = expand5(c & 31);
    rgb[1] = expand5((c >> 5) & 31);
    rgb[2] = expand5((c >> 10) & 31);
}

/// The BGR555 colour whose expansion is exactly (r, g, b), or -1 if none.
int rgb_to_bgr555(uint8_t r, uint8_t g, uint8_t b);

/// A 240 x 160 screen of BGR555 pixels as an opaque RGBA image.
rgba_image screen_image(const uint16_t* framebuffer);
