// The list of every picture the game has, for the host tools.
#pragma once

#include "picture.h"

struct picture_info {
    const char* name;       // "draw_tree2"
    const char* family;     // folder under assets/
    const picture* pic;
    bool present;           // its PNG exists
    int stored;             // stored pixels
};

extern const picture_info picture_index[];
extern const int picture_index_count;

/// The entry named `name`, or null.
const picture_info* find_picture(const char* name);
