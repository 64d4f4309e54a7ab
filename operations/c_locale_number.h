#pragma once
// A number read as strtod reads it, in the C locale whatever the user's locale
// (c_locale_number_linux.cpp, c_locale_number_windows.cpp).

namespace operations {

double strtodInCLocale(const char* text);

} // namespace operations
