#!/usr/bin/env bash
# Installs from Debian's packages whatever of the build and test tools is missing; skips what is
# there. Usage: tools/install-deps.sh [build|windows|web|test]
#   build: the Linux build; windows: the Linux build's and the Windows build's (cross compilers,
#   Wine, NSIS); web: the Linux build's and the web build's (emscripten, the face's subsetter);
#   test: all of them and every tool a test uses.
set -euo pipefail

build_packages=(
    build-essential cmake pkg-config
    qt6-base-dev libgl-dev libfontconfig-dev libpng-dev zlib1g-dev libgif-dev libxcb1-dev libgtest-dev libbenchmark-dev
    fonts-arphic-uming
)
windows_packages=(
    g++-mingw-w64-x86-64-posix mingw-w64-tools ninja-build dpkg-dev perl
    wine wine64 fonts-wine nsis locales-all python3-pefile
)
web_packages=(
    emscripten ninja-build dpkg-dev python3-fonttools gzip zopfli
)
# The web build's tests run it in headless Chromium through Selenium.
web_test_packages=(chromium chromium-driver python3-selenium)
test_packages=(
    xvfb xauth openbox xdotool x11-utils imagemagick tesseract-ocr python3 python3-pil python3-xlib
    clang libclang-rt-14-dev
    desktop-file-utils appstream python3-pyatspi at-spi2-core dbus qt6-wayland weston
    dpkg-dev file binutils reuse lintian python3-debian man-db
)

wanted=("${build_packages[@]}")
case "${1:-build}" in
build) ;;
windows) wanted+=("${windows_packages[@]}") ;;
web) wanted+=("${web_packages[@]}") ;;
test) wanted+=("${windows_packages[@]}" "${web_packages[@]}" "${web_test_packages[@]}"
    "${test_packages[@]}") ;;
*) echo "usage: $0 [build|windows|web|test]" >&2 && exit 2 ;;
esac

missing=()
for package in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done
if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "Installing: ${missing[*]}"
sudo=()
if [ "$(id -u)" -ne 0 ]; then
    sudo=(sudo)
fi
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
