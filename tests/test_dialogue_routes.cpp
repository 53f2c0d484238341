// The headless runner plays from power-on to a talking character and an
// item with the key scripts of tests/keys, and its screenshots show their
// messages over the room.
#include "png_io.h"
#include "rooms.h"
#include "screen_fixture.h"
#include "screen_ops.h"
#include "text.h"

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

struct headless_run {
    nlohmann::json state;
    rgba_image screen;
};

// Runs elfshore-headless with the key scripts in order and reads back its
// state line and its screenshot, which stays in dialogue_shots/ of the test
// build folder for a look.
headless_run run_headless(const std::vector<std::string>& scripts, const std::string& shot_name)
{
    fs::create_directories("dialogue_shots");
    std::string png = (fs::current_path() / "dialogue_shots" / shot_name).string();
    std::string cmd = std::string(HEADLESS_PATH) + " --state --png " + png;
    for (const std::string& s : scripts)
        cmd += " --keys " + std::string(ELFSHORE_TEST_DIR) + "/keys/" + s;
    headless_run run;
    FILE* out = popen(cmd.c_str(), "r");
    if (!out)
        throw std::runtime_error("cannot run " + cmd);
    std::string text;
    char buf[512];
    while (size_t n = fread(buf, 1, sizeof buf, out))
        text.append(buf, n);
    if (pclose(out) != 0)
        throw std::runtime_error(cmd + " failed:\n" + text);
    run.state = nlohmann::json::parse(text);
    run.screen = read_png(png);
    return run;
}

// The screen a talk leaves: the room drawn in full, the message over it.
rgba_image room_with_message(int room, int colour, void (*message)(int))
{
    reset_host();
    clearscreen_full(room, colour);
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

TEST(DialogueRoutes, BartenderOfRoom27SaysHisThreeLinesInTurn)
{
    struct { int talks; void (*message)(int); int counter_after; } cases[] = {
        {1, draw_bartendergnometext1, 1},
        {2, draw_bartendergnometext2, 2},
        {3, draw_bartendergnometext3, 0},
    };
    for (auto c : cases) {
        std::vector<std::string> scripts = {"to_bartender27.keys"};
        scripts.insert(scripts.end(), c.talks, "talk.keys");
        headless_run run = run_headless(scripts, "bartender27_talk" + std::to_string(c.talks) + ".png");
        ASSERT_EQ(run.state["room"], 27);
        EXPECT_EQ(run.state["entity"]["kind"], kind_bartendergnome);
        EXPECT_EQ(run.state["entity"]["talk_counter"], c.counter_after);
        rgba_image want = room_with_message(27, run.state["bg_colour"], c.message);
        EXPECT_TRUE(run.screen.pixels == want.pixels)
            << "talk " << c.talks << ": " << first_difference(run.screen, want);
    }
}

TEST(DialogueRoutes, BagOfRoom17IsTakenWithItsMessage)
{
    headless_run run = run_headless({"to_bag17.keys", "talk.keys"}, "bag17.png");
    ASSERT_EQ(run.state["room"], 17);
    EXPECT_EQ(run.state["entity"]["kind"], kind_none);
    rgba_image want = room_with_message(17, run.state["bg_colour"], draw_bagtext1);
    EXPECT_TRUE(run.screen.pixels == want.pixels) << first_difference(run.screen, want);
}

}  // namespace
