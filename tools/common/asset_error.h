// The one error the readers of the picture assets throw: the manifest
// reader (manifest_text.h), the PNG checks and the asset library above
// them (assets.h) all say what is wrong in the same form.
#pragma once

#include <stdexcept>

/// A bad manifest or PNG; what() is "file[:line:column or :x,y]: reason".
struct asset_error : std::runtime_error {
    using std::runtime_error::runtime_error;
};
