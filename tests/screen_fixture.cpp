/*
 * Test helpers that work directly on the shared `host` machine. reset_host puts it back to a known
 * state, and make_picture turns a text grid into a run table through make_runs and wraps that
 * table in a picture. start_in_room calls reset_host, then game_start, then place_hero, so each
 * test begins from a known screen with the hero placed. The area helpers paint and check
 * framebuffer rectangles without going through the counted write path.
 */
#include "screen_fixture.h"
#include "key_script.h"

#include <algorithm>
#include <iterator>

void reset_host(uint16_t colour)
{
    std::fill(std::begin(host.framebuffer), std::end(host.framebuffer), colour);
    host.keyinput = 0x03ff;
    // host.trace and host.dispcnt are left as they are.
    host.pixel_writes = host.pixel_reads = host.stray_writes = 0;
}

test_picture make_picture(const std::vector<std::string>& rows, uint16_t value, bool subtract, bool left_column)
{
    picture_entry e;
    e.name = "draw_test";
    e.png_path = "test";
    // With left_column the first character of each row is column -1, so the width counts only the
    // frame columns; for example, five-character rows give a width of 4.
    e.anchor_x = left_column ? 1 : 0;
    e.height = (int)rows.size();
    e.width = (int)rows[0].size() - e.anchor_x;
    e.subtract = subtract;
    picture_pixels px;
    px.min_x = -e.anchor_x;
    px.min_y = 0;
    px.max_x = e.width - 1;
    px.max_y = e.height - 1;
    // Pushes one value per character in row order, so every row must be as long as rows[0].
    for (const std::string& r : rows)
        for (char c : r)
            px.value.push_back(c == '.' ? -1 : value);
    test_picture t;
    t.table = make_runs(e, px);
    t.pic = {t.table.words.data(), (uint16_t)t.table.run_count, (uint16_t)e.width, (uint16_t)e.height,
             (uint8_t)(subtract ? mode_subtract : mode_opaque), t.table.origin, t.table.last,
             (uint32_t)t.table.stored};
    return t;
}

test_picture solid_picture(int w, int h, uint16_t value)
{
    return make_picture(std::vector<std::string>(h, std::string(w, '#')), value);
}

int count_colour(uint16_t colour)
{
    return (int)std::count(std::begin(host.framebuffer), std::end(host.framebuffer), colour);
}

void run_passes(game_state& g, const char* keys, long passes)
{
    // The same keys stay held for every pass.
    host.keyinput = (uint16_t)keys_to_register(keys);
    for (long i = 0; i < passes; ++i)
        game_pass(&g);
}

void start_in_room(game_state& g, int room, int x, int y)
{
    reset_host();
    game_start(&g, room);
    // Cleared after game_start so the opening sword hold does not take up the test's passes.
    g.sword_active = 0;
    place_hero(g, x, y);
}

void place_hero(game_state& g, int x, int y)
{
    g.elf_base = (uint16_t)(x + 240 * y);
    g.elf_delta = 0;
    g.elf_pos = g.elf_base;
}

void paint_area(int x0, int x1, int y0, int y1, uint16_t colour)
{
    // The area is not clipped, so callers must pass on-screen coordinates.
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            host.framebuffer[x + 240 * y] = colour;
}

bool area_is(int x0, int x1, int y0, int y1, uint16_t colour)
{
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (host.framebuffer[x + 240 * y] != colour)
                return false;
    return true;
}

std::vector<uint16_t> screen_copy() { return {std::begin(host.framebuffer), std::end(host.framebuffer)}; }

const picture* present_art(const char* name)
{
    const picture_info* info = find_picture(name);
    // Null both for an unknown name and for a picture whose art is not present.
    return info && info->present ? info->pic : nullptr;
}
