// The conversation dispatch and its message table.
#include "talk.h"
#include "records.h"
#include "text.h"

using message_op = void (*)(int anchor);

/// One row of the message table: what a partner of `kind` says when the
/// talk counter is 0, 1 or any other value (null: nothing). A row whose
/// three messages are one and the same does not look at the counter.
struct conversation {
    int kind;
    bool taken;   // an item: the partner is gone once the hero talks to it
    message_op at_0;
    message_op at_1;
    message_op at_other;
};

static constexpr conversation message_table[] = {
    {kind_koboldwizard, false, draw_koboldwizardtext1, draw_koboldwizardtext1, draw_koboldwizardtext1},
    {kind_brownie, false, draw_brownietext1, draw_brownietext2, draw_brownietext2},
    {kind_redgnome, false, draw_redgnometext1, draw_redgnometext2, draw_redgnometext2},
    {kind_chest1, true, draw_chesttext1, draw_chesttext1, draw_chesttext1},
    {kind_bag, true, draw_bagtext1, draw_bagtext1, draw_bagtext1},
    {kind_greengnome, false, draw_greengnometext1, nullptr, nullptr},
    {kind_bartendergnome, false, draw_bartendergnometext1, draw_bartendergnometext2, draw_bartendergnometext3},
    {kind_redfatgnome, false, draw_redfatgnometext1, draw_redfatgnometext2, draw_redfatgnometext3},
    {kind_koboldwizard_standing, false, draw_koboldwizardtext1, draw_koboldwizardtext2, draw_koboldwizardtext3},
    {kind_chest2, false, draw_chesttext2, draw_chesttext2, draw_chesttext2},
};

static message_op message_for(const conversation& c, const int* talk_counter)
{
    if (c.at_0 == c.at_1 && c.at_1 == c.at_other)
        return c.at_0;
    int counter = *talk_counter;
    return counter == 0 ? c.at_0 : counter == 1 ? c.at_1 : c.at_other;
}

void talk(int* kind, const int* talk_counter)
{
    int partner = *kind;
    for (const conversation& c : message_table) {
        if (c.kind != partner)
            continue;
        if (c.taken)
            *kind = kind_none;
        if (message_op say = message_for(c, talk_counter))
            say(0);
        return;
    }
}
