#!/usr/bin/env bash
# Builds, once per machine, what a cross build links statically: Qt, libpng, giflib and zlib from
# the Debian source revisions in tools/cross/source-revisions, for one target: `windows`
# (x86_64-w64-mingw32, with Debian's mingw-w64) or `web` (WebAssembly, with Debian's emscripten).
#
# The result is a folder in the user's cache (tools/cross/cache-entry.sh), keyed by those
# revisions, the compilers' and linker's versions and this recipe's own text with every option in
# it; its path is the one line this script prints on standard output.
# Usage: tools/cross/build-deps.sh windows|web [key]   (after tools/install-deps.sh windows|web)
#   key: prints the key instead, without building.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
target=${1:-}
case "$target" in
windows | web) ;;
*) echo "usage: $0 windows|web [key]" >&2 && exit 2 ;;
esac
source "$here/cache-entry.sh"

log() { echo "build-deps ($target): $*" >&2; }

revisions_file="$here/source-revisions"
declare -A revision
while read -r package version; do
    revision[$package]=$version
done < <(grep -v '^#' "$revisions_file")
upstream() { # a Debian version without its epoch and revision: the source folder's suffix
    local version=${revision[$1]#*:}
    echo "${version%-*}"
}
jobs=$(nproc)

if [ "$target" = windows ]; then
    triple=x86_64-w64-mingw32
    toolchain="$repo/cmake/mingw-w64.cmake"
    key_text() {
        $triple-g++-posix --version | head -1
        $triple-ld --version | head -1
        dpkg-query -W -f='mingw-w64 ${Version}\n' mingw-w64-common
        cat "$toolchain"
    }
else
    # Debian's Node.js modules, for emscripten's JavaScript tools when another node is first on
    # the PATH.
    export NODE_PATH=/usr/share/nodejs:/usr/lib/nodejs
    key_text() {
        echo "emscripten $(sed -n 1p /usr/share/emscripten/emscripten-version.txt)"
    }
fi
key=$( (
    cat "$revisions_file" "$0"
    key_text
) | sha256sum | cut -c1-16)
if [ "${2:-}" = key ]; then
    echo "$key"
    exit 0
fi

# Every function and object in a section of its own, so that the program's link can drop what
# it never reaches.
sections="-ffunction-sections -fdata-sections"

# --- Sources: apt's own source entries, derived from this machine's apt sources, in a private
# apt state so that the system's configuration stays as it is; each at exactly its revision.
fetch_sources() { # folder package...
    local work=$1
    shift
    local apt_dir="$work/apt"
    mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/archives/partial"
    for list in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$list" ] && sed -n 's/^deb \(.*\)$/deb-src \1/p' "$list"
    done >"$apt_dir/sources.list.d/fokarium-src.list"
    for sources in /etc/apt/sources.list.d/*.sources; do
        [ -f "$sources" ] || continue
        sed 's/^Types:.*$/Types: deb-src/' "$sources" >"$apt_dir/sources.list.d/$(basename "$sources")"
    done
    local apt_options=(
        -o "Dir::Etc::SourceList=$apt_dir/none.list"
        -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
        -o "Dir::State::Lists=$apt_dir/lists"
        -o "Dir::Cache::Archives=$apt_dir/archives"
        -o "Dir::Cache::pkgcache=" -o "Dir::Cache::srcpkgcache="
        -o "APT::Sandbox::User=root"
    )
    log "fetching the sources"
    apt-get "${apt_options[@]}" -qq update >&2 || log "some source indexes could not be read"
    local package
    for package in "$@"; do
        if ! (cd "$work" && apt-get "${apt_options[@]}" -qq source "$package=${revision[$package]}" >&2); then
            log "the source of $package ${revision[$package]} (named in $revisions_file) is not in" \
                "apt's source archives: name a revision that is ('apt-cache showsrc $package')"
            exit 1
        fi
        echo "$package ${revision[$package]}" >>"$prefix/source-revisions"
    done
}

# Compiles C files of a source folder with $cc into one static library of the prefix.
c_library() { # source-folder library-name file...
    local folder=$1 name=$2 objects=()
    shift 2
    mkdir -p "$work/$name" "$prefix/lib"
    for file in "$@"; do
        $cc $cflags -I"$folder" -I"$prefix/include" -c "$folder/$file" -o "$work/$name/${file%.c}.o"
        objects+=("$work/$name/${file%.c}.o")
    done
    $ar rcs "$prefix/lib/lib$name.a" "${objects[@]}"
}

# zlib without the gz* files (nothing here reads or writes gzip files) and giflib, each from its
# own source as Debian builds it.
build_zlib_and_giflib() {
    local zlib_source="$work/zlib-$(upstream zlib)" gif_source="$work/giflib-$(upstream giflib)"
    log "zlib"
    install -D -m 644 -t "$prefix/include" "$zlib_source/zlib.h" "$zlib_source/zconf.h"
    c_library "$zlib_source" z adler32.c compress.c crc32.c deflate.c infback.c inffast.c \
        inflate.c inftrees.c trees.c uncompr.c zutil.c
    log "giflib"
    install -D -m 644 -t "$prefix/include" "$gif_source/gif_lib.h"
    c_library "$gif_source" gif dgif_lib.c egif_lib.c gifalloc.c gif_err.c gif_font.c \
        gif_hash.c openbsd-reallocarray.c quantize.c
}

build_windows() { # prefix
    prefix=$1 work=$1/work
    mkdir -p "$work"
    fetch_sources "$work" qt6-base libpng1.6 giflib zlib
    # Hardened like the program (cmake/WindowsProgram.cmake): the strong stack protector and
    # fortified libc calls. The build's folders are mapped away: the program file names no folder
    # of the machine that built it.
    local hardening="-fstack-protector-strong -D_FORTIFY_SOURCE=2"
    local map="-ffile-prefix-map=$prefix/="
    cc=$triple-gcc-posix ar=$triple-gcc-ar-posix cflags="-Os -std=gnu99 $sections $hardening $map"
    build_zlib_and_giflib
    local cross_cmake=(-G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DFOKARIUM_WINDOWS_DEPS="$prefix"
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=MinSizeRel
        -DCMAKE_C_FLAGS="$sections $hardening $map" -DCMAKE_CXX_FLAGS="$sections $hardening $map"
        -DCMAKE_EXE_LINKER_FLAGS=-fstack-protector-strong)
    log "libpng"
    cmake -S "$work/libpng1.6-$(upstream libpng1.6)" -B "$work/png-build" "${cross_cmake[@]}" \
        -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
        -DSKIP_INSTALL_EXECUTABLES=ON >&2
    cmake --build "$work/png-build" -j"$jobs" >&2
    cmake --install "$work/png-build" >&2

    # Only Core, Gui, Widgets (with the Windows platform plugin) and Test, optimised for size. The
    # +dfsg source lacks wintab, hence no tablet events; with Direct2D off, DirectWrite 3 must go.
    # Relocatable: Qt then finds its prefix beside the program instead of carrying the path it
    # was built in (a static Qt loads no plugins from there either way).
    log "Qt (configure)"
    cmake -S "$work/qt6-base-$(upstream qt6-base)" -B "$work/qt-build" "${cross_cmake[@]}" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DQT_QMAKE_TARGET_MKSPEC=win32-g++ -DBUILD_SHARED_LIBS=OFF -DFEATURE_relocatable=ON \
        -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
        -DFEATURE_optimize_size=ON -DFEATURE_pkg_config=OFF \
        -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_xml=OFF -DFEATURE_dbus=OFF \
        -DFEATURE_concurrent=OFF -DFEATURE_printsupport=OFF -DFEATURE_opengl=OFF -DINPUT_opengl=no \
        -DFEATURE_vulkan=OFF -DFEATURE_tabletevent=OFF -DFEATURE_direct2d=OFF \
        -DFEATURE_directwrite3=OFF -DFEATURE_freetype=OFF -DFEATURE_fontconfig=OFF \
        -DFEATURE_harfbuzz=ON -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF -DFEATURE_zstd=OFF \
        -DFEATURE_icu=OFF -DFEATURE_system_zlib=ON -DFEATURE_system_png=ON \
        -DFEATURE_textmarkdownreader=OFF -DFEATURE_textmarkdownwriter=OFF -DFEATURE_testlib=ON >&2
    log "Qt (build)"
    cmake --build "$work/qt-build" -j"$jobs" >&2
    cmake --install "$work/qt-build" >&2
    rm -rf "$work"
}

build_web() { # prefix
    prefix=$1 work=$1/work
    mkdir -p "$work"
    fetch_sources "$work" qt6-base libpng1.6 giflib zlib
    # Qt's configure looks for emscripten in an emsdk-like folder; Debian's lives in
    # /usr/share/emscripten with its commands in /usr/bin. The folder is kept: the web build
    # points Qt's CMake files at it (EMSDK, tools/build-web.sh).
    local emroot="$prefix/emsdk/upstream/emscripten"
    mkdir -p "$emroot"
    ln -s /usr/share/emscripten/* "$emroot/"
    ln -s /usr/bin/em++ /usr/bin/emar /usr/bin/emcc /usr/bin/emcmake /usr/bin/emconfigure \
        /usr/bin/emmake /usr/bin/emranlib /usr/bin/em-config "$emroot/"
    echo "EMSCRIPTEN_ROOT = 'upstream/emscripten'" >"$prefix/emsdk/.emscripten"
    export EMSDK="$prefix/emsdk"

    cc=emcc ar=emar cflags="-O2 $sections"
    build_zlib_and_giflib
    log "libpng"
    local png_source="$work/libpng1.6-$(upstream libpng1.6)"
    cp "$png_source/scripts/pnglibconf.h.prebuilt" "$png_source/pnglibconf.h"
    install -m 644 -t "$prefix/include" "$png_source/png.h" "$png_source/pngconf.h" \
        "$png_source/pnglibconf.h"
    c_library "$png_source" png png.c pngerror.c pngget.c pngmem.c pngpread.c pngread.c \
        pngrio.c pngrtran.c pngrutil.c pngset.c pngtrans.c pngwio.c pngwrite.c pngwtran.c \
        pngwutil.c

    # Single-threaded (the page needs no special headers), static, Core, Gui and Widgets; OpenGL
    # stays, since the platform composites through WebGL. Qt brings its own zlib, libpng, FreeType
    # and HarfBuzz (emscripten's ports of them are downloads).
    log "Qt (configure)"
    mkdir -p "$work/qt-build"
    (cd "$work/qt-build" && "$work/qt6-base-$(upstream qt6-base)/configure" -prefix "$prefix" \
        -qt-host-path /usr -xplatform wasm-emscripten -static -release -optimize-size \
        -nomake examples -nomake tests -no-dbus -no-icu -no-feature-thread -no-feature-network \
        -no-feature-sql -no-feature-xml -no-feature-testlib -no-feature-concurrent \
        -no-feature-printsupport -no-feature-textmarkdownreader -no-feature-textmarkdownwriter \
        -no-feature-textodfwriter -no-libjpeg -no-gif -qt-zlib -qt-libpng -qt-freetype \
        -qt-harfbuzz -qt-pcre -- -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake >&2)
    log "Qt (build)"
    cmake --build "$work/qt-build" -j"$jobs" >&2
    cmake --install "$work/qt-build" >&2
    rm -rf "$work"
}

cache_root="${XDG_CACHE_HOME:-$HOME/.cache}/fokarium"
if ! [ -f "$cache_root/$target-deps-$key/complete" ]; then
    log "building Qt, libpng, giflib and zlib into $cache_root/$target-deps-$key"
    log "(once per machine; about 20 minutes on two idle cores)"
fi
cache_entry "$cache_root" "$target-deps" "$key" "build_$target"
