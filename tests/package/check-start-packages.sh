#!/usr/bin/env bash
# start.sh installs what building and running the editor needs, and none of what
# only the tests, the benchmarks, the fuzzers, the packages for users or the
# Windows build need.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
source "$root/scripts/packages.sh"

failed=0
for extra in "${ZELTA_TEST_PACKAGES[@]}" "${ZELTA_WINDOWS_PACKAGES[@]}"; do
    for wanted in "${ZELTA_PACKAGES[@]}"; do
        if [ "$extra" = "$wanted" ]; then
            echo "FAIL: start.sh would install $extra, which only the tests or the Windows build need"
            failed=1
        fi
    done
done
if grep -q "zelta_want_test_packages\|ZELTA_PACKAGES+=" "$root/scripts/start.sh"; then
    echo "FAIL: start.sh adds to the packages it installs"
    failed=1
fi
[ $failed = 0 ] && echo "start.sh installs: ${ZELTA_PACKAGES[*]}"
exit $failed
