// The obstacle test, the hit tests, the erase boxes and the screen clears.
#include "screen_ops.h"
#include "rooms.h"
#include "screen.h"

// Offset 24050 splits into column 50, row 100. Strict bounds leave rectangle edges free, and a
// null list returns 0.
int collision(int offset, const obstacle* list)
{
    int px = offset % 240, py = offset / 240;
    for (const obstacle* r = list; r; r = r->next)
        if (r->x < px && px < r->x + r->width && r->y < py && py < r->y + r->height)
            return 1;
    return 0;
}

// The hit window: columns x - 20 .. x + width + 20 and the given rows.
static const entity* hit(int pos, const entity* list, int above, int below)
{
    // Returns the first entity in list order whose widened box holds the point, so list order
    // decides ties.
    int px = pos % 240, py = pos / 240;
    for (const entity* e = list; e; e = e->next) {
        if (px < e->x - hit_margin || px > e->x + e->width + hit_margin)
            continue;
        if (py < e->y - above || py > e->y + e->height + below)
            continue;
        return e;
    }
    return nullptr;
}

const entity* collision_north_sword(int pos, const entity* list) { return hit(pos, list, hit_margin, hit_margin); }
const entity* collision_east_sword(int pos, const entity* list) { return hit(pos, list, hit_margin, hit_margin); }
const entity* collision_south_sword(int pos, const entity* list) { return hit(pos, list, hit_margin, hit_margin); }
// West alone passes no row margin, so only the entity's own rows from y to y + height count.
const entity* collision_west_sword(int pos, const entity* list) { return hit(pos, list, 0, 0); }

// Rows y0..y1 and columns x0..x1 are inclusive, so draw_black's 0..29 paints a 30 by 30 box; the
// colour is cut to 16 bits.
void paint_box(int anchor, int x0, int x1, int y0, int y1, int colour)
{
    for (int r = y0; r <= y1; ++r)
        fill_row(wrap_add(anchor, 240 * r + x0), x1 - x0 + 1, colour & 0xffff);
}

void draw_black(int anchor, const int* colour) { paint_box(anchor, 0, 29, 0, 29, *colour); }
void draw_black_sword_north(int anchor, const int* colour) { paint_box(anchor, 0, 29, 0, 14, *colour); }
void draw_black_sword_south(int anchor, const int* colour) { paint_box(anchor, 0, 29, 10, 19, *colour); }
void draw_black_sword_west(int anchor, const int* colour) { paint_box(anchor, 0, 9, 0, 29, *colour); }
void draw_black_sword_east(int anchor, const int* colour) { paint_box(anchor, 10, 19, 0, 9, *colour); }

void clear_screen_black()
{
    fill_row(0, screen_pixels, 0x0000);
}

void clearscreen_full(int room, int colour)
{
    // colour is a by-value copy, so whatever room_full_draw stores through its address stays
    // local, and rooms it skips are left black.
    clear_screen_black();
    room_full_draw(room, &colour);
}
