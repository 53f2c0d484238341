// PNG reading through libpng's low-level reader, writing through its
// simplified API.
#include "png_io.h"
#include "file_read.h"
#include "file_replace.h"

#include <cstdio>
#include <cstring>
#include <png.h>
#include <stdexcept>

namespace {

// libpng's low-level reader, which applies no transformation unless asked:
// the simplified API would convert 16-bit samples and gamma-tagged files
// to other values. Only plain data lives in the functions that call
// setjmp, so that a longjmp out of libpng skips no destructor.
struct png_reader {
    const std::string* bytes = nullptr;   // the whole file
    size_t at = 0;                        // how far libpng has read it
    png_structp png = nullptr;
    png_infop info = nullptr;
    char message[200] = "";
    char warning[200] = "";

    ~png_reader()
    {
        if (png)
            png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    }
};

void read_bytes(png_structp png, png_bytep out, size_t length)
{
    auto* r = static_cast<png_reader*>(png_get_io_ptr(png));
    if (length > r->bytes->size() - r->at)
        png_error(png, "the file ends before its IEND chunk");
    std::memcpy(out, r->bytes->data() + r->at, length);
    r->at += length;
}

void on_error(png_structp png, png_const_charp message)
{
    auto* r = static_cast<png_reader*>(png_get_error_ptr(png));
    std::snprintf(r->message, sizeof r->message, "%s", message);
    png_longjmp(png, 1);
}

// libpng says only "Invalid IHDR data" of a bad header, having warned of
// what is wrong with it first: the first warning is kept to say so.
void on_warning(png_structp png, png_const_charp message)
{
    auto* r = static_cast<png_reader*>(png_get_error_ptr(png));
    if (!r->warning[0])
        std::snprintf(r->warning, sizeof r->warning, "%s", message);
}

// The largest picture any tool reads (screens, contact sheets).
constexpr png_uint_32 largest_side = 4096;

// What lets a PNG be read at all, whatever it is read for (docs/assets.md,
// "The PNG"): every chunk's CRC right, an ancillary one's too; what libpng
// would only warn of (image data left over once every row is read, a
// broken tRNS) refused; nothing after IEND. A chunk may be as long as the
// file holds, and one that claims more is a file that ends too soon: by
// default libpng refuses any chunk over 8,000,000 bytes, though here an
// ancillary chunk is passed over unread (read_header) and no memory of its
// size is ever taken. (0 is libpng's "no limit".)
void hold_to_the_form(png_structp png)
{
    png_set_crc_action(png, PNG_CRC_ERROR_QUIT, PNG_CRC_ERROR_QUIT);
    png_set_benign_errors(png, 0);
    png_set_chunk_malloc_max(png, 0);
}

// How the rows come out of libpng: RGBA at the file's depth (8 or 16), or
// a palette's indices, one byte each.
struct row_layout {
    png_uint_32 width = 0, height = 0;
    int depth = 8;
    bool indexed = false;

