// musl, emscripten's C library, reads numbers the same way in every locale: its strtod is the C
// locale's.
#include "operations/c_locale_number.h"

#include <cstdlib>

namespace operations {

double strtodInCLocale(const char* text) {
    return std::strtod(text, nullptr);
}

} // namespace operations
