// On Linux the fault goes into the program itself, as it is built and shipped: the dynamic loader
// loads the injection into it (LD_PRELOAD), on Qt's offscreen platform.

#include "fault_injected_program.h"

namespace testing_support {

void startWithFault(QProcess& program, const char* fault) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("LD_PRELOAD", FOKARIUM_FAULT_INJECTION);
    environment.insert("FOKARIUM_FAULT", fault);
    // A sanitizer build's runtime need not come first: the injection is loaded before it.
    environment.insert("ASAN_OPTIONS",
                       environment.value("ASAN_OPTIONS") + ":verify_asan_link_order=0");
    program.setProcessEnvironment(environment);
    program.start(FOKARIUM_PROGRAM, {});
}

} // namespace testing_support
