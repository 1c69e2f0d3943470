#!/usr/bin/env bash
# Cross-builds "ZELTA Editor.exe" and zelta-cli.exe for 64-bit Windows on this
# Debian machine, from the same sources, into build/windows: installs what is
# missing (Debian's MinGW-w64 compilers and zlib), cross-builds the image
# libraries once into a cache outside the checkout (scripts/windows-deps.sh),
# then builds with cmake/mingw-w64-x86_64.cmake. Both programs are linked
# statically: they need no DLL but Windows' own.
set -euo pipefail
ZELTA_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$ZELTA_ROOT/scripts/packages.sh"

ZELTA_PACKAGES+=("${ZELTA_WINDOWS_PACKAGES[@]}")
zelta_install_packages

ZELTA_WINDOWS_DEPS=$("$ZELTA_ROOT/scripts/windows-deps.sh")
export ZELTA_WINDOWS_DEPS

# The framework's CMake package is the build machine's, outside the target's root.
juce_dir=$(dirname "$(dpkg -L juce-modules-source | grep '/JUCEConfig.cmake$' | head -n 1)")

cmake -S "$ZELTA_ROOT" -B "$ZELTA_ROOT/build/windows" \
    -DCMAKE_TOOLCHAIN_FILE="$ZELTA_ROOT/cmake/mingw-w64-x86_64.cmake" -DJUCE_DIR="$juce_dir" \
    -DCMAKE_BUILD_TYPE=Release -DZELTA_BUILD_TESTS=OFF -DZELTA_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$ZELTA_ROOT/build/windows" -j2 --target zelta_editor zelta_cli
find "$ZELTA_ROOT/build/windows" -name '*.exe' -path '*ZELTA Editor*' -o -name 'zelta-cli.exe' | sort
