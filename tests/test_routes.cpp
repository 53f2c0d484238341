// Routes from power-on through the exits, played by the real headless
// runner from the key scripts in tests/routes: the room changes with their
// passes and anchors, and where the hero ends.
#include "records.h"
#include "run_tool.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

namespace {

// One route: the key scripts played in order in a single run, the room-change lines expected from
// --trace-rooms, and the end state. In each row elf_pos is elf_base plus elf_delta modulo 65536.
// For the shore route, 26615 + 65451 = 92066, and 92066 - 65536 = 26530.
struct route {
    const char* name;
    std::vector<const char*> scripts;
    std::vector<std::string> rooms;   // the --trace-rooms lines
    long passes;
    int room, elf_base, elf_delta, elf_pos, elf_direction;
};

// Shared by the caves route and the town route, since the town route plays caves.keys first and
// its trace begins with these same lines.
const std::vector<std::string> caves_rooms = {
    "pass=0 room=5 elf_pos=26530",    "pass=178 room=2 elf_pos=26615",  "pass=284 room=3 elf_pos=33246",
    "pass=418 room=4 elf_pos=33246",  "pass=457 room=8 elf_pos=32520",  "pass=588 room=9 elf_pos=26269",
    "pass=688 room=10 elf_pos=19350", "pass=749 room=11 elf_pos=16910", "pass=810 room=12 elf_pos=24021",
    "pass=811 room=11 elf_pos=19389", "pass=812 room=12 elf_pos=24021",
};

// Takes `a` by value, so appending `b` leaves caves_rooms itself untouched.
std::vector<std::string> plus(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// getline drops each '\n', so a final newline adds no empty line; a last line without a newline is
// still kept.
std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

} // namespace

TEST(Routes, FromPowerOnThroughTheExits)
{
    const route routes[] = {
        {"along the shore and back",
         {"shore.keys"},
         {"pass=0 room=5 elf_pos=26530", "pass=143 room=6 elf_pos=26406", "pass=358 room=7 elf_pos=26450",
          "pass=404 room=6 elf_pos=26615", "pass=615 room=5 elf_pos=26615"},
         700, 5, 26615, 65451, 26530, dir_west},
        {"through the caves to the house front", {"caves.keys"}, caves_rooms, 822, 12, 24021, 10, 24031, dir_east},
        {"on through the town",
         {"caves.keys", "town.keys"},
         plus(caves_rooms, {"pass=912 room=13 elf_pos=19070", "pass=974 room=12 elf_pos=25280",
                            "pass=1115 room=14 elf_pos=28830", "pass=1233 room=16 elf_pos=12047",
                            "pass=1254 room=19 elf_pos=19300", "pass=1285 room=16 elf_pos=16920",
                            "pass=1360 room=14 elf_pos=25300", "pass=1396 room=20 elf_pos=16920",
                            "pass=1457 room=21 elf_pos=16920"}),
         1462, 21, 16920, 1200, 18120, dir_south},
    };
    for (const route& r : routes) {
        // Built by appending: GCC 12 takes a chain of + on a string made
        // from a literal for a write past its end.
        std::string cmd = HEADLESS_PATH;
        cmd += " --trace-rooms --state";
        for (const char* s : r.scripts) {
            // Each script gets its own --keys, in the order listed in scripts.
            cmd += " --keys " ELFSHORE_TEST_DIR "/routes/";
            cmd += s;
        }
        tool_run run = run_tool(cmd);
        ASSERT_EQ(run.status, 0) << r.name << "\n" << run.err;
        std::vector<std::string> lines = lines_of(run.out);
        // The output is one line per room change, then one last line holding the --state JSON, so
        // the count is rooms + 1.
        ASSERT_EQ(lines.size(), r.rooms.size() + 1) << r.name << "\n" << run.out;
        for (size_t i = 0; i < r.rooms.size(); ++i)
            EXPECT_EQ(lines[i], r.rooms[i]) << r.name;
        // Only the last line is parsed; a trace line left over in its place makes parse throw and
        // fails the test.
        nlohmann::json state = nlohmann::json::parse(lines.back());
        EXPECT_EQ(state["passes"], r.passes) << r.name;
        EXPECT_EQ(state["room"], r.room) << r.name;
        EXPECT_EQ(state["elf_base"], r.elf_base) << r.name;
        EXPECT_EQ(state["elf_delta"], r.elf_delta) << r.name;
        EXPECT_EQ(state["elf_pos"], r.elf_pos) << r.name;
        EXPECT_EQ(state["elf_direction"], r.elf_direction) << r.name;
        // No route may end with the sword still out.
        EXPECT_EQ(state["sword_active"], 0) << r.name;
    }
}
