// PNG reading and writing through libpng's simplified API.
#include "png_io.h"
#include "file_replace.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <png.h>
#include <stdexcept>

rgba_image read_png(const std::string& path)
{
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec))
        throw std::runtime_error(path + ": cannot read PNG: it is a directory");
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file)
        throw std::runtime_error(path + ": cannot read PNG: " + std::strerror(errno));
    // libpng says only "Read Error" when the file itself fails: add why.
    auto reason = [&](const char* message) {
        std::string why = message;
        if (std::ferror(file.get()))
            why += std::string(" (") + std::strerror(errno) + ")";
        return why;
    };
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_stdio(&png, file.get()))
        throw std::runtime_error(path + ": cannot read PNG: " + reason(png.message));
    png.format = PNG_FORMAT_RGBA;
    rgba_image image;
    image.width = (int)png.width;
    image.height = (int)png.height;
    image.pixels.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr)) {
        std::string message = reason(png.message);
        png_image_free(&png);
        throw std::runtime_error(path + ": cannot decode PNG: " + message);
    }
    return image;
}

void write_png(const std::string& path, const rgba_image& image)
{
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = (png_uint_32)image.width;
    png.height = (png_uint_32)image.height;
    png.format = PNG_FORMAT_RGBA;
    // Encoded in memory first, so that only a whole PNG reaches the file.
    png_alloc_size_t size = 0;
    std::string bytes;
    if (png_image_write_to_memory(&png, nullptr, &size, 0, image.pixels.data(), 0, nullptr)) {
        bytes.resize(size);
        if (!png_image_write_to_memory(&png, bytes.data(), &size, 0, image.pixels.data(), 0, nullptr))
            size = 0;
    }
    if (size == 0)
        throw std::runtime_error(path + ": cannot encode PNG: " + png.message);
    bytes.resize(size);
    replace_files({{path, bytes}});
}

int rgb_to_bgr555(uint8_t r, uint8_t g, uint8_t b)
{
    unsigned r5 = r >> 3, g5 = g >> 3, b5 = b >> 3;
    if (expand5(r5) != r || expand5(g5) != g || expand5(b5) != b)
        return -1;
    return (int)(r5 | (g5 << 5) | (b5 << 10));
}

rgba_image screen_image(const uint16_t* framebuffer)
{
    rgba_image image;
    image.width = 240;
    image.height = 160;
    image.pixels.resize(240 * 160 * 4);
    for (int i = 0; i < 240 * 160; ++i) {
        bgr555_to_rgb(framebuffer[i], &image.pixels[4 * i]);
        image.pixels[4 * i + 3] = 255;
    }
    return image;
}
