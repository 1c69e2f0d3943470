#!/usr/bin/env bash
# Installs what is missing and makes the packages for users: the Debian package
# (build/release/packages) and the Windows zip (build/windows/packages). Prints
# where they are.
set -euo pipefail
ZELTA_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$ZELTA_ROOT/scripts/packages.sh"

zelta_want_test_packages
ZELTA_PACKAGES+=("${ZELTA_WINDOWS_PACKAGES[@]}")
zelta_install_packages
zelta_build_windows zelta_editor zelta_cli
zelta_make_packages
