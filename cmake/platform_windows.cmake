# The Windows build, cross-built with mingw-w64 (cmake/mingw-w64.cmake): one program file that
# needs nothing but Windows' own DLLs (cmake/WindowsProgram.cmake).
include(${CMAKE_CURRENT_LIST_DIR}/WindowsProgram.cmake)

# fokarium_platform_program(<target>): the program as the platform ships it.
function(fokarium_platform_program target)
    fokarium_windows_program(${target})
endfunction()

# The tests run the Windows programs under Wine on the build machine: CTest and GoogleTest's
# discovery put this runner before every test program (tests/windows/run_under_wine.py), which
# gives each run an X session and a copy of one Wine prefix, made once in the build tree.
set(FOKARIUM_TEST_ENVIRONMENT
    FOKARIUM_WINE_TEMPLATE=${PROJECT_BINARY_DIR}/tests/windows/wine-prefix-template)
if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
    set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/env ${FOKARIUM_TEST_ENVIRONMENT}
        /usr/bin/python3 ${PROJECT_SOURCE_DIR}/tests/windows/run_under_wine.py)
endif()
# The test harness (tests/e2e/harness/) starts the program under Wine, in a copy of that prefix.
set(FOKARIUM_LAUNCHER wine)
# Test names in this tree: "Windows." and the name the test has in the Linux tree, and the label
# "windows" besides its own.
set(FOKARIUM_TEST_PREFIX "Windows.")
set(FOKARIUM_TEST_LABELS windows)
