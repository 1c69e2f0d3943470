#!/usr/bin/env bash
# Builds the program's probes, the end-to-end host and the driver in a release
# tree and prints the whole-program figures of this machine (see the README).
# An argument sets the number of pairs of start-ups (40 by default).
set -euo pipefail
ZELTA_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$ZELTA_ROOT/scripts/packages.sh"
zelta_want_test_packages
zelta_install_packages
zelta_build_release_targets e2e_bench zelta_e2e_host
xvfb-run -a -s "-screen 0 1280x1024x24" "$ZELTA_ROOT/build/release/bench/e2e_bench" "$@" 2> >(grep -v BadAtom >&2)
