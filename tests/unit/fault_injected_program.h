#pragma once
// The real program with one fault injected (fault_injection.cpp), started the platform's way
// (fault_injected_program_<platform>.cpp).

#include <QProcess>

namespace testing_support {

// Starts the program in `program`, with $FOKARIUM_FAULT naming the fault.
void startWithFault(QProcess& program, const char* fault);

} // namespace testing_support
