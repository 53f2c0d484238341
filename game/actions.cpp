// The sword stroke and the talk action.
#include "actions.h"
#include "picture_ops.h"
#include "screen_ops.h"
#include "talk.h"

void sword_stroke(game_state* g)
{
    g->elf_pos = (uint16_t)(g->elf_base + g->elf_delta);
    const entity* found = nullptr;
    switch (g->elf_direction) {
    case dir_north:
        draw_elf_north_sword(g->elf_pos);
        found = collision_north_sword(g->elf_pos, &g->entities);
        break;
    case dir_east:
        draw_elf_east_sword(g->elf_pos);
        found = collision_east_sword(g->elf_pos, &g->entities);
        break;
    case dir_south:
        draw_elf_south_sword(g->elf_pos);
        found = collision_south_sword(g->elf_pos, &g->entities);
        break;
    case dir_west:
        draw_elf_west_sword(g->elf_pos);
        found = collision_west_sword(g->elf_pos, &g->entities);
        break;
    default:
        break;
    }
    if (found) {
        // At the hero's turn the list walk has left the working record as
        // the list's only record, so the record found is that one.
        draw_black(anchor_of(g->entities.x, g->entities.y), &g->bg_colour);
        g->entities.kind = kind_none;
    } else {
        g->sword_active = 1;
    }
}

void talk_action(game_state* g)
{
    g->elf_pos = (uint16_t)(g->elf_base + g->elf_delta);
    const entity* partner = collision_north_sword(g->elf_pos, &g->entities);
    if (!partner)
        partner = collision_east_sword(g->elf_pos, &g->entities);
    if (!partner)
        partner = collision_south_sword(g->elf_pos, &g->entities);
    if (!partner)
        partner = collision_west_sword(g->elf_pos, &g->entities);
    if (partner) {
        // The partner is the working record (see sword_stroke).
        if (g->entities.kind == kind_bag)
            add_erasedentity(kind_bag, &g->erased_entities);
        clearscreen_full(g->room, g->bg_colour);
        talk(&g->entities.kind, &g->entities.talk_counter);
    }
    g->entities.talk_counter = wrap_add(g->entities.talk_counter, 1);
    if (g->entities.talk_counter >= g->entities.talk_limit)
        g->entities.talk_counter = 0;
}
