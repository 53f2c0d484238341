// The figure check: a picture's PNG against the figures its manifest entry
// fixes (docs/assets.md lists the keys).
#pragma once

#include "assets.h"

#include <functional>
#include <string>
#include <vector>

/// Loads another picture's pixels by name, for the copy relations; throws
/// asset_error if it has none.
using pixels_lookup = std::function<const picture_pixels&(const std::string& name)>;

/// Every figure of `e` that `px` fails, one readable line each; empty when
/// all are met. An unknown figure key is a failure too.
std::vector<std::string> check_figures(const picture_entry& e, const picture_pixels& px,
                                       const pixels_lookup& lookup);
