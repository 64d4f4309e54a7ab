#!/usr/bin/env bash
# The same commit builds the same fokarium.exe and portable zip, byte for byte, whoever builds it
# and wherever: the sources are copied to another checkout folder (every file with a new
# modification time) and built there by tools/build-windows.sh as another user, whose HOME and so
# whose cache of the libraries are elsewhere (the entry of this build's key, hard-linked there).
# That checkout's tree was first configured against an older cache entry, since removed, as after
# a security update: the script must configure it afresh rather than link the removed libraries.
# Both files must equal those of the build tree.
# Usage: test_reproducible.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$1 build_dir=$2
cached() { sed -n "s/^$1:[A-Z]*=//p" "$build_dir/CMakeCache.txt"; }
deps=$(cached FOKARIUM_WINDOWS_DEPS)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
checkout="$work/checkout" home="$work/home"
mkdir "$checkout"
tar -C "$source_dir" --exclude=./build --exclude=./.git -cf - . | tar -C "$checkout" -xf - --touch
key=$(bash "$checkout/tools/cross/build-deps.sh" windows key)
if [ "$(basename "$deps")" != "windows-deps-$key" ]; then
    echo "FAIL: $build_dir was built with $deps, not the entry of this recipe's key $key:" \
        "run tools/build-windows.sh first" >&2
    exit 1
fi
mkdir -p "$home/.cache/fokarium"
cp -al "$deps" "$home/.cache/fokarium/windows-deps-$key"
older="$home/.cache/fokarium/windows-deps-0000000000000000"
cp -al "$deps" "$older"
cmake -S "$checkout" -B "$checkout/build/windows" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel \
    -DCMAKE_TOOLCHAIN_FILE="$checkout/cmake/mingw-w64.cmake" -DFOKARIUM_WINDOWS_DEPS="$older" \
    -DCMAKE_PREFIX_PATH="$older" >/dev/null
rm -rf "$older"

if ! env -u XDG_CACHE_HOME HOME="$home" bash "$checkout/tools/build-windows.sh" fokarium \
    fokarium_portable >"$work/build.log" 2>&1; then
    tail -30 "$work/build.log" >&2
    echo "FAIL: the build as another user in another checkout failed" >&2
    exit 1
fi
portable=$(cd "$build_dir" && ls fokarium-*-portable.zip)
status=0
for file in app/fokarium.exe "$portable"; do
    if cmp "$checkout/build/windows/$file" "$build_dir/$file"; then
        echo "$file: the same bytes from $checkout, HOME=$home"
    else
        echo "FAIL: $file differs when built by another user in another folder at another time" >&2
        cmp -l "$checkout/build/windows/$file" "$build_dir/$file" | head -20 >&2
        status=1
    fi
done
exit $status
