#!/usr/bin/env bash
# Builds the Windows program and its installer on Debian, with mingw-w64: installs what is missing,
# builds Qt, libpng, giflib and zlib for Windows once per machine (tools/cross/build-deps.sh, cached
# in ~/.cache/fokarium), then build/windows/app/fokarium.exe and
# build/windows/fokarium-<version>-setup.exe.
# Usage: tools/build-windows.sh [target...]   (every target when none is named)
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh windows
prefix=$(bash tools/cross/build-deps.sh windows)

werror=OFF
if [ "${CI:-}" = true ]; then
    werror=ON
fi
source tools/cross/fresh-option.sh
fresh=$(fresh_option build/windows FOKARIUM_WINDOWS_DEPS "$prefix")
cmake $fresh -S . -B build/windows -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64.cmake" -DFOKARIUM_WINDOWS_DEPS="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" -DFOKARIUM_WERROR=$werror
cmake --build build/windows -j"$(nproc)" ${1:+--target "$@"}
