/*
 * Reads numbers with strtod_l in a C locale that newlocale creates once, on the first call.
 */
#include "operations/c_locale_number.h"

#include <cstdlib>
#include <locale.h>

namespace operations {

double strtodInCLocale(const char* text) {
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
    return strtod_l(text, nullptr, cLocale);
}

} // namespace operations
