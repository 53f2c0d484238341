// What any key-script step a reader gives must be, for the key-script targets.
#pragma once

#include "finding.h"
#include "key_script.h"

#include <string>
#include <vector>

/// What any parsed key-script step must be.
inline void check_steps(const char* target, const std::vector<key_step>& steps)
{
    for (const key_step& s : steps) {
        if (s.passes < 1)
            finding(target, "a step of " + std::to_string(s.passes) + " passes");
        if (s.keyinput & ~0x03ffu)
            finding(target, "a key register with bits above the ten keys");
    }
}
