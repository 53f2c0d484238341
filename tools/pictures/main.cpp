// elfshore-pictures: the artists' tool. Lists every picture with its
// figures, draws one picture or one room through the game's own drawing,
// and lays every picture and the font's glyphs out on a contact sheet.
#include "alphabet.h"
#include "command_line.h"
#include "decimal.h"
#include "label_font.h"
#include "output_check.h"
#include "picture_index.h"
#include "picture_pixels.h"
#include "png_io.h"
#include "rooms.h"
#include "screen.h"
#include "screen_ops.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <new>
#include <nlohmann/json.hpp>

// Saves the host framebuffer, which the game's own drawing has just filled, as a PNG; each caller
// clears the screen and draws first, so the file shows only what that command drew.
static void write_screen(const std::string& file)
{
    write_png(file, screen_image(host.framebuffer));
}

// The list is printed in one piece, through print_output, so that a write
// that fails says why.
static void list(bool as_json)
{
    // Both forms are built in one pass: JSON rows are gathered in `all`, and text lines are
    // formatted into `line` and added to `text`.
    nlohmann::ordered_json all = nlohmann::ordered_json::array();
    std::string text;
    char line[256];
    if (!as_json) {
        // The header uses the same column widths as each row below, so the columns line up under
        // it.
        std::snprintf(line, sizeof line, "%-34s %-12s %-9s %7s  %-22s %-8s %s\n", "picture", "family", "frame",
                      "stored", "extent (cols; rows)", "mode", "art");
        text += line;
    }
    for (int i = 0; i < picture_index_count; ++i) {
        const picture_info& info = picture_index[i];
        const picture& p = *info.pic;
        auto px = stored_pixels(p);
        // Computed for every picture but read only when px is not empty, so a picture with no
        // stored pixels prints "-" as its extent and has no "extent" key in JSON.
        picture_extent e = extent_of(px);
        const char* mode = p.mode == mode_subtract ? "subtract" : "opaque";
        if (as_json) {
            // A JSON row gives the frame as [width, height] and the number of stored pixels;
            // "extent" is added below only when there are pixels.
            nlohmann::ordered_json row = {
                {"name", info.name}, {"family", info.family}, {"frame", {p.width, p.height}},
                {"stored", px.size()}, {"mode", mode}, {"art", info.present ? "present" : "missing"}};
            if (!px.empty())
                row["extent"] = {{"columns", {e.first_column, e.last_column}}, {"rows", {e.first_row, e.last_row}}};
            all.push_back(row);
            continue;
        }
        // frame gets "WxH", for example "16x24"; extent stays "-" unless there are pixels.
        char frame[16], extent[40] = "-";
        std::snprintf(frame, sizeof frame, "%dx%d", p.width, p.height);
        if (!px.empty())
            std::snprintf(extent, sizeof extent, "%d..%d; %d..%d", e.first_column, e.last_column, e.first_row,
                          e.last_row);
        std::snprintf(line, sizeof line, "%-34s %-12s %-9s %7zu  %-22s %-8s %s\n", info.name, info.family, frame,
                      px.size(), extent, mode, info.present ? "present" : "missing");
        text += line;
    }
    if (as_json)
        text = all.dump(1) + "\n";
    print_output(text);
}

// The font's glyphs, which are drawn from grids in the game's source rather
// than from PNGs, for the contact sheet's last row.
static const struct {
    const char* name;
    // glyph_item calls it with anchor 0 and reads the 10 x 10 square at the screen's top left
    // back.
    void (*draw)(int anchor);
} font_glyphs[] = {
    {"draw_a", draw_a}, {"draw_b", draw_b}, {"draw_c", draw_c}, {"draw_d", draw_d}, {"draw_e", draw_e},
    {"draw_f", draw_f}, {"draw_g", draw_g}, {"draw_h", draw_h}, {"draw_i", draw_i}, {"draw_j", draw_j},
    {"draw_k", draw_k}, {"draw_l", draw_l}, {"draw_m", draw_m}, {"draw_n", draw_n}, {"draw_o", draw_o},
    {"draw_p", draw_p}, {"draw_q", draw_q}, {"draw_r", draw_r}, {"draw_s", draw_s}, {"draw_t", draw_t},
    {"draw_u", draw_u}, {"draw_v", draw_v}, {"draw_w", draw_w}, {"draw_x", draw_x}, {"draw_y", draw_y},
    {"draw_z", draw_z}, {"draw_exclamation", draw_exclamation}, {"draw_question", draw_question},
};

