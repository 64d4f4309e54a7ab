// On Windows nothing loads code into a program that is one static file: the injection is linked
// into a build of the program's own sources and main() (tests/unit/CMakeLists.txt), which runs on
// the test's own platform (Qt's Windows platform, under Wine).

#include "fault_injected_program.h"

namespace testing_support {

void startWithFault(QProcess& program, const char* fault) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("FOKARIUM_FAULT", fault);
    program.setProcessEnvironment(environment);
    program.start(FOKARIUM_FAULT_INJECTED_PROGRAM, {});
}

} // namespace testing_support
