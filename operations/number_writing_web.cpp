// The web's C++ library has no std::to_chars for floating point; musl's printf writes the same in
// every locale, with a point.
#include "operations/c_locale_number.h"

#include <algorithm>
#include <cstdio>

namespace operations {

std::string writeInCLocale(double number) {
    char buffer[32];
    const int length = std::snprintf(buffer, sizeof buffer, "%.13g", number);
    return {buffer, static_cast<std::size_t>(std::max(length, 0))};
}

} // namespace operations
