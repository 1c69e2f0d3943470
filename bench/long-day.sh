#!/usr/bin/env bash
# Builds the long-day benchmark in a release tree and runs it under a virtual X
# server: 1,000 connects and disconnects, 100,000 edits and 1,000 saves and opens,
# with the resident memory along the way (see the README).
#
#     bench/long-day.sh [ROUNDS]        (default 1000; 100 edits a round)
set -euo pipefail
ZELTA_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$ZELTA_ROOT/scripts/packages.sh"
zelta_want_test_packages
zelta_install_packages
zelta_build_release_targets long_day_bench
xvfb-run -a -s "-screen 0 1280x1024x24 -r" "$ZELTA_ROOT/build/release/bench/long_day_bench" "$@" \
    2> >(grep -v BadAtom >&2)
