// The exit test: a room's rules in order, the first match wins.
#include "room_data.h"
#include "rooms.h"

// Each bound is strict below and inclusive above, so lo and hi leave a side fully open; x and y
// are derived from the same pos.
static bool holds(const exit_rule& r, int x, int y, int pos)
{
    return x > r.x_gt && x <= r.x_le && y > r.y_gt && y <= r.y_le && pos > r.pos_gt && pos <= r.pos_le;
}

// Writes *room_out and *elf_base only when a rule matches and returns 1; otherwise both outputs
// stay as they were and it returns 0, as it does at once for rooms outside 1 to room_count.
int do_exit(int room, int pos, int* room_out, uint16_t* elf_base)
{
    if (room < 1 || room > room_count)
        return 0;
    // For example, the start anchor 26530 gives x 130 and y 110.
    int x = pos % 240, y = pos / 240;
    const room_exits& exits = exit_table[room];
    for (int i = 0; i < exits.count; ++i) {
        const exit_rule& r = exits.rules[i];
        // The cast wraps at 16 bits. Room 5's relative rule at pos 26621 (x 221) gives 26621 - 215
        // = 26406.
        if (!holds(r, x, y, pos))
            continue;
        *room_out = r.target;
        *elf_base = (uint16_t)(r.relative ? pos + r.base : r.base);
        return 1;
    }
    return 0;
}
