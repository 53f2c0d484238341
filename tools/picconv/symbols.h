// The C++ names the converter gives each picture in the code it writes.
#pragma once

#include "assets.h"

#include <vector>

/// Refuses pictures whose C++ names would not compile: a name that is no
/// identifier, one reserved to the compiler, one the picture model already
/// uses, or one that two pictures both make (draw_pic_x's run table and
/// draw_x_runs's record are both pic_x_runs). Every picture counts with its
/// record pic_S, its draw operation draw_S and its run table S_runs, whether
/// or not it owns a table now. Throws asset_error naming both pictures and
/// their manifests.
void refuse_unusable_symbols(const std::vector<picture_entry>& entries);
