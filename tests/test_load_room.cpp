// Room loading: the list heads filled in place from the room table, the
// taken bag, the further records of the loaded room, and bad room numbers.
#include "rooms.h"
#include "screen_fixture.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Stands in for the four outputs that load_room fills in place, so one instance can be loaded
// again and again; erased is the list add_erasedentity extends with taken kinds.
struct loaded {
    int bg_colour = 0x5555;
    entity entities{};
    obstacle obstacles{};
    entity erased{kind_none, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr};
};

void load(loaded& l, int room)
{
    // The room number goes by address because load_room takes it that way; the heads are
    // overwritten in place, not reallocated.
    load_room(&room, &l.bg_colour, &l.entities, &l.obstacles, &l.erased);
}

// The record's fields but its link, for comparing.
std::vector<int> fields(const entity& e)
{
    // The link is left out so records compare by value alone, in the same order as the want
    // vectors below.
    return {e.x, e.y, e.width, e.height, e.direction, e.kind, e.ai_counter, e.anim_counter,
            e.talk_counter, e.talk_limit};
}

std::vector<std::vector<int>> rects(const obstacle& head)
{
    std::vector<std::vector<int>> out;
    // Starts at the head itself, so the head is always the first rectangle, even when the table
    // gives it as all zeros (rooms 2, 12 and 20).
    for (const obstacle* o = &head; o; o = o->next)
        out.push_back({o->x, o->y, o->width, o->height});
    return out;
}

} // namespace

TEST(LoadRoom, BagBeforeAndAfterItIsTaken)
{
    loaded l;
    reset_host();
    load(l, 17);
    EXPECT_EQ(fields(l.entities), (std::vector<int>{50, 80, 25, 25, dir_south, kind_bag, 0, 0, 0, 1}));
    EXPECT_EQ(l.entities.next, nullptr);

    // Marks the bag taken, so the next load of room 17 keeps the record in place but with
    // kind_none.
    add_erasedentity(kind_bag, &l.erased);
    load(l, 17);
    EXPECT_EQ(fields(l.entities), (std::vector<int>{50, 80, 25, 25, dir_south, kind_none, 0, 0, 0, 1}));

    // Only room 17 asks: other rooms load as the table says.
    load(l, 12);
    EXPECT_EQ(l.entities.kind, kind_redgnome);
}

TEST(LoadRoom, RoomTwoHasTwoRecordsAndTheListWalkKeepsTheLast)
{
    game_state g;
    reset_host();
    // Room 2's table gives two brownies: the head at (100, 100) linked to a further record at (30,
    // 30).
    game_start(&g, 2);
    const std::vector<int> first{100, 100, 20, 20, dir_south, kind_brownie, 0, 0, 0, 0};
    const std::vector<int> second{30, 30, 20, 20, dir_south, kind_brownie, 0, 0, 0, 0};
    EXPECT_EQ(fields(g.entities), first);
    ASSERT_NE(g.entities.next, nullptr);
    const entity* further = g.entities.next;
    EXPECT_EQ(fields(*further), second);
    EXPECT_EQ(further->next, nullptr);

    g.sword_active = 0;
    // One pass with no key: the walk copies the further record over the head and clears the head's
    // link, which is why the head now shows the second brownie and the tick is 1.
    run_passes(g, "-", 1);
    EXPECT_EQ(g.entities.kind, kind_brownie);
    EXPECT_EQ(g.entities.next, nullptr);
    EXPECT_EQ(g.entities.talk_limit, 0);
    // The first pass's turn was the second brownie's: it started at (30, 30)
    // and a creature step moves at most one pixel.
    EXPECT_LE(std::abs(g.entities.x - 30) + std::abs(g.entities.y - 30), 1);
    EXPECT_EQ(g.tick, 1);
    // The room's own record is left as it was.
    EXPECT_EQ(fields(*further), second);
}

TEST(LoadRoom, ObstacleListsFollowTheTable)
{
    struct {
        int room;
        size_t count;
        std::vector<int> first, last;
    } cases[] = {
        {1, 4, {90, 90, 50, 90}, {-20, -20, 50, 60}},
        {2, 7, {0, 0, 0, 0}, {0, 110, 240, 20}},
        {4, 1, {0, 0, 240, 90}, {0, 0, 240, 90}},
        {9, 5, {0, 0, 150, 70}, {0, 110, 240, 50}},
        {12, 6, {0, 0, 0, 0}, {110, 0, 50, 94}},
        {20, 7, {0, 0, 0, 0}, {140, 110, 100, 50}},
        {26, 2, {0, 0, 25, 160}, {170, 0, 75, 160}},
        {29, 5, {0, 0, 20, 160}, {0, 80, 40, 80}},
        {31, 4, {0, 0, 40, 160}, {0, 80, 110, 60}},
    };
    loaded l;
    reset_host();
    for (auto& c : cases) {
        // A marker value, so a write by load_room to reserved would show.
        l.obstacles.reserved = 777;
        load(l, c.room);
        auto got = rects(l.obstacles);
        ASSERT_EQ(got.size(), c.count) << c.room;
        EXPECT_EQ(got.front(), c.first) << c.room;
        EXPECT_EQ(got.back(), c.last) << c.room;
        EXPECT_EQ(l.obstacles.reserved, 777) << "room loading never writes reserved";
    }
    load(l, 29);
    // Room 29's third rectangle is wider than the 240-pixel screen; the table value is expected as
    // it stands.
    EXPECT_EQ(rects(l.obstacles)[2], (std::vector<int>{0, 0, 250, 20}));
}

