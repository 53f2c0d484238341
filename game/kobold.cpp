// The kobold's step: part of the game loop, not of the creature family.
// It backs off out of an obstacle, takes a pseudo-random one-pixel step
// chosen from its step counter and column, and is drawn by its schedule.
#include "actions.h"
#include "picture_ops.h"
#include "rooms.h"
#include "screen_ops.h"

// The random steps in the order they are tried: divisor of t, move, facing.
struct kobold_move {
    int8_t divisor;
    int8_t dx, dy;
    int8_t facing;
};
static constexpr kobold_move kobold_moves[] = {
    {24, 1, 0, dir_east},
    {23, -1, 0, dir_west},
    {22, 0, 1, dir_south},
    {21, 0, -1, dir_north},
};

static void back_off(entity& e)
{
    switch (e.direction) {
    case dir_north: e.y = wrap_add(e.y, 1); e.direction = dir_south; break;
    case dir_east:  e.x = wrap_add(e.x, -1); e.direction = dir_west; break;
    case dir_south: e.y = wrap_add(e.y, -1); e.direction = dir_north; break;
    case dir_west:  e.x = wrap_add(e.x, 1); e.direction = dir_east; break;
    default: break;
    }
}

void kobold_step(game_state* g)
{
    entity& e = g->entities;
    if (collision(anchor_of(e.x, e.y), &g->obstacles))
        back_off(e);

    e.ai_counter = wrap_add(e.ai_counter, 1);
    int t = wrap_mul(e.ai_counter, e.x);
    for (const kobold_move& m : kobold_moves) {
        if (t % m.divisor != 0)
            continue;
        int old_anchor = anchor_of(e.x, e.y);
        e.x = wrap_add(e.x, m.dx);
        e.y = wrap_add(e.y, m.dy);
        draw_black(old_anchor, &g->bg_colour);
        e.direction = m.facing;
        break;
    }

    if (g->room >= 1 && g->room <= 4) {
        draw_plain_layer(g->room, &g->bg_colour);
        draw_sprites_layer(g->room, &g->bg_colour);
    }

    int anchor = anchor_of(e.x, e.y);
    int last = e.direction == dir_south ? 29 : 19;
    switch (e.direction) {
    case dir_stand:
        draw_kobold1_spear(anchor);
        break;
    case dir_south:
    case dir_east:
    case dir_north:
    case dir_west:
        if (e.anim_counter <= last) {
            draw_kobold1_spear(anchor);
            ++e.anim_counter;
        } else {
            e.anim_counter = 0;
        }
        break;
    default:
        break;
    }
}
