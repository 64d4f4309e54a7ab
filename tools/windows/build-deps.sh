#!/usr/bin/env bash
# Builds, once per machine, what the Windows build links statically: Qt (the version of the Linux
# build, from Debian's own qt6-base source), libpng and giflib, for x86_64-w64-mingw32. zlib is
# Debian's libz-mingw-w64-dev.
#
# The result is a prefix in the user's cache, keyed by the source versions, the compiler and this
# recipe; its path is the one line this script prints on standard output. A prefix is used only if
# its stamp, written last, names the same key: a half-written one is removed and built again.
# Usage: tools/windows/build-deps.sh   (after tools/install-deps.sh windows)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)

log() { echo "build-deps: $*" >&2; }

upstream_version() { # the upstream version of the Linux build's -dev package: the same code
    dpkg-query -W -f='${source:Upstream-Version}' "$1"
}
qt_version=$(upstream_version qt6-base-dev)
png_version=$(upstream_version libpng-dev)
gif_version=$(upstream_version libgif-dev)
compiler_version=$(x86_64-w64-mingw32-g++-posix -dumpfullversion)
toolchain="$repo/cmake/mingw-w64.cmake"

# Every function and object in a section of its own, so that the program's link can drop what
# it never reaches.
sections="-ffunction-sections -fdata-sections"
png_options=(-DCMAKE_C_FLAGS="$sections" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF
    -DPNG_EXECUTABLES=OFF -DSKIP_INSTALL_EXECUTABLES=ON)
gif_cflags="-Os -std=gnu99 $sections"
# Only Core, Gui, Widgets (with the Windows platform plugin) and Test, optimised for size. The
# +dfsg source lacks wintab, hence no tablet events; with Direct2D off, DirectWrite 3 must go too.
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

# The key: what decides the prefix's bytes (sources, compiler, toolchain file, options).
key=$( {
    echo "qt6-base $qt_version libpng1.6 $png_version giflib $gif_version gcc $compiler_version"
    echo "${png_options[*]} | $gif_cflags | ${qt_options[*]}"
    cat "$toolchain"
} | sha256sum | cut -c1-16)
cache_root="${XDG_CACHE_HOME:-$HOME/.cache}/fokarium"
prefix="$cache_root/windows-deps-$key"

if [ -f "$prefix/complete" ] && [ "$(cat "$prefix/complete")" = "$key" ]; then
    echo "$prefix"
    exit 0
fi

log "building Qt $qt_version, libpng $png_version, giflib $gif_version for Windows into $prefix"
log "(once per machine; about half an hour on two cores)"
# A prefix of another key is outdated, or half-written: it goes.
rm -rf "$cache_root"/windows-deps-*
mkdir -p "$prefix"
work="$prefix/work"
mkdir -p "$work"
# Qt's installed CMake files name the toolchain file by its path: keep a copy inside the prefix.
cp "$toolchain" "$prefix/mingw-w64.cmake"
toolchain="$prefix/mingw-w64.cmake"
jobs=$(nproc)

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
        case "$version" in "$2"-*) ;; *) continue ;; esac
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
for source in "$qt_source" "$png_source" "$gif_source"; do
    [ -d "$source" ] || { log "missing $source: the archive's source is not the Linux build's version" && exit 1; }
done
(cd "$work" && ls ./*.dsc) >"$prefix/sources.txt"

triple=x86_64-w64-mingw32
cross_cmake=(-G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DFOKARIUM_WINDOWS_DEPS="$prefix"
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

rm -rf "$work"
echo "$key" >"$prefix/complete"
log "done"
echo "$prefix"
