// The key-script parser, on the input as script text. (Reading script
// files around their limits is fuzz_key_script_files.)
#include "key_script.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

[[noreturn]] void finding(const std::string& what)
{
    std::fprintf(stderr, "fuzz_key_script: %s\n", what.c_str());
    std::abort();
}

// What any parsed step must be.
void check_steps(const std::vector<key_step>& steps)
{
    for (const key_step& s : steps) {
        if (s.passes < 1)
            finding("a step of " + std::to_string(s.passes) + " passes");
        if (s.keyinput & ~0x03ffu)
            finding("a key register with bits above the ten keys");
    }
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
    return 0;
}
