#!/usr/bin/env bash
# Installs what is missing, builds every test with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs them all under a virtual X server. Three
# more builds feed that run: the MIDI link's tests with ThreadSanitizer
# (build/tsan), the fuzzers with clang (build/fuzz: the link's dispatch and the
# configuration file reader), each of which runs for a bounded time as one of
# the tests, and the program with its tests cross-built for Windows
# (build/windows), run under Wine. The packages for users are made from a
# release build (build/release) and the Windows build, and checked among the
# tests: the Debian package installed and its program started.
set -euo pipefail
ZELTA_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$ZELTA_ROOT/scripts/packages.sh"

zelta_want_test_packages
ZELTA_PACKAGES+=("${ZELTA_WINDOWS_PACKAGES[@]}")
zelta_install_packages

# The Windows build with its tests, run under Wine among the tests below.
zelta_build_windows
# The packages for users, checked among the tests below.
packages=$(zelta_make_packages)
deb=$(grep '\.deb$' <<<"$packages")
zip=$(grep '\.zip$' <<<"$packages")

fuzz_build="$ZELTA_ROOT/build/fuzz"
zelta_build_fuzzers

tsan_build="$ZELTA_ROOT/build/tsan"
cmake -S "$ZELTA_ROOT" -B "$tsan_build" -DCMAKE_BUILD_TYPE=Debug -DZELTA_SANITIZE_THREAD=ON \
    -DZELTA_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$tsan_build" -j"$ZELTA_JOBS" --target device_tests

zelta_build test -DCMAKE_BUILD_TYPE=Debug -DZELTA_SANITIZE=ON \
    -DZELTA_FUZZERS_DIR="$fuzz_build/tests/fuzz" \
    -DZELTA_TSAN_DEVICE_TESTS="$tsan_build/tests/device_tests" \
    -DZELTA_WINDOWS_DIR="$ZELTA_ROOT/build/windows" -DZELTA_DEB="$deb" -DZELTA_ZIP="$zip"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$ZELTA_ROOT/tests/lsan.supp:print_suppressions=0}

# The real-MIDI suite is one ctest test (real_midi); say where it runs, or why not.
"$ZELTA_ROOT/scripts/real-midi.sh" --where

# No key repeats from the server: on a busy machine a scripted key press can be
# held long enough to repeat.
xvfb-run -a -s "-screen 0 1280x1024x24 -r" \
    ctest --test-dir "$ZELTA_ROOT/build/test" --output-on-failure --no-tests=error -j2
