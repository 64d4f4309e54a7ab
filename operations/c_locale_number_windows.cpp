/*
 * Reads numbers with _strtod_l in a C locale that _create_locale creates once, on the first call.
 */
#include "operations/c_locale_number.h"

#include <clocale>
#include <cstdlib>

namespace operations {

double strtodInCLocale(const char* text) {
    static const _locale_t cLocale = _create_locale(LC_ALL, "C");
    return _strtod_l(text, nullptr, cLocale);
}

} // namespace operations
