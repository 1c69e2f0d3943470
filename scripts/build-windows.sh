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

zelta_want_test_packages
ZELTA_PACKAGES+=("${ZELTA_WINDOWS_PACKAGES[@]}")
zelta_install_packages

zelta_build_windows zelta_editor zelta_cli
find "$ZELTA_ROOT/build/windows" -name '*.exe' -path '*ZELTA Editor*' -o -name 'zelta-cli.exe' | sort
