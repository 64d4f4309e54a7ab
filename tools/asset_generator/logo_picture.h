#pragma once

#include "tools/asset_generator/image.h"

namespace assetgen {

inline constexpr int logoWidth = 1024;
inline constexpr int logoHeight = 1015;

// An emblem of curved brush strokes on transparency: a green spiral in black strokes, red arcs
// above, fans of blue dashes up and to the right, magenta wings below, orange flecks.
Image drawLogo();

} // namespace assetgen
