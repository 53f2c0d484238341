// What a fuzz target found: said on standard error, then abort(), which
// libFuzzer (and the replay driver, by its exit) report with the input.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

[[noreturn]] inline void finding(const char* target, const std::string& what)
{
    std::fprintf(stderr, "%s: %s\n", target, what.c_str());
    std::abort();
}
