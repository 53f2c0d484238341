// PNG reading through libpng's low-level reader, writing through its
// simplified API.
#include "png_io.h"
#include "file_replace.h"

#include <cerrno>
#include <fcntl.h>
#include <cstdio>
#include <cstring>
#include <memory>
#include <png.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// libpng's low-level reader, which applies no transformation unless asked:
// the simplified API would convert 16-bit samples and gamma-tagged files
// to other values. Only plain data lives in the functions that call
// setjmp, so that a longjmp out of libpng skips no destructor.
struct png_reader {
    FILE* file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    char message[200] = "";

    ~png_reader()
    {
        if (png)
            png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        if (file)
            std::fclose(file);
    }
};

void on_error(png_structp png, png_const_charp message)
{
    auto* r = static_cast<png_reader*>(png_get_error_ptr(png));
    std::snprintf(r->message, sizeof r->message, "%s", message);
    png_longjmp(png, 1);
}

void on_warning(png_structp, png_const_charp) {}

// The largest picture any tool reads (screens, contact sheets).
constexpr png_uint_32 largest_side = 4096;

// Reads the header and sets up RGBA at the file's bit depth (8 or 16).
// `check` (which may throw) sees the size before anything of that size is
// allocated; without it, no side may pass largest_side.
bool read_header(png_reader& r, const png_size_check& check, png_uint_32& width, png_uint_32& height, int& depth)
{
    if (setjmp(png_jmpbuf(r.png)))
        return false;
    if (!check)
        png_set_user_limits(r.png, largest_side, largest_side);
    // Of the chunks beside the image only tRNS (and PLTE) change what is
    // read here; every other one is skipped unread. libpng would take the
    // memory an eXIf chunk claims, up to 2 GiB, before finding that a file
    // of a few bytes does not hold it.
    png_set_keep_unknown_chunks(r.png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_init_io(r.png, r.file);
    png_read_info(r.png, r.info);
    if (check)
        check((int)png_get_image_width(r.png, r.info), (int)png_get_image_height(r.png, r.info));
    int colour = png_get_color_type(r.png, r.info);
    depth = png_get_bit_depth(r.png, r.info);
    if (colour == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(r.png);
    if (colour == PNG_COLOR_TYPE_GRAY && depth < 8)
        png_set_expand_gray_1_2_4_to_8(r.png);
    bool alpha = colour & PNG_COLOR_MASK_ALPHA;
    if (png_get_valid(r.png, r.info, PNG_INFO_tRNS)) {
        png_set_tRNS_to_alpha(r.png);
        alpha = true;
    }
    if (!(colour & PNG_COLOR_MASK_COLOR))
        png_set_gray_to_rgb(r.png);
    if (depth < 8)
        depth = 8;
    if (!alpha)
        png_set_add_alpha(r.png, depth == 16 ? 0xffff : 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling(r.png);
    png_read_update_info(r.png, r.info);
    width = png_get_image_width(r.png, r.info);
    height = png_get_image_height(r.png, r.info);
    if (png_get_rowbytes(r.png, r.info) != (size_t)width * 4 * (depth / 8))
        png_error(r.png, "unexpected row layout");
    return true;
}

// The rows, and then every chunk up to IEND, read as the ones before the
// image are: an unknown critical chunk, a critical chunk out of place, a
// bad CRC on a critical chunk or a file that ends before IEND is refused
// wherever it comes. (Without the info struct libpng would pass over every
// chunk after the image data unread.) What follows IEND is no part of the
// PNG and is not read.
bool read_rows(png_reader& r, png_bytep* rows)
{
    if (setjmp(png_jmpbuf(r.png)))
        return false;
    png_read_image(r.png, rows);
    png_read_end(r.png, r.info);
    return true;
}

} // namespace

rgba_image read_png(const std::string& path, const png_size_check& check)
{
    auto fail = [&](const std::string& what, const std::string& why) {
        throw std::runtime_error(path + ": " + what + ": " + why);
    };
    // Opened without waiting, so that a pipe with no writer cannot hold
    // the reader; only a regular file is read.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        fail("cannot read PNG", std::strerror(errno));
    png_reader r;
    r.file = ::fdopen(fd, "rb");
    if (!r.file) {
        ::close(fd);
        fail("cannot read PNG", std::strerror(errno));
    }
    struct stat st;
    if (::fstat(fd, &st) != 0)
        fail("cannot read PNG", std::strerror(errno));
    if (S_ISDIR(st.st_mode))
        fail("cannot read PNG", "it is a directory");
    if (!S_ISREG(st.st_mode))
        fail("cannot read PNG", "it is not a regular file");
    // libpng says only "Read Error" when the file itself fails: add why.
    auto reason = [&]() {
        std::string why = r.message;
        if (std::ferror(r.file))
            why += std::string(" (") + std::strerror(errno) + ")";
        return why;
    };
    r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &r, on_error, on_warning);
    if (r.png)
        r.info = png_create_info_struct(r.png);
    if (!r.png || !r.info)
        fail("cannot read PNG", "out of memory");
    png_uint_32 width = 0, height = 0;
    int depth = 8;
    if (!read_header(r, check, width, height, depth))
        fail("cannot read PNG", reason());
    size_t sample_bytes = depth / 8, row_bytes = (size_t)width * 4 * sample_bytes;
    std::vector<uint8_t> raw(row_bytes * height);
    std::vector<png_bytep> rows(height);
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = raw.data() + y * row_bytes;
    if (!read_rows(r, rows.data()))
        fail("cannot decode PNG", reason());

    rgba_image image;
    image.width = (int)width;
    image.height = (int)height;
    if (depth == 8) {
        image.pixels = std::move(raw);
        return image;
    }
    image.pixels.resize((size_t)width * height * 4);
    for (size_t i = 0; i < image.pixels.size(); ++i) {
        unsigned v = (unsigned)raw[2 * i] << 8 | raw[2 * i + 1];   // stored big-endian
        if (v % 257 != 0) {
            size_t pixel = i / 4;
            char sample[8];
            std::snprintf(sample, sizeof sample, "0x%04x", v);
            throw std::runtime_error(path + ":" + std::to_string(pixel % width) + "," +
                                     std::to_string(pixel / width) + ": 16-bit sample " + sample + " of " +
                                     "RGBA"[i % 4] + " is no 8-bit value widened, so it maps onto no 5-bit channel");
        }
        image.pixels[i] = (uint8_t)(v / 257);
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
