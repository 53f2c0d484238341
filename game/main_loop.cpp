// Start-up and one pass of the main loop: the list walk, the room entity's
// turn, the hero's turn, then the plain layer, the exit test and the hero's
// walking pose.
#include "actions.h"
#include "creatures.h"
#include "game_state.h"
#include "picture_ops.h"
#include "rooms.h"
#include "screen.h"
#include "screen_ops.h"

// The state is set before load_room, which reads room and erased_entities and fills bg_colour,
// entities and obstacles. sword_active 1 with timer 0 starts the hero inside a hold that hero_turn
// ends once the timer passes 50.
void game_start(game_state* g, int first_room)
{
    display_control_write(0x0403);
    g->elf_base = start_elf_base;
    g->elf_delta = 0;
    g->elf_pos = start_elf_base;
    // The record starts as one kind_none entry with no next, so access_erasedentity finds no kind
    // until add_erasedentity writes one.
    g->erased_entities = entity{};
    g->erased_entities.kind = kind_none;
    g->erased_entities.next = nullptr;
    g->sword_active = 1;
    g->tick = 0;
    g->sword_timer = 0;
    g->elf_direction = dir_south;
    g->room = first_room;
    load_room(&g->room, &g->bg_colour, &g->entities, &g->obstacles, &g->erased_entities);
}

// `tick` mod 400 decides whether the entity acts; tick counts on, wrapping.
static bool pace(game_state* g)
{
    // The value before the increment is tested, so the first call after a reset to 0 fires and the
    // next one fires 400 calls later; every call uses up a tick, whether or not it fires.
    int t = g->tick;
    g->tick = wrap_add(t, 1);
    return t % 400 == 0;
}

static void entity_turn(game_state* g)
{
    entity& e = g->entities;
    // Only the drawn characters and items use the anchor; the AI routines get the record's fields
    // by address and update them in place.
    int anchor = anchor_of(e.x, e.y);
    switch (e.kind) {
    case kind_ooze:      do_ooze_ai(&e.ai_counter, &e.x, &e.y, &e.direction, &e.anim_counter, g->bg_colour, g->obstacles, g->room); break;
    case kind_skeleton:  do_skeleton_ai(&e.ai_counter, &e.x, &e.y, &e.direction, &e.anim_counter, g->bg_colour, g->obstacles, g->room); break;
    case kind_koboldwizard: do_koboldwizard_ai(&e.ai_counter, &e.x, &e.y, &e.direction, &e.anim_counter, g->bg_colour, g->obstacles, g->room); break;
    case kind_fairyblue: do_fairyblue1_ai(&e.ai_counter, &e.x, &e.y, &e.direction, &e.anim_counter, g->bg_colour, g->obstacles, g->room); break;
    case kind_fairygreen: do_fairygreen1_ai(&e.ai_counter, &e.x, &e.y, &e.direction, &e.anim_counter, g->bg_colour, g->obstacles, g->room); break;
    case kind_brownie:   do_brownie1_ai(&e.ai_counter, &e.x, &e.y, &e.direction, &e.anim_counter, g->bg_colour, g->obstacles, g->room); break;
    case kind_ghost:     do_ghost_ai(&e.ai_counter, &e.x, &e.y, &e.direction, &e.anim_counter, g->bg_colour, g->obstacles, g->room); break;
    case kind_troll:     do_troll1_ai(&e.ai_counter, &e.x, &e.y, &e.direction, &e.anim_counter, g->bg_colour, g->obstacles, g->room); break;
    // Standing characters and items are only redrawn at their anchor here; chest2 reuses chest1's
    // picture.
    case kind_redgnome:  draw_gnome1(anchor); break;
    case kind_chest1:    draw_chest1(anchor); break;
    case kind_bag:       draw_bag1(anchor); break;
    case kind_greengnome: draw_greengnome1(anchor); break;
    case kind_bartendergnome: draw_bartendergnome1(anchor); break;
    case kind_redfatgnome: draw_redfatgnome1(anchor); break;
    case kind_koboldwizard_standing: draw_koboldwizard3(anchor); break;
    case kind_chest2:    draw_chest1(anchor); break;
    default: break;
    }
}

// The direction keys in the order they are tested.
struct move_key {
    uint16_t bit;
    // Anchors are x + 240 * y, so ±1 moves one column and ±240 one row.
    int16_t change;      // of elf_delta, mod 65536
    int8_t facing;
};
// Only the first held key in this order acts in a pass: right wins over left, up over down, and no
// diagonal step occurs.
static constexpr move_key move_keys[] = {
    {key_right, 1, dir_east},
    {key_left, -1, dir_west},
    {key_up, -240, dir_north},
    {key_down, 240, dir_south},
};

