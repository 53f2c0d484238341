/*
 * Reads a picture asset's PNG through read_png and turns it into one value per pixel: -1 where
 * alpha is 0, otherwise the BGR555 colour whose expansion is exactly the pixel's RGB. An opaque
 * pixel is refused if its alpha is partial, if its RGB is no exact expansion, if it is black, or,
 * with greys_only, if it is not a grey. Pixel errors name the column and row.
 */
#include "picture_png.h"
#include "asset_error.h"

picture_png read_picture_png(const std::string& path, const png_size_check& check, bool greys_only)
{
    rgba_image img;
    try {
        img = read_png(path, check);
    } catch (const asset_error&) {
        // An asset_error keeps its own message, and any other runtime_error is rewrapped as one,
        // so callers catch a single type.
        throw;
    } catch (const std::runtime_error& err) {
        throw asset_error(err.what());
    }
    picture_png png;
    png.width = img.width;
    png.height = img.height;
    png.value.assign((size_t)img.width * img.height, -1);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const uint8_t* p = img.at(x, y);
            if (p[3] == 0)
                continue;
            auto refuse = [&](const std::string& why) {
                throw asset_error(path + ":" + std::to_string(x) + "," + std::to_string(y) + ": " + why);
            };
            if (p[3] != 255)
                refuse("alpha " + std::to_string(p[3]) + " is neither 0 nor 255");
            int c = rgb_to_bgr555(p[0], p[1], p[2]);
            if (c < 0)
                refuse("RGB (" + std::to_string(p[0]) + ", " + std::to_string(p[1]) + ", " + std::to_string(p[2]) +
                       ") is not an expanded BGR555 colour");
            if (c == 0)
                refuse("opaque black is not a stored colour");
            if (greys_only && !(p[0] == p[1] && p[1] == p[2]))
                refuse("a subtract picture stores greys only");
            png.value[(size_t)y * img.width + x] = c;
        }
    return png;
}
