#!/usr/bin/env bash
# The same commit builds the same fokarium.exe and portable zip, byte for byte: the sources are
# copied to another folder (other paths, every file with a new modification time) and built there
# with the same options; both must equal those of the build tree.
# Usage: test_reproducible.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$1 build_dir=$2
cached() { sed -n "s/^$1:[A-Z]*=//p" "$build_dir/CMakeCache.txt"; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/source"
tar -C "$source_dir" --exclude=./build --exclude=./.git -cf - . | tar -C "$work/source" -xf - --touch
cmake -S "$work/source" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE="$(cached CMAKE_BUILD_TYPE)" \
    -DCMAKE_TOOLCHAIN_FILE="$work/source/cmake/mingw-w64.cmake" \
    -DFOKARIUM_WINDOWS_DEPS="$(cached FOKARIUM_WINDOWS_DEPS)" \
    -DCMAKE_PREFIX_PATH="$(cached CMAKE_PREFIX_PATH)" >/dev/null
cmake --build "$work/build" --target fokarium fokarium_portable >/dev/null
portable=$(cd "$build_dir" && ls fokarium-*-portable.zip)
status=0
for file in app/fokarium.exe "$portable"; do
    if cmp "$work/build/$file" "$build_dir/$file"; then
        echo "$file: the same bytes from $work/source"
    else
        echo "FAIL: $file differs when built from another folder at another time" >&2
        cmp -l "$work/build/$file" "$build_dir/$file" | head -20 >&2
        status=1
    fi
done
exit $status
