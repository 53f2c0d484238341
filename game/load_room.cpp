// Room loading and the full draws: the table turned into the game loop's
// list heads and into the room's picture.
#include "game_state.h"
#include "room_data.h"
#include "rooms.h"
#include "screen.h"
#include "screen_ops.h"

// The further records of the loaded room: room 2's second entity and the
// obstacle rectangles after the head. Valid until the next load.
static entity loaded_entities[1];
// Holds rectangles 1 onward of the loaded room, chained behind the caller's head record, so a row
// can carry at most 7 obstacles; every load overwrites them.
static obstacle loaded_obstacles[6];

static bool valid_room(int room) { return room >= 1 && room <= room_count; }

// Direction, ai_counter and anim_counter restart as dir_south, 0 and 0 on each load, so no
// creature state survives leaving and re-entering a room.
static void fill_entity(entity* e, const room_entity_row& r, const entity* next)
{
    e->x = r.x;
    e->y = r.y;
    e->width = r.width;
    e->height = r.height;
    e->direction = dir_south;
    e->kind = r.kind;
    e->ai_counter = 0;
    e->anim_counter = 0;
    e->talk_counter = r.talk_counter;
    e->talk_limit = r.talk_limit;
    e->next = next;
}

static void fill_obstacle(obstacle* o, const room_rect& r, const obstacle* next)
{
    o->x = r.x;
    o->y = r.y;
    o->width = r.width;
    o->height = r.height;
    o->next = next;
}

// The screen is cleared before the room check, so an out-of-range room leaves a black screen with
// the caller's lists and colour untouched.
void load_room(const int* room, int* bg_colour, entity* entities,
               obstacle* obstacles, const entity* erased_entities)
{
    clear_screen_black();
    int n = *room;
    if (!valid_room(n))
        return;
    const room_row& row = room_table[n];

    const entity* next = nullptr;
    // Only the table's second entity is chained behind the head; a row with more entities has the
    // rest ignored.
    if (row.entity_count > 1) {
        fill_entity(&loaded_entities[0], row.entities[1], nullptr);
        next = &loaded_entities[0];
    }
    fill_entity(entities, row.entities[0], next);
    // Room 17's head entity is hidden once a bag is in the taken-items record; only its kind
    // changes, so it stays in the list as kind_none.
    if (n == 17 && access_erasedentity(kind_bag, erased_entities))
        entities->kind = kind_none;

    // Built from the back so each slot can point at the next. With 3 rectangles, slot 1 gets
    // rectangle 2 with no next, then slot 0 gets rectangle 1 pointing at slot 1.
    for (int i = row.obstacle_count - 1; i >= 1; --i)
        fill_obstacle(&loaded_obstacles[i - 1], row.obstacles[i],
                      i + 1 < row.obstacle_count ? &loaded_obstacles[i] : nullptr);
    fill_obstacle(obstacles, row.obstacles[0], row.obstacle_count > 1 ? &loaded_obstacles[0] : nullptr);

    // The full draw also sets *bg_colour from the room row, which later erases use.
    room_full_draw(n, bg_colour);
}

static void draw_layer(const room_layer& layer)
{
    for (int i = 0; i < layer.count; ++i)
        draw_picture(*layer.items[i].pic, layer.items[i].anchor);
}

// The colour argument is unused; rooms outside 1 to room_count draw nothing.
void draw_plain_layer(int room, int*)
{
    if (valid_room(room))
        draw_layer(plain_layers[room]);
}

void draw_sprites_layer(int room, int*)
{
    if (valid_room(room))
        draw_layer(sprites_layers[room]);
}

void draw_bg_room1_docks_sprites(int* colour) { draw_sprites_layer(1, colour); }
void draw_bg_room2_docks_sprites(int* colour) { draw_sprites_layer(2, colour); }
void draw_bg_room3_sprites(int* colour) { draw_sprites_layer(3, colour); }
void draw_bg_room4_sprites(int* colour) { draw_sprites_layer(4, colour); }

// The colour is stored before the fills so non-black fills and every later erase use the new
// room's colour; black fills always paint 0x0000.
void room_full_draw(int room, int* colour)
{
    if (!valid_room(room))
        return;
    const room_row& row = room_table[room];
    *colour = row.colour;
    for (int i = 0; i < row.fill_count; ++i) {
        const room_fill& f = row.fills[i];
        paint_box(0, f.x0, f.x1, f.y0, f.y1, f.black ? 0x0000 : *colour);
    }
    draw_plain_layer(room, colour);
    draw_sprites_layer(room, colour);
}

// Paints x 0 to 239 and y 0 to 159 in one fixed colour, independent of the room table.
void draw_bg_room_dungeon1(int* colour)
{
    *colour = 0x4d70;
    paint_box(0, 0, 239, 0, 159, *colour);
}
