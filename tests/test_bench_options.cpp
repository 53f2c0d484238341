// The benchmark's command line: it takes no options, says so on --help and
// refuses anything else in one line before it starts measuring.
#include "run_tool.h"

#include <algorithm>
#include <gtest/gtest.h>

TEST(BenchOptions, HelpAndUnknownOptionsStopBeforeMeasuring)
{
    const struct { const char* args; int status; const char* says; } cases[] = {
        {"--help", 0, "Usage:"},
        {"-h", 0, "Usage:"},
        {"--bogus", 2, "--bogus"},
        {"--rooms 5", 2, "--rooms"},
        {"12", 2, "12"},
        {"--help > /dev/full", 1, "elfshore-bench: cannot write standard output: "},
        {"--help >&-", 1, "elfshore-bench: cannot write standard output: it is closed\n"},
    };
    for (const auto& c : cases) {
        tool_run run = run_tool(std::string(BENCH_PATH) + " " + c.args);
        EXPECT_EQ(run.status, c.status) << c.args << ": " << run.err;
        EXPECT_NE((run.out + run.err).find(c.says), std::string::npos) << c.args << ": " << run.out << run.err;
        EXPECT_EQ(run.out.find("passes/s"), std::string::npos) << c.args << ": the benchmark started";
        if (c.status == 2)   // one line, naming the tool
            EXPECT_TRUE(run.err.rfind("elfshore-bench: ", 0) == 0 && std::count(run.err.begin(), run.err.end(), '\n') == 1)
                << c.args << ": " << run.err;
    }
}
