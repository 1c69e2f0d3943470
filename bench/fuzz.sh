#!/usr/bin/env bash
# Runs both fuzzers side by side, one a core, for as long as given: the link's
# dispatch and the configuration file reader. Prints for each the inputs run, the
# coverage reached, the crashes and the sanitizer reports, then a verdict.
#
#     bench/fuzz.sh [SECONDS]        (default 600)
#
# The corpora grow in build/fuzz/corpora from one run to the next; the inputs of
# any crash are left in build/fuzz/findings.
set -euo pipefail
ZELTA_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$ZELTA_ROOT/scripts/packages.sh"
seconds=${1:-600}
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
    echo "usage: bench/fuzz.sh [SECONDS]" >&2
    exit 2
fi

zelta_want_test_packages
zelta_install_packages
tree="$ZELTA_ROOT/build/fuzz"
zelta_build_fuzzers >/dev/null
fuzzers="$tree/tests/fuzz"

corpora="$tree/corpora"
findings="$tree/findings"
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
mkdir -p "$corpora/dispatch" "$corpora/model" "$findings"
"$fuzzers/model_fuzz_seeds" "$corpora/model-seeds" >/dev/null

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
touch "$logs/start"
echo "Fuzzing for $seconds s, both fuzzers at once..."
"$fuzzers/dispatch_fuzz" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$findings/dispatch-" -dict="$ZELTA_ROOT/tests/fuzz/dispatch.dict" \
    "$corpora/dispatch" >"$logs/dispatch" 2>&1 &
dispatch_pid=$!
"$fuzzers/model_read_fuzz" -max_total_time="$seconds" -timeout=10 -max_len=16384 -print_final_stats=1 \
    -artifact_prefix="$findings/model-" -dict="$ZELTA_ROOT/tests/fuzz/model.dict" \
    "$corpora/model" "$corpora/model-seeds" >"$logs/model" 2>&1 &
model_pid=$!
dispatch_status=0
model_status=0
wait "$dispatch_pid" || dispatch_status=$?
wait "$model_pid" || model_status=$?

# One line per fuzzer: inputs run, coverage (edges, features), crashes, reports.
verdict=PASS
report()
{
    local name=$1 log=$2 status=$3 goal=$4
    local inputs coverage features reports crashes
    inputs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    coverage=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*' || true)
    features=$(grep -o 'ft: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*' || true)
    reports=$(grep -c -E 'ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error:' "$log" || true)
    crashes=$(find "$findings" -name "$name-*" -newer "$logs/start" | wc -l)
    printf '%-16s %12s inputs   coverage %s edges, %s features   %s crashes   %s sanitizer reports   exit %s\n' \
        "$name" "${inputs:-?}" "${coverage:-?}" "${features:-?}" "$crashes" "$reports" "$status"
    if [ "$status" -ne 0 ] || [ "$crashes" -ne 0 ] || [ "$reports" -ne 0 ] || [ -z "$inputs" ]; then
        verdict=FAIL
        grep -E 'ERROR:|runtime error:|SUMMARY:' "$log" | head -5
    elif [ "$inputs" -lt "$goal" ]; then
        echo "                 (fewer than the $goal inputs a full run reaches: give more time)"
    fi
}
report dispatch "$logs/dispatch" "$dispatch_status" 10000000
report model "$logs/model" "$model_status" 1000000
if [ "$verdict" = PASS ]; then
    echo "verdict: PASS (no crash, no sanitizer report)"
else
    echo "verdict: FAIL (inputs that failed are in $findings)"
    exit 1
fi