// The key register is active-low: a clear bit means held.
static bool held(uint16_t bit) { return (key_input_read() & bit) == 0; }

// Wraps at 16 bits, matching elf_base and elf_delta.
static uint16_t hero_anchor(const game_state* g) { return (uint16_t)(g->elf_base + g->elf_delta); }

// The end of a sword hold: the facing's erase box, and in rooms 1 to 4 the
// scenery it may have cut into.
static void end_sword_hold(game_state* g)
{
    // The erase box is chosen by the facing at elf_pos; a facing outside the four directions
    // erases nothing.
    g->sword_active = 0;
    g->sword_timer = 0;
    switch (g->elf_direction) {
    case dir_north: draw_black_sword_north(g->elf_pos, &g->bg_colour); break;
    case dir_west:  draw_black_sword_west(g->elf_pos, &g->bg_colour); break;
    case dir_east:  draw_black_sword_east(g->elf_pos, &g->bg_colour); break;
    case dir_south: draw_black_sword_south(g->elf_pos, &g->bg_colour); break;
    default: break;
    }
    if (g->room >= 1 && g->room <= 4) {
        draw_plain_layer(g->room, &g->bg_colour);
        draw_sprites_layer(g->room, &g->bg_colour);
    }
}

// The hero's turn. Returns true when the pass goes on to the plain layer,
// the exit test and the walking pose.
static bool hero_turn(game_state* g)
{
    // During a hold no key is read. The timer counts up for 51 passes and the 52nd pass ends the
    // hold; true lets the exit test and walking pose still run.
    if (g->sword_active == 1) {
        g->elf_pos = hero_anchor(g);
        if (g->sword_timer <= 50)
            ++g->sword_timer;
        else
            end_sword_hold(g);
        return true;
    }
    for (const move_key& k : move_keys) {
        if (!held(k.bit))
            continue;
        // Wraps mod 65536: a delta of 0 moved left becomes 65535, and adding it to elf_base still
        // lands one column left.
        g->elf_delta = (uint16_t)(g->elf_delta + k.change);
        g->elf_pos = hero_anchor(g);
        g->elf_direction = k.facing;
        // A blocked step undoes the delta and ends the pass without redrawing; the facing has
        // already turned.
        if (collision(g->elf_pos, &g->obstacles) > 0) {
            g->elf_delta = (uint16_t)(g->elf_delta - k.change);
            return false;
        }
        // Erases at the previous anchor, the new position minus the step.
        draw_black(g->elf_pos - k.change, &g->bg_colour);
        return true;
    }
    // Sword (B) is tested before talk (A), and only when no direction key is held; either way the
    // pass ends without the exit test.
    if (held(key_b))
        sword_stroke(g);
    else if (held(key_a))
        talk_action(g);
    return false;
}

static void draw_walk_pose(int direction, int anchor)
{
    switch (direction) {
    case dir_south: draw_elf_south(anchor); break;
    case dir_east:  draw_elf_east(anchor); break;
    case dir_west:  draw_elf_west(anchor); break;
    case dir_north: draw_elf_north(anchor); break;
    default: break;
    }
}

void game_pass(game_state* g)
{
    entity& e = g->entities;
    for (;;) {
        if (e.kind == kind_kobold && pace(g))
            kobold_step(g);
        if (!e.next)
            break;
        e = *e.next;
    }
    if (e.kind >= kind_ooze && e.kind <= kind_chest2 && pace(g))
        entity_turn(g);

    if (!hero_turn(g))
        return;

    // The plain layer is redrawn after every hero step or hold pass, so hero erases do not leave
    // gaps in it.
    draw_plain_layer(g->room, &g->bg_colour);
    // do_exit writes the new room straight into g->room and the new base into elf_base, testing
    // elf_pos, the anchor this pass produced.
    if (do_exit(g->room, g->elf_pos, &g->room, &g->elf_base)) {
        // Resetting tick makes pace fire on the first paced call in the new room.
        g->tick = 0;
        load_room(&g->room, &g->bg_colour, &g->entities, &g->obstacles, &g->erased_entities);
        // With delta 0 the hero's anchor equals the new base, where the south pose is drawn.
        g->elf_delta = 0;
        draw_elf_south(g->elf_base);
        return;
    }
    draw_walk_pose(g->elf_direction, g->elf_pos);
}
