// std::to_chars writes in no locale at all.
#include "operations/c_locale_number.h"

#include <charconv>

namespace operations {

std::string writeInCLocale(double number) {
    char buffer[32];
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, number, std::chars_format::general, 13);
    return {buffer, end.ptr};
}

} // namespace operations
