# Cross-building for 64-bit Windows with Debian's mingw-w64 (the posix thread model, for
# std::thread). FOKARIUM_WINDOWS_DEPS is the prefix of the cross-built Qt, libpng and giflib
# (tools/windows/build-deps.sh); the build finds libraries and packages only there and in the
# mingw sysroot, never the build machine's.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(FOKARIUM_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${FOKARIUM_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${FOKARIUM_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${FOKARIUM_MINGW_TRIPLE}-windres)
set(CMAKE_AR /usr/bin/${FOKARIUM_MINGW_TRIPLE}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB /usr/bin/${FOKARIUM_MINGW_TRIPLE}-gcc-ranlib-posix CACHE FILEPATH "")

set(FOKARIUM_WINDOWS_DEPS "" CACHE PATH "Prefix of the cross-built Qt, libpng, giflib and zlib")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES FOKARIUM_WINDOWS_DEPS)
set(CMAKE_FIND_ROOT_PATH ${FOKARIUM_WINDOWS_DEPS} /usr/${FOKARIUM_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The program must not need zlib1.dll, should a mingw zlib with its libz.dll.a be installed too.
set(ZLIB_USE_STATIC_LIBS ON)