// One picture of the contact sheet: its frame and its stored pixels.
struct sheet_item {
    std::string name;
    // The frame in game pixels; the sheet draws it at twice that size.
    int width, height;
    // When false, the sheet shows an empty red frame and a red label.
    bool present;
    // Positions within the frame, scaled with it; 472 leaves room for x = -1.
    std::vector<stored_pixel> pixels;
    // It starts a row only when the current row already holds something (see 450).
    bool new_line;   // starts a row of its own
    bool dark;       // on a dark checkerboard (the white glyphs)
};

// A glyph's pixels, read back from drawing it on a black screen (no glyph
// stores black).
static sheet_item glyph_item(const char* name, void (*draw)(int), bool new_line)
{
    // Black first, so any non-zero value read back below is the glyph's own.
    clear_screen_black();
    draw(0);
    sheet_item item{name, 10, 10, true, {}, new_line, true};
    // Anchor 0 is the screen's top left, so the glyph lies at x + 240 * y: (3, 2), for example, is
    // entry 483.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            if (uint16_t v = host.framebuffer[x + 240 * y])
                item.pixels.push_back({x, y, v});
    return item;
}

// Every picture at 2x on a checkerboard, each under its name, then the
// font's glyphs; missing art shows as an empty red frame.
static rgba_image contact_sheet()
{
    std::vector<sheet_item> items;
    // One item for each indexed picture, in index order, on the light board.
    for (int i = 0; i < picture_index_count; ++i) {
        const picture& p = *picture_index[i].pic;
        items.push_back({picture_index[i].name, p.width, p.height, picture_index[i].present, stored_pixels(p), false, false});
    }
    for (const auto& g : font_glyphs)
        items.push_back(glyph_item(g.name, g.draw, &g == font_glyphs));

    const int scale = 2, pad = 8, label_h = 8, sheet_w = 1200;
    struct cell { int x, y; };
    std::vector<cell> cells;
    // A flow layout: cells go left to right and wrap onto rows that are as tall as their tallest
    // cell.
    int x = pad, y = pad, line_h = 0;
    for (const sheet_item& item : items) {
        // Width is the frame plus one spare column, scaled, or the label if that is wider. A 16 x
        // 16 picture with a 40-pixel label gives w = max(34, 40) = 40 and h = 8 + 32 = 40.
        int w = std::max((item.width + 1) * scale, label_width(item.name)), h = label_h + item.height * scale;
        // Wrap when the cell and the right margin would pass 1200, or when the item asks for a new
        // row and this row is not empty.
        if (x + w + pad > sheet_w || (item.new_line && x > pad)) {
            x = pad;
            y += line_h + pad;
            line_h = 0;
        }
        cells.push_back({x, y});
        x += w + pad;
        line_h = std::max(line_h, h);
    }
    rgba_image sheet;
    sheet.width = sheet_w;
    // Height runs to the last row's top, plus its height, plus the bottom margin.
    sheet.height = y + line_h + pad;
    // Every byte is 255: an opaque white background.
    sheet.pixels.assign((size_t)sheet.width * sheet.height * 4, 255);
    const uint8_t ink[3] = {20, 20, 20}, light[3] = {200, 200, 200}, dark[3] = {150, 150, 150},
                  red[3] = {220, 40, 40}, night_light[3] = {70, 70, 70}, night_dark[3] = {45, 45, 45};
    auto put = [&](int px, int py, const uint8_t* rgb) {
        uint8_t* q = sheet.at(px, py);
        q[0] = rgb[0], q[1] = rgb[1], q[2] = rgb[2], q[3] = 255;
    };
    for (size_t i = 0; i < items.size(); ++i) {
        const sheet_item& item = items[i];
        draw_label(sheet, cells[i].x, cells[i].y, item.name, item.present ? ink : red);
        // The frame starts one scaled column into the cell, so a pixel at x = -1 lands in the
        // spare column that 449 reserves.
        int ox = cells[i].x + scale, oy = cells[i].y + label_h;   // frame column 0; x = -1 fits left of it
        for (int fy = 0; fy < item.height * scale; ++fy)
            for (int fx = 0; fx < item.width * scale; ++fx) {
                // The outermost scaled row and column are used only for the red outline of missing
                // art.
                bool edge = fx == 0 || fy == 0 || fx == item.width * scale - 1 || fy == item.height * scale - 1;
                if (!item.present)
                    put(ox + fx, oy + fy, edge ? red : light);
                else if (item.dark)
                    put(ox + fx, oy + fy, ((fx / 8 + fy / 8) & 1) ? night_dark : night_light);
                else
                    put(ox + fx, oy + fy, ((fx / 8 + fy / 8) & 1) ? dark : light);
            }
        // Pixels are drawn after the board so they cover it, each as a 2 x 2 block, converted from
        // BGR555.
        for (const stored_pixel& s : item.pixels) {
            uint8_t rgb[3];
            bgr555_to_rgb(s.value, rgb);
            for (int sy = 0; sy < scale; ++sy)
                for (int sx = 0; sx < scale; ++sx)
                    put(ox + s.x * scale + sx, oy + s.y * scale + sy, rgb);
        }
    }
    return sheet;
}

