// The one host machine: framebuffer, key register and work counters.
#include "screen.h"

host_machine host = {{}, 0x03ff, 0, 0, 0, 0, nullptr};