    size_t row_bytes() const { return (size_t)width * (indexed ? 1 : 4 * (depth / 8)); }
};

// Reads the header and sets up the rows' layout. No side may pass
// largest_side; `check` (which may throw) sees the size before anything of
// that size is allocated.
bool read_header(png_reader& r, const png_size_check& check, row_layout& rows)
{
    if (setjmp(png_jmpbuf(r.png)))
        return false;
    hold_to_the_form(r.png);
    png_set_user_limits(r.png, largest_side, largest_side);
    // Of the chunks beside the image only tRNS (and PLTE) change what is
    // read here; every other one is passed over, its CRC checked and
    // nothing else: no text or profile is decompressed, and no memory is
    // taken for what a chunk claims to hold (libpng would take an eXIf
    // chunk's, up to 2 GiB, before finding that the file does not hold it).
    png_set_keep_unknown_chunks(r.png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_set_read_fn(r.png, &r, read_bytes);
    png_read_info(r.png, r.info);
    if (check)
        check((int)png_get_image_width(r.png, r.info), (int)png_get_image_height(r.png, r.info));
    int colour = png_get_color_type(r.png, r.info);
    int depth = png_get_bit_depth(r.png, r.info);
    rows.indexed = colour == PNG_COLOR_TYPE_PALETTE;
    if (rows.indexed) {
        // The indices are looked up here (indexed_pixels), not by libpng,
        // which reads an index past the palette as black.
        png_set_packing(r.png);
        png_set_check_for_invalid_index(r.png, 0);
        depth = 8;
    } else {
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
    }
    png_set_interlace_handling(r.png);
    png_read_update_info(r.png, r.info);
    rows.width = png_get_image_width(r.png, r.info);
    rows.height = png_get_image_height(r.png, r.info);
    rows.depth = depth;
    if (png_get_rowbytes(r.png, r.info) != rows.row_bytes())
        png_error(r.png, "unexpected row layout");
    return true;
}

// The rows, and then every chunk up to IEND, read as the ones before the
// image are: an unknown critical chunk, a chunk out of place, a bad CRC or
// a file that ends before IEND is refused wherever it comes. (Without the
// info struct libpng would pass over every chunk after the image data
// unread.) IEND ends the file: a byte after it is refused, as what a cut
// or a second file glued on would leave.
bool read_rows(png_reader& r, png_bytep* rows)
{
    if (setjmp(png_jmpbuf(r.png)))
        return false;
    png_read_image(r.png, rows);
    png_read_end(r.png, r.info);
    if (r.at != r.bytes->size())
        png_error(r.png, "the file goes on after its IEND chunk");
    return true;
}

// A palette's indices as RGBA, through its PLTE and tRNS (an index past
// the tRNS entries is opaque); an index past the palette is an error.
std::vector<uint8_t> indexed_pixels(png_reader& r, const std::vector<uint8_t>& indices, const std::string& path,
                                    int width)
{
    png_colorp palette = nullptr;
    int colours = 0;
    png_get_PLTE(r.png, r.info, &palette, &colours);
    png_bytep alpha = nullptr;
    int alphas = 0;
    if (png_get_valid(r.png, r.info, PNG_INFO_tRNS))
        png_get_tRNS(r.png, r.info, &alpha, &alphas, nullptr);
    std::vector<uint8_t> pixels(indices.size() * 4);
    for (size_t i = 0; i < indices.size(); ++i) {
        int k = indices[i];
        if (k >= colours)
            throw std::runtime_error(path + ":" + std::to_string(i % width) + "," + std::to_string(i / width) +
                                     ": palette index " + std::to_string(k) + " is past the palette's " +
                                     std::to_string(colours) + " colours");
        pixels[4 * i] = palette[k].red;
        pixels[4 * i + 1] = palette[k].green;
        pixels[4 * i + 2] = palette[k].blue;
        pixels[4 * i + 3] = k < alphas ? alpha[k] : 255;
    }
    return pixels;
}

} // namespace

rgba_image read_png(const std::string& path, const png_size_check& check)
{
    auto fail = [&](const std::string& what, const std::string& why) {
        throw std::runtime_error(path + ": " + what + ": " + why);
    };
    // Only a regular file is read, opened without waiting, so that a pipe
    // with no writer cannot hold the reader.
    std::string bytes;
    try {
        bytes = read_bounded(path, largest_png_file, true);
    } catch (const file_read_error& e) {
        fail("cannot read PNG", e.why);
    }
    if (bytes.size() > largest_png_file)
        fail("cannot read PNG", "it holds more than the " + std::to_string(largest_png_file) + " bytes a PNG may");
    // libpng passes over an ancillary chunk before IHDR; the header comes
    // first. (A file too short to tell, or with no PNG signature, is left
    // to libpng to refuse.)
    const auto* start = reinterpret_cast<const unsigned char*>(bytes.data());
    if (bytes.size() >= 16 && png_sig_cmp(start, 0, 8) == 0 && std::memcmp(start + 12, "IHDR", 4) != 0)
        fail("cannot read PNG", "its first chunk is not IHDR");
    png_reader r;
    r.bytes = &bytes;
    // libpng says only "Invalid IHDR data" of a bad header, having warned
    // of what is wrong with it: say what.
    auto reason = [&]() {
        std::string why = r.message;
        if (why == "Invalid IHDR data" && r.warning[0])
            why = std::string("invalid IHDR: ") + r.warning;
        return why;
    };
    r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &r, on_error, on_warning);
    if (r.png)
        r.info = png_create_info_struct(r.png);
    if (!r.png || !r.info)
        fail("cannot read PNG", "out of memory");
    row_layout layout;
    if (!read_header(r, check, layout))
        fail("cannot read PNG", reason());
    const size_t row_bytes = layout.row_bytes();
    std::vector<uint8_t> raw(row_bytes * layout.height);
    std::vector<png_bytep> rows(layout.height);
    for (png_uint_32 y = 0; y < layout.height; ++y)
        rows[y] = raw.data() + y * row_bytes;
    if (!read_rows(r, rows.data()))
        fail("cannot decode PNG", reason());

    rgba_image image;
    image.width = (int)layout.width;
    image.height = (int)layout.height;
    if (layout.indexed) {
        image.pixels = indexed_pixels(r, raw, path, image.width);
        return image;
    }
    if (layout.depth == 8) {
        image.pixels = std::move(raw);
        return image;
    }
    image.pixels.resize((size_t)image.width * image.height * 4);
    for (size_t i = 0; i < image.pixels.size(); ++i) {
        unsigned v = (unsigned)raw[2 * i] << 8 | raw[2 * i + 1];   // stored big-endian
        if (v % 257 != 0) {
            size_t pixel = i / 4;
            char sample[8];
            std::snprintf(sample, sizeof sample, "0x%04x", v);
            throw std::runtime_error(path + ":" + std::to_string(pixel % image.width) + "," +
                                     std::to_string(pixel / image.width) + ": 16-bit sample " + sample + " of " +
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
