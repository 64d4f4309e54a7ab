#!/usr/bin/env bash
# Builds the web version on Debian with emscripten: installs what is missing, builds Qt, libpng,
# giflib and zlib for WebAssembly once per machine (tools/cross/build-deps.sh, cached in
# ~/.cache/fokarium), then writes build/web/site: static files that any web server serves
# (tools/serve-web.sh serves them on this machine).
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh web
prefix=$(bash tools/cross/build-deps.sh web)
# emscripten's JavaScript tools take Debian's Node.js modules, whichever node is first on the PATH.
export NODE_PATH=/usr/share/nodejs:/usr/lib/nodejs
# Qt's CMake files find emscripten through the emsdk-like folder the recipe made.
export EMSDK="$prefix/emsdk"

werror=OFF
if [ "${CI:-}" = true ]; then
    werror=ON
fi
source tools/cross/fresh-option.sh
fresh=$(fresh_option build/web CMAKE_FIND_ROOT_PATH "$prefix")
"$prefix/bin/qt-cmake" $fresh -S . -B build/web -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DFOKARIUM_WERROR=$werror
cmake --build build/web -j"$(nproc)"
echo "The web version is in build/web/site; bash tools/serve-web.sh serves it."
