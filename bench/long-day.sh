#!/usr/bin/env bash
# Builds the long-day benchmark in a release tree and runs it under a virtual X
# server: 1,000 connects and disconnects, 100,000 edits and 1,000 saves and opens,
# with the resident memory along the way (see the README).
#
#     bench/long-day.sh [ROUNDS]        (default 1000; 100 edits a round)
set -euo pipefail
ZELTA_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$ZELTA_ROOT/scripts/packages.sh"
zelta_install_packages
tree="$ZELTA_ROOT/build/release"
cmake -S "$ZELTA_ROOT" -B "$tree" -DCMAKE_BUILD_TYPE=Release -DZELTA_BUILD_TESTS=ON -DZELTA_BUILD_BENCHMARKS=ON >/dev/null
cmake --build "$tree" -j2 --target long_day_bench
xvfb-run -a -s "-screen 0 1280x1024x24 -r" "$tree/bench/long_day_bench" "$@" 2> >(grep -v BadAtom >&2)
