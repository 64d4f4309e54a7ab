#!/usr/bin/env bash
# Builds, once per machine, what a cross build links statically: Qt (the version of the Linux
# build, from Debian's own qt6-base source), libpng and giflib (and zlib for the web), for one
# target: `windows` (x86_64-w64-mingw32, with Debian's mingw-w64) or `web` (WebAssembly, with
# Debian's emscripten).
#
# The result is a prefix in the user's cache, keyed by the source versions, the compiler and this
# recipe's options; its path is the one line this script prints on standard output. A prefix is
# used only if its stamp, written last, names the same key: a half-written one is built again.
# Usage: tools/cross/build-deps.sh windows|web   (after tools/install-deps.sh windows|web)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
target=${1:-}
case "$target" in
windows | web) ;;
*) echo "usage: $0 windows|web" >&2 && exit 2 ;;
esac

log() { echo "build-deps ($target): $*" >&2; }

upstream_version() { # the upstream version of the Linux build's -dev package: the same code
    dpkg-query -W -f='${source:Upstream-Version}' "$1"
}
qt_version=$(upstream_version qt6-base-dev)
png_version=$(upstream_version libpng-dev)
gif_version=$(upstream_version libgif-dev)
zlib_version=$(upstream_version zlib1g-dev)
jobs=$(nproc)

# Every function and object in a section of its own, so that the program's link can drop what
# it never reaches.
sections="-ffunction-sections -fdata-sections"

# --- Each target's options; they and the sources make the key.
if [ "$target" = windows ]; then
    compiler_version=$(x86_64-w64-mingw32-g++-posix -dumpfullversion)
    toolchain="$repo/cmake/mingw-w64.cmake"
    png_options=(-DCMAKE_C_FLAGS="$sections" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF
        -DPNG_EXECUTABLES=OFF -DSKIP_INSTALL_EXECUTABLES=ON)
    gif_cflags="-Os -std=gnu99 $sections"
    # Only Core, Gui, Widgets (with the Windows platform plugin) and Test, optimised for size. The
    # +dfsg source lacks wintab, hence no tablet events; with Direct2D off, DirectWrite 3 must go.
    qt_options=(-DCMAKE_C_FLAGS="$sections" -DCMAKE_CXX_FLAGS="$sections"
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
        -DQT_QMAKE_TARGET_MKSPEC=win32-g++ -DBUILD_SHARED_LIBS=OFF
        -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
        -DFEATURE_optimize_size=ON -DFEATURE_pkg_config=OFF
        -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_xml=OFF -DFEATURE_dbus=OFF
        -DFEATURE_concurrent=OFF -DFEATURE_printsupport=OFF -DFEATURE_opengl=OFF -DINPUT_opengl=no
        -DFEATURE_vulkan=OFF -DFEATURE_tabletevent=OFF -DFEATURE_direct2d=OFF
        -DFEATURE_directwrite3=OFF -DFEATURE_freetype=OFF -DFEATURE_fontconfig=OFF
        -DFEATURE_harfbuzz=ON -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF -DFEATURE_zstd=OFF -DFEATURE_icu=OFF
        -DFEATURE_system_zlib=ON -DFEATURE_system_png=ON
        -DFEATURE_textmarkdownreader=OFF -DFEATURE_textmarkdownwriter=OFF -DFEATURE_testlib=ON)
    key_text() {
        echo "qt6-base $qt_version libpng1.6 $png_version giflib $gif_version gcc $compiler_version"
        echo "${png_options[*]} | $gif_cflags | ${qt_options[*]}"
        cat "$toolchain"
    }
else
    # Debian's Node.js modules, for emscripten's JavaScript tools when another node is first on
    # the PATH.
    export NODE_PATH=/usr/share/nodejs:/usr/lib/nodejs
    compiler_version=$(sed -n 1p /usr/share/emscripten/emscripten-version.txt | tr -d '"')
    web_cflags="-O2 $sections"
    # Single-threaded (the page needs no special headers), static, Core, Gui and Widgets; OpenGL
    # stays, since the platform composites through WebGL. Qt brings its own zlib, libpng, FreeType
    # and HarfBuzz (emscripten's ports of them are downloads).
    qt_options=(-xplatform wasm-emscripten -static -release -optimize-size -nomake examples
        -nomake tests -no-dbus -no-icu -no-feature-thread -no-feature-network -no-feature-sql
        -no-feature-xml -no-feature-testlib -no-feature-concurrent -no-feature-printsupport
        -no-feature-textmarkdownreader -no-feature-textmarkdownwriter -no-feature-textodfwriter
        -no-libjpeg -no-gif -qt-zlib -qt-libpng -qt-freetype -qt-harfbuzz -qt-pcre)
    key_text() {
        echo "qt6-base $qt_version libpng1.6 $png_version giflib $gif_version zlib $zlib_version"
        echo "emscripten $compiler_version | $web_cflags | ${qt_options[*]}"
    }
