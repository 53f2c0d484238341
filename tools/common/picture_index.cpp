/*
 * Looks up a picture by name with a linear scan of the index, matching names exactly.
 */
#include "picture_index.h"

#include <cstring>

const picture_info* find_picture(const char* name)
{
    for (int i = 0; i < picture_index_count; ++i)
        if (std::strcmp(picture_index[i].name, name) == 0)
            return &picture_index[i];
    return nullptr;
}