TEST(LoadRoom, EntityRecordsOfTheTable)
{
    struct {
        int room;
        std::vector<int> want;
    } cases[] = {
        {1, {220, 20, 20, 20, dir_south, kind_ooze, 0, 0, 0, 0}},
        {5, {130, 100, 20, 20, dir_south, kind_none, 0, 0, 0, 0}},
        {13, {120, 80, 25, 25, dir_south, kind_ghost, 0, 0, 0, 2}},
        {18, {80, 80, 20, 2, dir_south, kind_greengnome, 0, 0, 0, 1}},
        {21, {80, 80, 20, 2, dir_south, -15, 0, 0, 0, 1}},
        {27, {60, 30, 25, 25, dir_south, kind_bartendergnome, 0, 0, 0, 3}},
        {31, {100, 70, 30, 30, dir_south, kind_chest2, 0, 0, 1, 0}},
    };
    loaded l;
    reset_host();
    for (auto& c : cases) {
        // Every field and the link are filled with junk first, so the check shows the load writes
        // every compared field and a null link for a one-record room.
        l.entities = entity{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, &l.erased};
        load(l, c.room);
        EXPECT_EQ(fields(l.entities), c.want) << c.room;
        EXPECT_EQ(l.entities.next, nullptr) << c.room;
    }
}

TEST(LoadRoom, RoomsOutsideTheTableLeaveOnlyABlackScreen)
{
    for (int room : {0, 32, -1}) {
        loaded l;
        reset_host();
        // Room 2 is loaded first so there are further records whose survival a bad room number can
        // be checked against.
        load(l, 2);   // the previous room's further records
        const entity* further_entity = l.entities.next;
        const obstacle* further_obstacle = l.obstacles.next;
        auto head_fields = fields(l.entities);
        auto further_fields = fields(*further_entity);
        auto all_rects = rects(l.obstacles);
        int colour = l.bg_colour;

        reset_host(sentinel);
        load(l, room);
        // 240 * 160 = 38400 pixels, so every pixel was blacked over the sentinel, while the
        // records and the colour stay as room 2 left them.
        EXPECT_EQ(count_colour(0x0000), 240 * 160) << room;
        EXPECT_EQ(l.bg_colour, colour);
        EXPECT_EQ(fields(l.entities), head_fields);
        EXPECT_EQ(l.entities.next, further_entity);
        EXPECT_EQ(fields(*further_entity), further_fields);
        EXPECT_EQ(further_entity->next, nullptr);
        EXPECT_EQ(l.obstacles.next, further_obstacle);
        EXPECT_EQ(rects(l.obstacles), all_rects);
    }
}

TEST(LoadRoom, LoadingTwiceGivesTheSameRecordsAndPicture)
{
    // Rooms 1 to 31 are the table's range; 0 and 32 fall outside it, as the previous test shows.
    for (int room = 1; room <= 31; ++room) {
        loaded a, b;
        reset_host(sentinel);
        load(a, room);
        std::vector<uint16_t> first(std::begin(host.framebuffer), std::end(host.framebuffer));
        auto first_rects = rects(a.obstacles);
        // The screen is not reset between the two loads, so the second picture is compared with
        // the first as drawn over it.
        load(b, room);
        EXPECT_EQ(fields(a.entities), fields(b.entities)) << room;
        EXPECT_EQ(first_rects, rects(b.obstacles)) << room;
        EXPECT_EQ(a.bg_colour, b.bg_colour) << room;
        EXPECT_TRUE(std::equal(first.begin(), first.end(), std::begin(host.framebuffer))) << room;
    }
}

TEST(LoadRoom, ARoomChangeStartsTheRoomAfresh)
{
    // What the game changed in the working record is gone on the next entry.
    game_state g;
    start_in_room(g, 12, 130, 100);
    // Standing at (130, 100) facing south, one stroke clears the red gnome's kind in the working
    // record only; the reload below restores it from the table.
    run_passes(g, "B", 1);   // the red gnome is hit
    EXPECT_EQ(g.entities.kind, kind_none);
    int room = 12;
    load_room(&room, &g.bg_colour, &g.entities, &g.obstacles, &g.erased_entities);
    EXPECT_EQ(g.entities.kind, kind_redgnome);
}
