// The creature step: move, erase, count, bounds and obstacles, scenery,
// picture. Arithmetic on the record wraps as 32-bit ints, so no record
// value makes it undefined.
#include "creature_step.h"
#include "rooms.h"
#include "screen_ops.h"

namespace {

// One direction's move: the change of the anchor, where the erase square
// lies relative to the moved anchor, and the bound of the moved coordinate.
struct step_move {
    int direction;
    int dx, dy;
    int square_dx, square_dy;
    bool low_bound;   // blocked when the coordinate <= bound, else when > bound
    int bound;
};

// Tested in this order, as the directions are.
constexpr step_move moves[] = {
    {dir_north, 0, -1, 0, -1, true, 20},
    {dir_east, 1, 0, 0, -1, false, 219},
    {dir_south, 0, 1, -1, 0, false, 139},
    {dir_west, -1, 0, 0, 1, true, 20},
};

const step_move* move_for(int direction)
{
    for (const step_move& m : moves)
        if (m.direction == direction)
            return &m;
    return nullptr;
}

bool out_of_bounds(const step_move& m, int x, int y)
{
    int along = m.dx != 0 ? x : y;
    return m.low_bound ? along <= m.bound : along > m.bound;
}

// The picture of the schedule for the counter, advancing it; past the last
// phase the counter restarts and nothing is drawn.
void draw_phase(const picture_op* phases, int count, int* anim_counter, int anchor)
{
    int c = *anim_counter;
    for (int i = 0; i < count; ++i)
        if (c <= 9 + 10 * i) {
            phases[i](anchor);
            *anim_counter = c + 1;
            return;
        }
    *anim_counter = 0;
}

} // namespace

void creature_step(const frame_schedule& frames, turn_rule change_direction, CREATURE_STEP_ARGS)
{
    const step_move* m = move_for(*direction);
    if (m) {
        *x = wrap_add(*x, m->dx);
        *y = wrap_add(*y, m->dy);
        draw_black(anchor_of(wrap_add(*x, m->square_dx), wrap_add(*y, m->square_dy)), &bg_colour);
    }

    *ai_counter = wrap_add(*ai_counter, 1);
    int turn_seed = wrap_mul(*ai_counter, *x);

    if (m && (out_of_bounds(*m, *x, *y) || collision(anchor_of(*x, *y), &obstacles) != 0)) {
        *x = wrap_add(*x, -m->dx);
        *y = wrap_add(*y, -m->dy);
        change_direction(direction, turn_seed);
    }

    if (room == 1)
        draw_bg_room1_docks_sprites(&bg_colour);
    else if (room == 2)
        draw_bg_room2_docks_sprites(&bg_colour);

    int anchor = anchor_of(*x, *y);
    switch (*direction) {
    case dir_stand:
        frames.stand(anchor);
        break;
    case dir_south:
        draw_phase(frames.south, frames.south[2] ? 3 : 2, anim_counter, anchor);
        break;
    case dir_east:
    case dir_north:
    case dir_west:
        draw_phase(frames.other, 2, anim_counter, anchor);
        break;
    default:
        break;
    }
}
