#pragma once
// Numbers read and written as in the C locale, whatever the user's locale: reading in
// c_locale_number_<platform>.cpp, writing in number_writing_<platform>.cpp.

#include <string>

namespace operations {

// As strtod reads it.
double strtodInCLocale(const char* text);

// The shortest of general or scientific notation with 13 significant digits, as printf's %.13g.
std::string writeInCLocale(double number);

} // namespace operations