namespace {

int run(int argc, char** argv)
{
    pictures_options o;
    // When parsing ends the run (help or a refused command line), its status is returned as it is.
    if (parse_outcome parsed = parse_pictures_options(argc, argv, o); !parsed.run)
        return parsed.status;
    // The PNG to write: draw's fourth word, room's second, or the sheet's file; list writes none.
    const std::string& target = !o.draw_args.empty()   ? o.draw_args[3]
                                : !o.room_args.empty() ? o.room_args[1]
                                                       : o.sheet_file;
    if (!o.list && target.empty()) {
        std::cerr << "elfshore-pictures: the PNG's file name is empty\n";
        return 2;
    }
    try {
        if (o.list) {
            list(o.as_json);
        } else if (!o.draw_args.empty()) {
            // An unknown name ends with status 2, and only an excerpt of it is printed.
            const picture_info* info = find_picture(o.draw_args[0].c_str());
            if (!info) {
                std::cerr << "elfshore-pictures: no picture named " << excerpt(o.draw_args[0]) << "\n";
                return 2;
            }
            if (!info->present) {
                std::cerr << "elfshore-pictures: " << info->name << " has no art yet: nothing to draw\n";
                return 2;
            }
            // The anchor is an offset into the 240-wide screen, X + 240 * Y, summed in long long
            // because both parts may span int32: X = 10 and Y = 20 give 4810. Negative offsets
            // pass the check.
            long long anchor = read_decimal(o.draw_args[1], INT32_MIN, INT32_MAX, "X") +
                               240LL * read_decimal(o.draw_args[2], INT32_MIN, INT32_MAX, "Y");
            if (anchor < INT32_MIN || anchor > INT32_MAX) {
                std::cerr << "elfshore-pictures: anchor (" << o.draw_args[1] << ", " << o.draw_args[2]
                          << ") lies outside the offset range\n";
                return 2;
            }
            // Cleared first, so the PNG holds only this picture on black.
            clear_screen_black();
            draw_picture(*info->pic, (int)anchor);
            write_screen(o.draw_args[3]);
        } else if (!o.room_args.empty()) {
            // read_decimal refuses rooms outside 1..room_count with a number_error, status 2.
            int room = (int)read_decimal(o.room_args[0], 1, room_count, "the room");
            int colour = 0;
            clear_screen_black();
            room_full_draw(room, &colour);
            write_screen(o.room_args[1]);
        } else {
            write_png(o.sheet_file, contact_sheet());
        }
    } catch (const number_error& e) {
        std::cerr << "elfshore-pictures: " << e.what() << "\n";
        return 2;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& e) {
        std::cerr << "elfshore-pictures: " << e.what() << "\n";
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    return tool_main("elfshore-pictures", run, argc, argv);
}
