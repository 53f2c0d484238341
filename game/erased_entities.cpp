// The taken-items record: which item kinds were taken for good.
#include "game_state.h"

void add_erasedentity(int kind, entity* record)
{
    record->kind = kind;
    record->next = nullptr;
}

int access_erasedentity(int kind, const entity* record)
{
    for (const entity* e = record; e; e = e->next)
        if (e->kind == kind)
            return 1;
    return 0;
}
