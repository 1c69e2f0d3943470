#!/usr/bin/env bash
# Installs what is missing, builds every test with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs them all under a virtual X server.
set -euo pipefail
ZELTA_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$ZELTA_ROOT/scripts/packages.sh"

zelta_install_packages
zelta_build test -DCMAKE_BUILD_TYPE=Debug -DZELTA_SANITIZE=ON

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$ZELTA_ROOT/tests/lsan.supp:print_suppressions=0}

xvfb-run -a -s "-screen 0 1280x1024x24" \
    ctest --test-dir "$ZELTA_ROOT/build/test" --output-on-failure --no-tests=error -j2
