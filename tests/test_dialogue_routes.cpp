// The headless runner plays from power-on to each talking character and to
// the bag with the key scripts of tests/keys, and its screenshots show their
// messages over the room.
#include "png_io.h"
#include "run_tool.h"
#include "rooms.h"
#include "screen_fixture.h"
#include "screen_ops.h"
#include "text.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

struct talk_run {
    nlohmann::json state;
    rgba_image screen;
};

// Runs elfshore-headless with the key scripts in order and reads back its
// state line and its screenshot, which stays in tests/dialogue_shots/ of
// the build folder for a look.
talk_run run_headless(const std::vector<std::string>& scripts, const std::string& shot_name)
{
    fs::path shots = fs::path(ELFSHORE_TEST_BUILD_DIR) / "dialogue_shots";
    fs::create_directories(shots);
    std::string png = (shots / shot_name).string();
    std::string cmd = std::string(HEADLESS_PATH) + " --state --png " + png;
    for (const std::string& s : scripts)
        cmd += " --keys " + std::string(ELFSHORE_TEST_DIR) + "/keys/" + s;
    talk_run run;
    tool_run ran = run_tool(cmd);
    if (ran.status != 0)
        throw std::runtime_error(cmd + " failed:\n" + ran.err);
    run.state = nlohmann::json::parse(ran.out);
    run.screen = read_png(png);
    return run;
}

// The screen a talk leaves: the room drawn in full, the message (if any)
// over it.
rgba_image room_with_message(int room, int colour, void (*message)(int))
{
    reset_host();
    clearscreen_full(room, colour);
    if (message)
        message(0);
    return screen_image(host.framebuffer);
}

// Where two screenshots differ, for the failure message.
std::string first_difference(const rgba_image& a, const rgba_image& b)
{
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 240; ++x)
            if (!std::equal(a.at(x, y), a.at(x, y) + 3, b.at(x, y)))
                return "first difference at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
    return "no difference";
}

// Each talking character of the rooms the exits reach, talked to once and
// more times in a row: the screen after the last talk, the partner's kind
// and the talk counter after it.
TEST(DialogueRoutes, EveryReachablePartnerSaysItsLinesInTurn)
{
    struct route_case {
        const char* walk;
        int talks;
        int room;
        void (*message)(int);
        int kind_after;
        int counter_after;
    } cases[] = {
        {"to_brownie2", 1, 2, draw_brownietext1, kind_brownie, 0},   // talk limit 0: always the first line
        {"to_brownie2", 2, 2, draw_brownietext1, kind_brownie, 0},
        {"to_brownie9", 1, 9, draw_brownietext1, kind_brownie, 1},
        {"to_brownie9", 2, 9, draw_brownietext2, kind_brownie, 0},
        {"to_redgnome12", 1, 12, draw_redgnometext1, kind_redgnome, 1},
        {"to_redgnome12", 2, 12, draw_redgnometext2, kind_redgnome, 0},
        {"to_bag17", 1, 17, draw_bagtext1, kind_none, 0},
        {"to_bag17", 2, 17, nullptr, kind_none, 0},                  // taken: the room, no message
        {"to_greengnome18", 1, 18, draw_greengnometext1, kind_greengnome, 0},
        {"to_greengnome18", 2, 18, draw_greengnometext1, kind_greengnome, 0},
        {"to_bartender27", 1, 27, draw_bartendergnometext1, kind_bartendergnome, 1},
        {"to_bartender27", 2, 27, draw_bartendergnometext2, kind_bartendergnome, 2},
        {"to_bartender27", 3, 27, draw_bartendergnometext3, kind_bartendergnome, 0},
        {"to_redfatgnome28", 1, 28, draw_redfatgnometext1, kind_redfatgnome, 1},
        {"to_redfatgnome28", 2, 28, draw_redfatgnometext2, kind_redfatgnome, 2},
        {"to_redfatgnome28", 3, 28, draw_redfatgnometext3, kind_redfatgnome, 0},
    };
    for (const route_case& c : cases) {
        std::string name = std::string(c.walk).substr(3) + "_talk" + std::to_string(c.talks);
        std::vector<std::string> scripts = {std::string(c.walk) + ".keys"};
        scripts.insert(scripts.end(), c.talks, "talk.keys");
        talk_run run = run_headless(scripts, name + ".png");
        ASSERT_EQ(run.state["room"], c.room) << name;
        EXPECT_EQ(run.state["entity"]["kind"], c.kind_after) << name;
        EXPECT_EQ(run.state["entity"]["talk_counter"], c.counter_after) << name;
        rgba_image want = room_with_message(c.room, run.state["bg_colour"], c.message);
        EXPECT_TRUE(run.screen.pixels == want.pixels) << name << ": " << first_difference(run.screen, want);
    }
}

}  // namespace
