// The key-script parser, on the input as script text, held to the plain
// reading of the same rules (key_steps.h), at the tools' line limit and at
// one the input can reach. (Reading script files around their limits is
// fuzz_key_script_files.)
#include "key_script.h"
#include "key_steps.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

[[noreturn]] void finding(const std::string& what)
{
    ::finding("fuzz_key_script", what);
}

void check_steps(const std::vector<key_step>& steps)
{
    ::check_steps("fuzz_key_script", steps);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    try {
        check_steps(parse_key_script(text, "fuzz.keys"));
    } catch (const key_script_error& e) {
        if (std::string(e.what()).rfind("fuzz.keys:", 0) != 0)
            finding(std::string("an error that names no script: ") + e.what());
    }
    // At the tools' limits, and at limits small enough for the input to
    // reach: lines of 1 KiB at most.
    check_against_plain("fuzz_key_script", text, "fuzz.keys");
    check_against_plain("fuzz_key_script", text, "fuzz.keys", {1024, 16384});
    return 0;
}
