// The creature step: the turn rule, the move with its erase square, bounds
// and obstacles, and the frame schedules, on a step built from recording
// pictures so each case shows what was drawn where.
#include "creature_step.h"
#include "screen_fixture.h"

#include <gtest/gtest.h>
#include <climits>
#include <vector>

namespace {

// ---- recording pictures -------------------------------------------------

struct drawn {
    // The id of the record template that ran. Ids start at 1, so the tests can use 0 in their
    // expected-picture fields to mean nothing was drawn.
    int picture;
    int anchor;
    // The defaulted equality lets EXPECT_EQ compare whole vectors of drawings, picture and anchor
    // together.
    bool operator==(const drawn&) const = default;
};
// Every recording picture appends here and nothing removes entries, so each test clears it before
// the step whose drawings it checks.
std::vector<drawn> drawings;

// Each id instantiates a separate plain void(int) function, which can fill a frame_schedule slot;
// the id it pushes tells which slot the step called and at what anchor.
template <int id> void record(int anchor) { drawings.push_back({id, anchor}); }

enum { stand = 1, south1, south2, south3, other1, other2 };

// As the frame tests below expect: the standing picture, three south phases, then two phases
// shared by north, east and west.
constexpr frame_schedule three_phases = {
    record<stand>, {record<south1>, record<south2>, record<south3>}, {record<other1>, record<other2>}};
// With the third south slot null, FrameForEachCounter expects south at counter 20 to draw nothing
// and reset the counter to 0, so the south cycle ends after two phases.
constexpr frame_schedule two_phases = {
    record<stand>, {record<south1>, record<south2>, nullptr}, {record<other1>, record<other2>}};

// The five values creature_step reads and writes through pointers; both counters start at 0 unless
// a case sets them.
struct stepper {
    int x, y, direction, ai_counter = 0, anim_counter = 0;
};

// Defaults used by most cases: three phases, no obstacles, room colour 0x0421 and room 0, with
// turn_by_seed as the turn rule.
void step(stepper& c, const frame_schedule& s = three_phases, const obstacle& obstacles = no_obstacles,
          int bg = 0x0421, int room = 0)
{
    creature_step(s, turn_by_seed, &c.ai_counter, &c.x, &c.y, &c.direction, &c.anim_counter, bg, obstacles, room);
}

// The screen as it must be after `fill` everywhere and a 30 x 30 square of
// `bg` at (sx, sy), by plain offset arithmetic.
std::vector<uint16_t> screen_with_square(uint16_t fill, int sx, int sy, uint16_t bg)
{
    // Only offsets outside 0..38399 are dropped. A square running past column 239 therefore
    // continues at the left of the next row, as the step's own painting does: sx 220 with c 20
    // gives column 0 of row sy + r + 1.
    std::vector<uint16_t> s(240 * 160, fill);
    for (int r = 0; r < 30; ++r)
        for (int c = 0; c < 30; ++c) {
            long o = sx + c + 240L * (sy + r);
            if (o >= 0 && o < 240 * 160)
                s[o] = bg;
        }
    return s;
}

// ---- the turn rule ------------------------------------------------------

// A step blocked at a bound leaves x alone, so turn_seed = (ai_counter + 1) * x.
// Going north the creature stands at row 21, going south at row 139.
TEST(CreatureStep, TurnRuleDivisorsAndSignedSeeds)
{
    struct {
        const char* what;
        int ai_counter, x, facing, want;
    } cases[] = {
        {"40 faces south", 0, 40, dir_north, dir_south},
        {"43 faces west", 0, 43, dir_north, dir_west},
        {"42 faces north", 0, 42, dir_south, dir_north},
        {"41 faces east", 0, 41, dir_north, dir_east},
        {"40 before 43", 0, 40 * 43, dir_north, dir_south},
        {"43 before 42", 0, 43 * 42, dir_south, dir_west},
        {"42 before 41", 0, 42 * 41, dir_south, dir_north},
        {"no divisor keeps the facing", 0, 47, dir_north, dir_north},
        {"the counter after its increment: 2 * 20", 1, 20, dir_north, dir_south},
        {"may keep the facing it had", 0, 42, dir_north, dir_north},
        {"zero column", 0, 0, dir_north, dir_south},
        {"counter wrapped to zero", -1, 12345, dir_north, dir_south},
        {"negative 40", 0, -40, dir_north, dir_south},
        {"negative 43", 0, -43, dir_north, dir_west},
        {"negative 42", 0, -42, dir_south, dir_north},
        {"negative 41", 0, -41, dir_north, dir_east},
        {"negative, none", 0, -47, dir_north, dir_north},
        // Products past 2^31 read as negative ints; read unsigned these would
        // give south, north, nothing and south.
        {"wrapped -1294967296, none", 2, 1000000000, dir_north, dir_north},
        {"wrapped -1294967188, west", 2, 1000000036, dir_north, dir_west},
        {"wrapped -1294967200, south", 2, 1000000032, dir_north, dir_south},
        {"wrapped -1884901536, north", 10, 1000000032, dir_south, dir_north},
        {"counter wrapped to INT_MIN", INT_MAX, 1, dir_north, dir_north},
    };
    for (const auto& t : cases) {
        reset_host();
        drawings.clear();
        // Row 21 going north and row 139 going south block the move, so x stays as given. Example:
        // ai_counter 1 and x 20 give seed 2 * 20 = 40, which meets 40 and turns south.
        stepper c{t.x, t.facing == dir_north ? 21 : 139, t.facing, t.ai_counter};
        step(c);
        EXPECT_EQ(c.direction, t.want) << t.what;
        EXPECT_EQ(c.x, t.x) << t.what;
        EXPECT_EQ(c.y, t.facing == dir_north ? 21 : 139) << t.what;
        // The unsigned add keeps the INT_MAX case defined and expects INT_MIN after the increment.
        EXPECT_EQ(c.ai_counter, (int)((unsigned)t.ai_counter + 1u)) << t.what;
    }
}

// ---- move, erase square, bounds and obstacles ---------------------------

// A screen of white; the step paints its square in the room colour and
// draws one recorded picture.
TEST(CreatureStep, MoveEraseSquareBoundsAndObstacles)
{
    static const obstacle second = {100, 50, 50, 50, 0, nullptr};   // holds x 101..149, y 51..99
    // A zero-sized rectangle never holds a point under the strict bounds, so any block in these
    // cases must come from following next to the second obstacle.
    const obstacle first = {0, 0, 0, 0, 0, &second};                 // holds nothing
    struct {
        const char* what;
        int x, y, direction;
        bool obstacles;
        int want_x, want_y;
        int square_x, square_y;   // INT_MIN: no square
    } cases[] = {
        {"north", 100, 60, dir_north, false, 100, 59, 100, 58},
        {"east", 100, 60, dir_east, false, 101, 60, 101, 59},
        {"south", 100, 60, dir_south, false, 100, 61, 99, 61},
        {"west", 100, 60, dir_west, false, 99, 60, 99, 61},
        {"north onto the last free row", 100, 22, dir_north, false, 100, 21, 100, 20},
        {"east onto the last free column", 218, 60, dir_east, false, 219, 60, 219, 59},
        {"south onto the last free row", 100, 138, dir_south, false, 100, 139, 99, 139},
        {"west onto the last free column", 22, 60, dir_west, false, 21, 60, 21, 61},
        {"north at the bound", 100, 21, dir_north, false, 100, 21, 100, 19},
        {"east at the bound, square continues on the next row", 219, 60, dir_east, false, 219, 60, 220, 59},
        {"east past column 211 also wraps", 211, 60, dir_east, false, 212, 60, 212, 59},
        {"south at the bound, square cut at the bottom", 100, 139, dir_south, false, 100, 139, 99, 140},
        {"west at the bound", 21, 60, dir_west, false, 21, 60, 20, 61},
        {"only the moved coordinate is bounded", 300, 60, dir_south, false, 300, 61, 299, 61},
        {"east into the second obstacle", 100, 60, dir_east, true, 100, 60, 101, 59},
        {"north onto its edge row is free", 121, 101, dir_north, true, 121, 100, 121, 99},
        {"north into it", 121, 100, dir_north, true, 121, 100, 121, 98},
        {"south into it", 121, 50, dir_south, true, 121, 50, 120, 51},
        {"west into it", 150, 70, dir_west, true, 150, 70, 149, 71},
        {"standing", 100, 60, dir_stand, false, 100, 60, INT_MIN, 0},
        {"no direction", 100, 60, 0, false, 100, 60, INT_MIN, 0},
        {"unknown direction", 100, 60, 9, false, 100, 60, INT_MIN, 0},
    };
    // White everywhere, so the only change a step can make is its square in 0x0421. The square is
    // placed from the attempted position before a blocked move is undone: north at row 21 tries
    // row 20, and its square starts at row 19.
    for (const auto& t : cases) {
        reset_host(0x7fff);
        drawings.clear();
        // seed = 1 * x: none of these columns meets a divisor.
        stepper c{t.x, t.y, t.direction};
        step(c, three_phases, t.obstacles ? first : no_obstacles, 0x0421);
        EXPECT_EQ(c.x, t.want_x) << t.what;
        EXPECT_EQ(c.y, t.want_y) << t.what;
        EXPECT_EQ(c.direction, t.direction) << t.what;
        EXPECT_EQ(c.ai_counter, 1) << t.what;
        std::vector<uint16_t> want = t.square_x == INT_MIN ? std::vector<uint16_t>(240 * 160, 0x7fff)
                                                           : screen_with_square(0x7fff, t.square_x, t.square_y, 0x0421);
        EXPECT_TRUE(screen_copy() == want) << t.what;
        // This relies on dir_north through dir_stand being consecutive values. Directions 0 and 9
        // fall outside that range, and the cases expect neither a square nor a picture for them.
        bool draws = t.direction >= dir_north && t.direction <= dir_stand;
        ASSERT_EQ(drawings.size(), draws ? 1u : 0u) << t.what;
        if (draws)
            EXPECT_EQ(drawings[0].anchor, offset_of(t.want_x, t.want_y)) << t.what;
    }
}

// The square anchored at (220, 59) covers columns 220..239 on rows 59..88 (20 x 30). Its other 10
// columns of each row land at columns 0..9 one row down, rows 60..89 (10 x 30). That makes 600 +
// 300 = 900 pixels.
TEST(CreatureStep, SquareAtTheRightBoundPaintsTheLeftEdgeOfTheNextRow)
{
    reset_host(0x7fff);
    stepper c{219, 60, dir_east};
    step(c, three_phases, no_obstacles, 0x0421);
    for (int y = 59; y <= 88; ++y)
        for (int x = 220; x <= 239; ++x)
            ASSERT_EQ(host.framebuffer[offset_of(x, y)], 0x0421) << x << "," << y;
    for (int y = 60; y <= 89; ++y)
        for (int x = 0; x <= 9; ++x)
            ASSERT_EQ(host.framebuffer[offset_of(x, y)], 0x0421) << x << "," << y;
    EXPECT_EQ(count_colour(0x0421), 900);
}

// Each blocked step still draws the north phase and advances the animation counter. The square is
// repainted at the same (101, 19) each time, so the screen shows a single square.
TEST(CreatureStep, PressingAgainstABoundRepaintsTheSameSquare)
{
    reset_host(0x7fff);
    drawings.clear();
    stepper c{101, 21, dir_north};
    for (int i = 0; i < 5; ++i)
        step(c);
    EXPECT_EQ(c.y, 21);
    EXPECT_EQ(c.direction, dir_north);   // seeds 101, 202, ..., 505 meet no divisor
    // Five drawing steps from 0 stay inside the first phase (0..9), so each one increments the
    // counter.
    EXPECT_EQ(c.anim_counter, 5);
    EXPECT_TRUE(screen_copy() == screen_with_square(0x7fff, 101, 19, 0x0421));
    EXPECT_EQ(drawings.size(), 5u);
}

// ---- frame schedules ------------------------------------------------------

TEST(CreatureStep, FrameForEachCounter)
{
    // Counters below 0 still fall in the first phase and increment. Counters past the last phase
    // draw nothing and reset to 0, even at INT_MAX. Standing draws its picture and leaves the
    // counter alone. Direction 0 draws nothing and keeps the counter.
    struct {
        const frame_schedule* schedule;
        int direction, counter;
        int want_picture;   // 0: nothing drawn
        int want_counter;
    } cases[] = {
        {&three_phases, dir_south, -5, south1, -4},
        {&three_phases, dir_south, 0, south1, 1},
        {&three_phases, dir_south, 9, south1, 10},
        {&three_phases, dir_south, 10, south2, 11},
        {&three_phases, dir_south, 19, south2, 20},
        {&three_phases, dir_south, 20, south3, 21},
        {&three_phases, dir_south, 29, south3, 30},
        {&three_phases, dir_south, 30, 0, 0},
        {&three_phases, dir_south, INT_MAX, 0, 0},
        {&three_phases, dir_east, 9, other1, 10},
        {&three_phases, dir_north, 10, other2, 11},
        {&three_phases, dir_west, 19, other2, 20},
        {&three_phases, dir_east, 20, 0, 0},
        {&three_phases, dir_stand, 25, stand, 25},
        {&three_phases, dir_stand, 1000, stand, 1000},
        {&three_phases, 0, 5, 0, 5},
        {&two_phases, dir_south, 9, south1, 10},
        {&two_phases, dir_south, 19, south2, 20},
        {&two_phases, dir_south, 20, 0, 0},
        {&two_phases, dir_west, 0, other1, 1},
    };
    for (const auto& t : cases) {
        drawings.clear();
        stepper c{100, 60, t.direction, 0, t.counter};
        step(c, *t.schedule);
        EXPECT_EQ(c.anim_counter, t.want_counter) << t.direction << " at " << t.counter;
        if (t.want_picture == 0)
            EXPECT_TRUE(drawings.empty()) << t.direction << " at " << t.counter;
        else
            EXPECT_EQ(drawings, (std::vector<drawn>{{t.want_picture, offset_of(c.x, c.y)}}))
                << t.direction << " at " << t.counter;
    }
}

// The pictures of 2 x `cycle` steps from counter 0: one blank step ends
// each cycle.
TEST(CreatureStep, CycleLengths)
{
    // Each phase lasts 10 steps, so phases[k / 10] names the expected picture. A cycle is 10 per
    // phase plus one blank reset step: 31 with three south phases, 21 with two. Over 62 steps,
    // south from row 40 stops at 102 and north from 100 stops at 38, clear of rows 20 and 139.
    struct {
        const frame_schedule* schedule;
        int direction, cycle;
        std::vector<int> phases;
        int y;   // far enough from the bounds for 62 free steps
    } cases[] = {
        {&three_phases, dir_south, 31, {south1, south2, south3}, 40},
        {&three_phases, dir_east, 21, {other1, other2}, 80},
        {&three_phases, dir_north, 21, {other1, other2}, 100},
        {&three_phases, dir_west, 21, {other1, other2}, 80},
        {&two_phases, dir_south, 21, {south1, south2}, 40},
        {&two_phases, dir_east, 21, {other1, other2}, 80},
    };
    for (const auto& t : cases) {
        stepper c{120, t.y, t.direction};
        for (int i = 0; i < 2 * t.cycle; ++i) {
            drawings.clear();
            step(c, *t.schedule);
            int k = i % t.cycle;
            if (k == t.cycle - 1) {
                EXPECT_TRUE(drawings.empty()) << "step " << i;
                EXPECT_EQ(c.anim_counter, 0) << "step " << i;
            } else {
                ASSERT_EQ(drawings.size(), 1u) << "step " << i;
                EXPECT_EQ(drawings[0].picture, t.phases[k / 10]) << "step " << i;
            }
        }
        // Every step increments ai_counter once, blank steps included.
        EXPECT_EQ(c.ai_counter, 2 * t.cycle);
    }
}

// The picture follows the direction after the turn, in the same step.
TEST(CreatureStep, TurnChangesTheScheduleAtOnce)
{
    // In the first case, ai 1 becomes 2 and the seed is 2 * 220 = 440, which meets 40 and turns
    // south. Counter 20 is then read against the three south phases, giving south3, where two east
    // phases would have given a blank.
    struct {
        const char* what;
        int x, y, direction, ai_counter, anim_counter;
        int want_direction, want_picture, want_counter;
    } cases[] = {
        // Blocked east at x 219: seed (ai + 1) * 220.
        {"east at 20 turns south: third picture", 219, 60, dir_east, 1, 20, dir_south, south3, 21},   // seed 440
        {"east at 20 keeps east: blank", 219, 60, dir_east, 0, 20, dir_east, 0, 0},                   // seed 220
        // Blocked south at y 139: seed (ai + 1) * x.
        {"south at 25 turns west: blank", 43, 139, dir_south, 0, 25, dir_west, 0, 0},
        {"south at 15 turns north: second", 42, 139, dir_south, 0, 15, dir_north, other2, 16},
        {"north turns south: first south picture", 100, 21, dir_north, 3, 0, dir_south, south1, 1},  // seed 400
    };
    for (const auto& t : cases) {
        drawings.clear();
        stepper c{t.x, t.y, t.direction, t.ai_counter, t.anim_counter};
        step(c);
        EXPECT_EQ(c.direction, t.want_direction) << t.what;
        EXPECT_EQ(c.anim_counter, t.want_counter) << t.what;
        // Blocked moves are undone, so every picture here is anchored at the starting position.
        if (t.want_picture == 0)
            EXPECT_TRUE(drawings.empty()) << t.what;
        else
            EXPECT_EQ(drawings, (std::vector<drawn>{{t.want_picture, offset_of(t.x, t.y)}})) << t.what;
    }
}

// Standing skips the move and the bound test, so the seed never gets a chance to turn it.
// ai_counter still counts -1, 0, 1, 2 over three steps.
TEST(CreatureStep, StandingNeverMovesTurnsOrErases)
{
    reset_host(0x7fff);
    drawings.clear();
    stepper c{0, 21, dir_stand, -1, 7};   // seed 0 would turn a blocked creature south
    for (int i = 0; i < 3; ++i)
        step(c);
    EXPECT_EQ(c.direction, dir_stand);
    EXPECT_EQ(c.x, 0);
    EXPECT_EQ(c.y, 21);
    EXPECT_EQ(c.ai_counter, 2);
    EXPECT_EQ(c.anim_counter, 7);
    EXPECT_EQ(count_colour(0x7fff), 240 * 160);
    EXPECT_EQ(drawings, (std::vector<drawn>(3, {stand, offset_of(0, 21)})));
}

// ---- the subtract picture of a standing creature -------------------------

test_picture* ghostly;
// Schedule slots take only the anchor, so the picture reaches the draw call through this global,
// which must be set before any step uses ghost_like.
void draw_ghostly(int anchor) { draw_picture(ghostly->pic, anchor); }

TEST(CreatureStep, SubtractPictureDrawnTwiceRestoresTheScreen)
{
    // Greys over white and red borrow between channels and set bit 15.
    test_picture t = make_picture({".###.", "#####", "##.##", "#####"}, 0x0842, true);
    ghostly = &t;
    const frame_schedule ghost_like = {draw_ghostly, {draw_ghostly, draw_ghostly, draw_ghostly},
                                       {draw_ghostly, draw_ghostly}};
    reset_host();
    // Three colours repeat by offset, so neighbouring results differ and a misplaced write or read
    // would show.
    for (int i = 0; i < 240 * 160; ++i)
        host.framebuffer[i] = (uint16_t)(i % 3 == 0 ? 0x7fff : i % 3 == 1 ? 0x001f : 0x1234);
    std::vector<uint16_t> before = screen_copy();
    stepper c{100, 60, dir_stand};
    step(c, ghost_like);
    EXPECT_FALSE(screen_copy() == before);
    // In 16 bits, 0x0842 - 0x7fff = 0x0842 + 0x8001 = 0x8843.
    EXPECT_EQ(host.framebuffer[offset_of(102, 60)], 0x8843);   // 0x0842 - 0x7fff borrows into bit 15
    // The second draw writes v - (v - s) = s modulo 2^16, so each covered pixel returns exactly to
    // its first colour.
    step(c, ghost_like);
    EXPECT_TRUE(screen_copy() == before);
}

} // namespace
