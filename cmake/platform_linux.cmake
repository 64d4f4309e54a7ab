# The Linux build: Debian's hardening flags, and the system libraries its platform files use.
include(${CMAKE_CURRENT_LIST_DIR}/Hardening.cmake)

find_package(Iconv REQUIRED)
find_package(Fontconfig REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(XCB REQUIRED IMPORTED_TARGET xcb)

# What each library's *_linux.cpp files link: glibc's iconv for the texts' conversion, and xcb
# and fontconfig for the display check before start-up.
set(fokarium_platform_links_fokarium_texts Iconv::Iconv)
set(fokarium_platform_links_fokarium_program PkgConfig::XCB Fontconfig::Fontconfig)

# fokarium_platform_program(<target>): the program as the platform ships it.
function(fokarium_platform_program target)
    install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endfunction()

# Test names as they are, <Area>.<Name> (the Windows tree puts "Windows." before each), and no
# label but their own.
set(FOKARIUM_TEST_PREFIX "")
set(FOKARIUM_TEST_LABELS "")
# How the test harness (tests/e2e/harness/) starts the program, and what every test that
# starts it needs in its environment besides.
set(FOKARIUM_LAUNCHER native)
set(FOKARIUM_TEST_ENVIRONMENT "")
