// The conversation dispatch: the message for each kind and talk counter,
// the kinds that say nothing, the taken chest and bag, and the talk counter
// cycling through a conversation in the game loop.
#include "rooms.h"
#include "screen_fixture.h"
#include "screen_ops.h"
#include "talk.h"
#include "text.h"

#include <climits>
#include <gtest/gtest.h>

namespace {

using message_op = void (*)(int);

struct dispatch_row {
    int kind;
    message_op at_0, at_1, at_other;
    bool taken;
};

const dispatch_row dispatch[] = {
    {kind_koboldwizard, draw_koboldwizardtext1, draw_koboldwizardtext1, draw_koboldwizardtext1, false},
    {kind_brownie, draw_brownietext1, draw_brownietext2, draw_brownietext2, false},
    {kind_redgnome, draw_redgnometext1, draw_redgnometext2, draw_redgnometext2, false},
    {kind_chest1, draw_chesttext1, draw_chesttext1, draw_chesttext1, true},
    {kind_bag, draw_bagtext1, draw_bagtext1, draw_bagtext1, true},
    {kind_greengnome, draw_greengnometext1, nullptr, nullptr, false},
    {kind_bartendergnome, draw_bartendergnometext1, draw_bartendergnometext2, draw_bartendergnometext3, false},
    {kind_redfatgnome, draw_redfatgnometext1, draw_redfatgnometext2, draw_redfatgnometext3, false},
    {kind_koboldwizard_standing, draw_koboldwizardtext1, draw_koboldwizardtext2, draw_koboldwizardtext3, false},
    {kind_chest2, draw_chesttext2, draw_chesttext2, draw_chesttext2, false},
};

const uint16_t talk_background = 0x0d2a;

// The screen after `op` at anchor 0 over the talk_background, or the talk_background
// alone for no message.
std::vector<uint16_t> screen_with(message_op op)
{
    reset_host(talk_background);
    if (op)
        op(0);
    return screen_copy();
}

const int counters[] = {0, 1, 2, 3, 7, -1, -3, INT_MIN, INT_MAX};

TEST(Talk, EveryKindAndCounter)
{
    std::vector<int> kinds = {INT_MIN, -16, -15, -14, -11, -10, -2, -1, INT_MAX};
    for (int k = 0; k <= 22; ++k)
        kinds.push_back(k);
    for (int kind : kinds)
        for (int counter : counters) {
            const dispatch_row* row = nullptr;
            for (const dispatch_row& r : dispatch)
                if (r.kind == kind)
                    row = &r;
            message_op want = !row ? nullptr : counter == 0 ? row->at_0 : counter == 1 ? row->at_1 : row->at_other;
            std::vector<uint16_t> expected = screen_with(want);

            reset_host(talk_background);
            int k = kind, c = counter;
            talk(&k, &c);
            EXPECT_TRUE(screen_copy() == expected) << "kind " << kind << ", counter " << counter;
            EXPECT_EQ(k, row && row->taken ? kind_none : kind) << "kind " << kind << ", counter " << counter;
            EXPECT_EQ(c, counter) << "kind " << kind << ": the counter is never written";
        }
}

// A taken chest or bag is gone: the next talk with the same record says
// nothing, and an untaken chest speaks every time.
TEST(Talk, TakenItemsSayNothingTheSecondTime)
{
    struct { int kind; message_op first; int kind_after; } cases[] = {
        {kind_bag, draw_bagtext1, kind_none},
        {kind_chest1, draw_chesttext1, kind_none},
        {kind_chest2, draw_chesttext2, kind_chest2},
    };
    for (auto t : cases) {
        std::vector<uint16_t> said = screen_with(t.first);
        int kind = t.kind, counter = 0;
        reset_host(talk_background);
        talk(&kind, &counter);
        EXPECT_TRUE(screen_copy() == said) << t.kind;
        EXPECT_EQ(kind, t.kind_after);
        reset_host(talk_background);
        talk(&kind, &counter);
        EXPECT_TRUE(screen_copy() == screen_with(t.kind == kind_chest2 ? draw_chesttext2 : nullptr)) << t.kind;
        EXPECT_EQ(kind, t.kind_after);
    }
}

// In the game: the bartender of room 27 has a conversation of three lines.
// Each press of A clears the screen, draws the room, shows the next line
// over it and moves the counter on; a press with nobody near moves it on
// too.
TEST(Talk, CounterCyclesThroughTheConversationInTheGame)
{
    static game_state g;
    reset_host();
    game_start(&g, 27);
    ASSERT_EQ(g.entities.kind, kind_bartendergnome);
    ASSERT_EQ(g.entities.talk_limit, 3);
    run_passes(g, "-", 52);          // the opening sword hold
    run_passes(g, "L", 50);          // from (130, 110) to (80, 75), below the bartender
    run_passes(g, "U", 35);
    ASSERT_EQ(g.elf_pos, 80 + 240 * 75);

    auto room_with = [](message_op op) {
        clearscreen_full(27, g.bg_colour);
        op(0);
        return screen_copy();
    };
    struct { const char* keys; message_op shown; int counter_after; } steps[] = {
        {"A", draw_bartendergnometext1, 1},
        {"A", draw_bartendergnometext2, 2},
        {"A", draw_bartendergnometext3, 0},
        {"A", draw_bartendergnometext1, 1},
        {"A", draw_bartendergnometext2, 2},
    };
    for (auto s : steps) {
        run_passes(g, s.keys, 1);
        std::vector<uint16_t> shown = screen_copy();
        EXPECT_TRUE(shown == room_with(s.shown)) << "counter " << s.counter_after;
        EXPECT_EQ(g.entities.talk_counter, s.counter_after);
        EXPECT_EQ(g.entities.kind, kind_bartendergnome);
    }

    // Far from him (the hit window ends at row 75 + 20), A finds nobody:
    // the screen stays, the counter still moves on (2 -> 0).
    run_passes(g, "D", 40);
    std::vector<uint16_t> before = screen_copy();
    run_passes(g, "A", 1);
    EXPECT_TRUE(screen_copy() == before);
    EXPECT_EQ(g.entities.talk_counter, 0);
    run_passes(g, "U", 40);
    run_passes(g, "A", 1);
    EXPECT_TRUE(screen_copy() == room_with(draw_bartendergnometext1));
    EXPECT_EQ(g.entities.talk_counter, 1);
}

}  // namespace
