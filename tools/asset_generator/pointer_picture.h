#pragma once

#include "tools/asset_generator/image.h"

namespace assetgen {

// Where the raised fingertip of the pointer is: the pointer's hot spot.
inline constexpr int pointerHotSpotX = 6;
inline constexpr int pointerHotSpotY = 0;
inline constexpr int pointerSize = 32;

// A yellow hand with a black outline pointing up with its index finger, on transparency.
Image drawPointer();

} // namespace assetgen
