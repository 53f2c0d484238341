// The conversation dispatch. The messages themselves are not written yet:
// taking a chest or the bag still marks it gone, but nothing is drawn.
#include "talk.h"
#include "records.h"

void talk(int* kind, const int* talk_counter)
{
    (void)talk_counter;
    if (*kind == kind_chest1 || *kind == kind_bag)
        *kind = kind_none;
}