fi

key=$(key_text | sha256sum | cut -c1-16)
cache_root="${XDG_CACHE_HOME:-$HOME/.cache}/fokarium"
prefix="$cache_root/$target-deps-$key"

if [ -f "$prefix/complete" ] && [ "$(cat "$prefix/complete")" = "$key" ]; then
    echo "$prefix"
    exit 0
fi

log "building Qt $qt_version, libpng $png_version, giflib $gif_version into $prefix"
log "(once per machine; about 20 minutes on two idle cores)"
# A prefix of another key for this target is outdated, or half-written: it goes.
rm -rf "$cache_root/$target-deps-"*
mkdir -p "$prefix"
work="$prefix/work"
mkdir -p "$work"

# --- Sources: apt's own source entries, derived from this machine's apt sources, in a private
# apt state so that the system's configuration stays as it is.
apt_dir="$work/apt"
mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/archives/partial"
for list in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$list" ] && sed -n 's/^deb \(.*\)$/deb-src \1/p' "$list"
done >"$apt_dir/sources.list.d/fokarium-src.list"
for sources in /etc/apt/sources.list.d/*.sources; do
    [ -f "$sources" ] || continue
    sed 's/^Types:.*$/Types: deb-src/' "$sources" >"$apt_dir/sources.list.d/$(basename "$sources")"
done
apt_options=(
    -o "Dir::Etc::SourceList=$apt_dir/none.list"
    -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
    -o "Dir::State::Lists=$apt_dir/lists"
    -o "Dir::Cache::Archives=$apt_dir/archives"
    -o "Dir::Cache::pkgcache=" -o "Dir::Cache::srcpkgcache="
    -o "APT::Sandbox::User=root"
)
log "fetching the sources"
apt-get "${apt_options[@]}" -qq update >&2 || log "some source indexes could not be read"
# The newest Debian revision of each whose upstream version is the Linux build's; a revision that
# the archive lists but cannot serve is passed over for the next older one.
fetch_source() { # name upstream-version
    local version
    for version in $(apt-cache "${apt_options[@]}" showsrc "$1" 2>/dev/null | sed -n 's/^Version: //p' |
        sort -u | sort -r -V); do
        case "${version#*:}" in "$2"-*) ;; *) continue ;; esac # without its epoch
        if (cd "$work" && apt-get "${apt_options[@]}" -qq source "$1=$version" >&2); then
            return 0
        fi
        log "$1 $version could not be fetched; trying an older revision"
    done
    log "no source of $1 $2 could be fetched"
    return 1
}
fetch_source qt6-base "$qt_version"
fetch_source libpng1.6 "$png_version"
fetch_source giflib "$gif_version"
qt_source="$work/qt6-base-$qt_version"
png_source="$work/libpng1.6-$png_version"
gif_source="$work/giflib-$gif_version"
sources=("$qt_source" "$png_source" "$gif_source")
if [ "$target" = web ]; then
    fetch_source zlib "$zlib_version"
    zlib_source="$work/zlib-$zlib_version"
    sources+=("$zlib_source")
fi
for source in "${sources[@]}"; do
    [ -d "$source" ] || { log "missing $source: the archive's source is not the Linux build's version" && exit 1; }
done
(cd "$work" && ls ./*.dsc) >"$prefix/sources.txt"

build_windows() {
    local triple=x86_64-w64-mingw32
    # Qt's installed CMake files name the toolchain file by its path: keep a copy in the prefix.
    cp "$toolchain" "$prefix/mingw-w64.cmake"
    toolchain="$prefix/mingw-w64.cmake"
    local cross_cmake=(-G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DFOKARIUM_WINDOWS_DEPS="$prefix"
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=MinSizeRel)
    log "libpng"
    cmake -S "$png_source" -B "$work/png-build" "${cross_cmake[@]}" "${png_options[@]}" >&2
    cmake --build "$work/png-build" -j"$jobs" >&2
    cmake --install "$work/png-build" >&2

    log "giflib"
    make -C "$gif_source" -j"$jobs" CC=$triple-gcc-posix AR=$triple-gcc-ar-posix \
        CFLAGS="$gif_cflags" libgif.a >&2
    install -D -m 644 "$gif_source/gif_lib.h" "$prefix/include/gif_lib.h"
    install -D -m 644 "$gif_source/libgif.a" "$prefix/lib/libgif.a"

    log "Qt (configure)"
    cmake -S "$qt_source" -B "$work/qt-build" "${cross_cmake[@]}" "${qt_options[@]}" >&2
    log "Qt (build)"
    cmake --build "$work/qt-build" -j"$jobs" >&2
    cmake --install "$work/qt-build" >&2
}

# Compiles every listed C file of a source folder with emcc into one static library.
emcc_library() { # source-folder library-name file...
    local folder=$1 name=$2 objects=()
    shift 2
    mkdir -p "$work/$name"
    for file in "$@"; do
        emcc $web_cflags -I"$folder" -I"$prefix/include" -c "$folder/$file" \
            -o "$work/$name/${file%.c}.o" >&2
        objects+=("$work/$name/${file%.c}.o")
    done
    emar rcs "$prefix/lib/lib$name.a" "${objects[@]}" >&2
}

build_web() {
    mkdir -p "$prefix/include" "$prefix/lib"
    # Qt's configure looks for emscripten in an emsdk-like folder; Debian's lives in
    # /usr/share/emscripten with its commands in /usr/bin. The folder is kept: Qt's installed
    # CMake files name it.
    local emroot="$prefix/emsdk/upstream/emscripten"
    mkdir -p "$emroot"
    ln -s /usr/share/emscripten/* "$emroot/"
    ln -s /usr/bin/em++ /usr/bin/emar /usr/bin/emcc /usr/bin/emcmake /usr/bin/emconfigure \
        /usr/bin/emmake /usr/bin/emranlib /usr/bin/em-config "$emroot/"
    echo "EMSCRIPTEN_ROOT = 'upstream/emscripten'" >"$prefix/emsdk/.emscripten"
    export EMSDK="$prefix/emsdk"

    log "zlib"
    install -m 644 "$zlib_source/zlib.h" "$zlib_source/zconf.h" "$prefix/include/"
    # Without the gz* files: nothing here reads or writes gzip files.
    emcc_library "$zlib_source" z adler32.c compress.c crc32.c deflate.c infback.c inffast.c \
        inflate.c inftrees.c trees.c uncompr.c zutil.c
    log "libpng"
    cp "$png_source/scripts/pnglibconf.h.prebuilt" "$png_source/pnglibconf.h"
    install -m 644 "$png_source/png.h" "$png_source/pngconf.h" "$png_source/pnglibconf.h" \
        "$prefix/include/"
    emcc_library "$png_source" png png.c pngerror.c pngget.c pngmem.c pngpread.c pngread.c \
        pngrio.c pngrtran.c pngrutil.c pngset.c pngtrans.c pngwio.c pngwrite.c pngwtran.c \
        pngwutil.c
    log "giflib"
    install -m 644 "$gif_source/gif_lib.h" "$prefix/include/"
    emcc_library "$gif_source" gif dgif_lib.c egif_lib.c gifalloc.c gif_err.c gif_font.c \
        gif_hash.c openbsd-reallocarray.c quantize.c

    log "Qt (configure)"
    mkdir -p "$work/qt-build"
    (cd "$work/qt-build" && "$qt_source/configure" -prefix "$prefix" -qt-host-path /usr \
        "${qt_options[@]}" -- -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake >&2)
    log "Qt (build)"
    cmake --build "$work/qt-build" -j"$jobs" >&2
    cmake --install "$work/qt-build" >&2
}

"build_$target"

rm -rf "$work"
echo "$key" >"$prefix/complete"
log "done"
echo "$prefix"
