// The kobold's step: back-off out of an obstacle, the pseudo-random step
// chosen from its counter and column, and its frame schedule. No room
// places a kobold, so the record is set up by hand.
#include "actions.h"
#include "picture_ops.h"
#include "rooms.h"
#include "screen_ops.h"
#include "screen_fixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace {

struct kobold_case {
    const char* what;
    int x, y, direction, ai, anim;
    bool in_obstacle;                      // an obstacle holds the start anchor
    int want_x, want_y, want_direction, want_ai, want_anim;
    bool erased;                           // an erase square at the old anchor
    bool drawn;
};

} // namespace

TEST(Kobold, Steps)
{
    const kobold_case cases[] = {
        {"t = 360 divides by 24: east", 30, 30, dir_south, 11, 0, false, 31, 30, dir_east, 12, 1, true, true},
        {"t = 25 divides by none: stays", 25, 40, dir_south, 0, 0, false, 25, 40, dir_south, 1, 1, false, true},
        {"t = 0 takes the first rule", 0, 40, dir_north, 6, 3, false, 1, 40, dir_east, 7, 4, true, true},
        {"t = 23: west", 23, 40, dir_south, 0, 0, false, 22, 40, dir_west, 1, 1, true, true},
        {"t = 22: south", 22, 40, dir_east, 0, 0, false, 22, 41, dir_south, 1, 1, true, true},
        {"t = 21: north", 21, 40, dir_east, 0, 0, false, 21, 39, dir_north, 1, 1, true, true},
        {"backs off west out of an obstacle", 50, 50, dir_east, 0, 0, true, 49, 50, dir_west, 1, 1, false, true},
        {"backs off north", 49, 50, dir_south, 0, 0, true, 49, 49, dir_north, 1, 1, false, true},
        {"east, end of its cycle: not drawn", 25, 40, dir_east, 0, 20, false, 25, 40, dir_east, 1, 0, false, false},
        {"south cycle is longer", 25, 40, dir_south, 0, 20, false, 25, 40, dir_south, 1, 21, false, true},
        {"south, end of its cycle", 25, 40, dir_south, 0, 30, false, 25, 40, dir_south, 1, 0, false, false},
        {"standing: drawn, counter kept", 25, 40, dir_stand, 0, 7, false, 25, 40, dir_stand, 1, 7, false, true},
        {"unknown direction: not drawn", 25, 40, 9, 0, 7, true, 25, 40, 9, 1, 7, false, false},
    };
    for (const kobold_case& c : cases) {
        for (int room : {6, 3}) {
            game_state g;
            start_in_room(g, room);
            g.obstacles = obstacle{c.x - 5, c.y - 5, c.in_obstacle ? 10 : 0, c.in_obstacle ? 10 : 0, 0, nullptr};
            g.entities = entity{};
            g.entities.kind = kind_kobold;
            g.entities.x = c.x;
            g.entities.y = c.y;
            g.entities.direction = c.direction;
            g.entities.ai_counter = c.ai;
            g.entities.anim_counter = c.anim;

            reset_host(sentinel);
            kobold_step(&g);
            const entity& e = g.entities;
            EXPECT_EQ(e.x, c.want_x) << c.what;
            EXPECT_EQ(e.y, c.want_y) << c.what;
            EXPECT_EQ(e.direction, c.want_direction) << c.what;
            EXPECT_EQ(e.ai_counter, c.want_ai) << c.what;
            EXPECT_EQ(e.anim_counter, c.want_anim) << c.what;
            std::vector<uint16_t> got(std::begin(host.framebuffer), std::end(host.framebuffer));

            // The same screen drawn step by step: the erase square at the old
            // anchor, in rooms 1 to 4 both layers, then the picture.
            reset_host(sentinel);
            if (c.erased)
                draw_black(c.x + 240 * c.y, &g.bg_colour);
            if (room <= 4) {
                draw_plain_layer(room, &g.bg_colour);
                draw_sprites_layer(room, &g.bg_colour);
            }
            if (c.drawn)
                draw_kobold1_spear(e.x + 240 * e.y);
            EXPECT_TRUE(std::equal(got.begin(), got.end(), std::begin(host.framebuffer)))
                << c.what << " in room " << room;
        }
    }
}
