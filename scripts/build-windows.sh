#!/usr/bin/env bash
# Cross-builds the Windows program with mingw-w64: installs what the build needs (Debian packages,
# only those missing), builds libpng, libjpeg-turbo, giflib and GoogleTest for Windows from
# Debian's own source packages once per build folder, then configures and builds.
# Usage: scripts/build-windows.sh [--32] [BUILD_DIR] [extra cmake arguments...]
#   64-bit into build-windows/ by default; --32 builds the 32-bit program into build-windows-32/.
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$PWD

triple=x86_64-w64-mingw32
default_dir=build-windows
if [ "${1:-}" = "--32" ]; then
    triple=i686-w64-mingw32
    default_dir=build-windows-32
    shift
fi
build_dir=${1:-$default_dir}
shift || true
mkdir -p "$build_dir"
build_dir=$(cd "$build_dir" && pwd)
toolchain=$source_dir/cmake/toolchains/$triple.cmake
prefix=$build_dir/libraries
jobs=$(nproc)

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
apt_get() {
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=900 "$@"
}

install_missing() {
    local missing=() package
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed" ||
            missing+=("$package")
    done
    if ((${#missing[@]})); then
        echo "Installing: ${missing[*]}"
        apt_get update -qq
        apt_get install -y -qq --no-install-recommends "${missing[@]}"
    fi
}

# apt-get source needs source entries; Debian's images often ship with them off.
enable_source_entries() {
    if apt-cache showsrc giflib 2>/dev/null | grep -q '^Package:'; then
        return
    fi
    local file
    for file in /etc/apt/sources.list.d/*.sources; do
        [ -f "$file" ] && "${sudo_cmd[@]}" sed -i 's/^Types: deb$/Types: deb deb-src/' "$file"
    done
    if [ -f /etc/apt/sources.list ] && ! grep -q '^deb-src' /etc/apt/sources.list; then
        sed -n 's/^deb /deb-src /p' /etc/apt/sources.list |
            "${sudo_cmd[@]}" tee -a /etc/apt/sources.list >/dev/null
    fi
    apt_get update -qq
}

# Unpacks a source package into $prefix/src/NAME and prints that folder. Where the newest
# version's source is gone from the archive (after a security update), the newest one that
# still downloads is taken.
fetch_source() {
    local package=$1 work=$prefix/src/$1 version
    if [ ! -d "$work/unpacked" ]; then
        rm -rf "$work" && mkdir -p "$work"
        (
            cd "$work"
            if ! apt-get source -qq "$package" >/dev/null 2>&1; then
                for version in $(apt-cache showsrc "$package" | sed -n 's/^Version: //p' |
                    sort -rV); do
                    apt-get source -qq "$package=$version" >/dev/null 2>&1 && break
                done
            fi
            folder=$(find . -mindepth 1 -maxdepth 1 -type d | head -n 1)
            [ -n "$folder" ] || { echo "cannot fetch the source of $package" >&2; exit 1; }
            mv "$folder" unpacked
        )
    fi
    echo "$work/unpacked"
}

cmake_library() {
    local name=$1 source=$2
    shift 2
    cmake -S "$source" -B "$prefix/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -Wno-dev "$@" >/dev/null
    cmake --build "$prefix/build/$name" --target install >/dev/null
}

build_png() {
    cmake_library png "$(fetch_source libpng1.6)" -DPNG_SHARED=OFF -DPNG_STATIC=ON \
        -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DSKIP_INSTALL_PROGRAMS=ON
}

build_jpeg() {
    cmake_library jpeg "$(fetch_source libjpeg-turbo)" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON \
        -DWITH_TURBOJPEG=OFF -DWITH_SIMD=ON -DCMAKE_ASM_NASM_COMPILER=nasm
}

# giflib builds with a Makefile meant for the host; the library is a handful of C files.
build_gif() {
    local source objects=() file
    source=$(fetch_source giflib)
    mkdir -p "$prefix/build/gif" "$prefix/lib" "$prefix/include"
    for file in dgif_lib egif_lib gifalloc gif_err gif_font gif_hash openbsd-reallocarray; do
        "$triple-gcc-posix" -O2 -c "$source/$file.c" -o "$prefix/build/gif/$file.o"
        objects+=("$prefix/build/gif/$file.o")
    done
    rm -f "$prefix/lib/libgif.a"
    "$triple-ar" rcs "$prefix/lib/libgif.a" "${objects[@]}"
    cp "$source/gif_lib.h" "$prefix/include/"
}

build_googletest() {
    cmake_library googletest "$(fetch_source googletest)" -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON
}

# Each library once per build folder; a stamp marks the finished ones.
prepare_library() {
    local name=$1
    [ -f "$prefix/stamps/$name" ] && return
    echo "Building $name for $triple"
    "build_$name"
    mkdir -p "$prefix/stamps" && touch "$prefix/stamps/$name"
}

arch_package=${triple%%-*}
arch_package=${arch_package//_/-}
install_missing cmake ninja-build nasm dpkg-dev "g++-mingw-w64-$arch_package-posix" \
    libz-mingw-w64-dev wine64
enable_source_entries
for library in png jpeg gif googletest; do
    prepare_library "$library"
done

# Programs that the build itself runs (make-pictures) run under Wine; this machine runs no 32-bit
# code, so the 32-bit build takes make-pictures from the 64-bit one.
emulator="$source_dir/scripts/wine.sh;$build_dir/wine"
pictures_tool=()
if [ "$triple" = i686-w64-mingw32 ]; then
    tool_dir=$source_dir/build-windows
    [ -f "$tool_dir/build.ninja" ] || "$0" "$tool_dir" >/dev/null
    if cmake --build "$tool_dir" --target help | grep -q '^make-pictures:'; then
        cmake --build "$tool_dir" --target make-pictures >/dev/null
        pictures_tool=(-DKORVANE_PICTURES_TOOL="$tool_dir/bin/make-pictures.exe")
        emulator="$source_dir/scripts/wine.sh;$tool_dir/wine"
    fi
fi

cmake -S . -B "$build_dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$emulator" \
    -DKORVANE_BENCH=OFF -DKORVANE_WERROR=ON "${pictures_tool[@]}" "$@" >/dev/null
cmake --build "$build_dir" -j "$jobs"
