#pragma once

#include "tools/asset_generator/gif_writer.h"

namespace assetgen {

inline constexpr int enterSize = 400;
inline constexpr int enterColouringFrames = 26;
inline constexpr int enterHoldFramesBefore = 2; // after the grey frame
inline constexpr int enterHoldFramesAfter = 8;  // after the last colouring step

// The animated fingerprint: grey at first, then recoloured ridge by ridge from the top down,
// yellow-orange through orange to red, then held.
GifAnimation drawEnterAnimation();

} // namespace assetgen
