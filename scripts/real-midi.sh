#!/usr/bin/env bash
# The real-MIDI suite: the editor's MIDI link and the program "ZELTA Editor" on
# the operating system's MIDI (the ALSA sequencer) against the standalone
# emulator, checked by the ALSA utilities.
#
#   scripts/real-midi.sh BUILD_DIR [--bench]
#   scripts/real-midi.sh --where      (only says where it would run, or why not)
#
# BUILD_DIR is a built tree (real_midi_tests, real_midi_program_tests,
# zelta-emulator, zelta-cli and the program).
# Runs the suite here when this machine has an ALSA sequencer with "Midi Through"
# and VirMIDI ports, otherwise inside the ALSA virtual machine when its runner is
# found (ZELTA_ALSA_VM, else ../shared/tools/run-in-alsa-vm.sh beside the
# repository, else /work/shared/tools/run-in-alsa-vm.sh), otherwise says why it
# was skipped and exits with 77 (ctest's SKIP_RETURN_CODE for this suite).
# With --bench it runs the real-MIDI benchmark (bench/real_midi_bench in
# BUILD_DIR) instead of the tests.
# Logs and screenshots go to BUILD_DIR/real-midi/.
#
# Inside (natively or in the guest) it is called again as
#   scripts/real-midi.sh --guest BUILD_DIR OUT_DIR [--bench]
set -euo pipefail
ZELTA_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
SELF="$ZELTA_ROOT/scripts/real-midi.sh"
SKIPPED=77

# How long to wait for anything in the guest, where code runs about twenty times
# slower than here.
PATIENCE=120

sequencer_ready()
{
    [ -e /dev/snd/seq ] && command -v aconnect >/dev/null &&
        aconnect -l 2>/dev/null | grep -q "Midi Through" && aconnect -l 2>/dev/null | grep -q "VirMIDI"
}

find_vm_runner()
{
    local candidate
    for candidate in "${ZELTA_ALSA_VM:-}" "$ZELTA_ROOT/../shared/tools/run-in-alsa-vm.sh" \
        /work/shared/tools/run-in-alsa-vm.sh; do
        if [ -n "$candidate" ] && [ -f "$candidate" ]; then
            echo "$candidate"
            return 0
        fi
    done
    return 1
}

# Decides where the suite runs: sets PLAN to native, vm (with RUNNER) or skip,
# and says so on one line.
plan()
{
    if [ -e /dev/snd/seq ] && ! sequencer_ready && [ "$(id -u)" -eq 0 ]; then
        modprobe snd-seq-dummy 2>/dev/null || true
        modprobe snd-virmidi 2>/dev/null || true
    fi
    if sequencer_ready; then
        PLAN=native
        echo "real-MIDI suite: runs natively on this machine's ALSA sequencer"
    elif RUNNER=$(find_vm_runner); then
        PLAN=vm
        echo "real-MIDI suite: no ALSA sequencer with Midi Through and VirMIDI ports here; runs in the ALSA" \
            "virtual machine ($RUNNER)"
    else
        PLAN=skip
        echo "real-MIDI suite SKIPPED: this machine has no ALSA sequencer with Midi Through and VirMIDI" \
            "ports (/dev/snd/seq) and no ALSA virtual machine runner was found (set ZELTA_ALSA_VM or put" \
            "it at $ZELTA_ROOT/../shared/tools/run-in-alsa-vm.sh)"
    fi
}

host()
{
    local build
    build=$(cd "$1" && pwd)
    shift
    local out="$build/real-midi"
    rm -rf "$out"
    mkdir -p "$out"

    plan
    case $PLAN in
        native)
            xvfb-run -a -s "-screen 0 1280x1024x24 -r" "$SELF" --guest "$build" "$out" "$@"
            ;;
        vm)
            local started=$SECONDS
            local status=0
            ALSA_VM_XVFB=1 ALSA_VM_RW="$out" ALSA_VM_TIMEOUT=${ALSA_VM_TIMEOUT:-1500} \
                bash "$RUNNER" "$SELF" --guest "$build" "$out" "$@" || status=$?
            echo "real-MIDI suite: the virtual machine ran for $((SECONDS - started)) s"
            return $status
            ;;
        *)
            return $SKIPPED
            ;;
    esac
}

# ---- inside: a machine with the sequencer ----

emulator_pid=

stop_programs()
{
    if [ -n "$emulator_pid" ]; then
        kill -INT "$emulator_pid" 2>/dev/null || true
        wait "$emulator_pid" 2>/dev/null || true
    fi
    emulator_pid=
}

# wait_for SECONDS COMMAND...: true once COMMAND succeeds.
wait_for()
{
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        [ $SECONDS -lt $deadline ] || return 1
        sleep 0.5
    done
}

start_emulator()
{
    local log=$1
    "$BUILD/tools/emulator/zelta-emulator" >"$log" 2>&1 &
    emulator_pid=$!
    if ! wait_for $PATIENCE grep -q "is listening" "$log"; then
        echo "The emulator did not start:"
        cat "$log"
        return 1
    fi
}

# The program, driven as a user does, with real clicks and key presses: its test
# starts the program and then the emulator, and sees each of its steps take.
gui_check()
{
    ZELTA_REAL_MIDI_OUT="$OUT" "$BUILD/tests/realmidi/real_midi_program_tests"
}

# zelta-cli against the standalone emulator: the controller's settings round-trip
# through files, a difference is named, and each failure has its status and says
# why. Output of each run in OUT/cli/.
cli_check()
{
    local cli="$BUILD/zelta-cli" dir="$OUT/cli" failed=0 status
    mkdir -p "$dir"
    # cli EXPECTED_STATUS ARGUMENTS...: false, said, when the status differs.
    cli()
    {
        local expected=$1
        shift
        status=0
        "$cli" "$@" >"$dir/out" 2>"$dir/err" || status=$?
        [ "$status" = "$expected" ] && return 0
        echo "FAIL cli: zelta-cli $* ended with status $status, not $expected:"
        cat "$dir/out" "$dir/err"
        return 1
    }
    # says TEXT: the last run's error message (which names the file first) says it.
    says()
    {
        grep -q "^zelta-cli: " "$dir/err" && grep -Fq -e "$1" "$dir/err" && return 0
        echo "FAIL cli: no \"zelta-cli: ...$1\" in:"
        cat "$dir/err"
        false
    }

    start_emulator "$OUT/emulator-cli.log" || return 1
    if cli 0 --list-ports && grep -q "^input   ZELTA Emulator  (named like a ZELTA)$" "$dir/out" &&
        grep -q "^output  ZELTA Emulator  (named like a ZELTA)$" "$dir/out"; then
        echo "PASS cli: --list-ports marks the emulator's ports"
    else
        echo "FAIL cli: --list-ports does not mark the emulator's ports:"
        cat "$dir/out"
        failed=1
    fi

    # Every enabled setting changed, sent, read again: the same file; then the
    # first file put back the same way.
    cli 0 --read "$dir/a.zelta" || return 1
    sed -e '/enabled="1"/s/channel="[0-9]*"/channel="7"/' -e '/enabled="1"/s/ number="[0-9]*"/ number="42"/' \
        "$dir/a.zelta" >"$dir/b.zelta"
    if cli 0 --send "$dir/b.zelta" && cli 0 --read "$dir/c.zelta" && cmp -s "$dir/b.zelta" "$dir/c.zelta" &&
        cli 0 --send "$dir/a.zelta" --commit && cli 0 --read "$dir/d.zelta" && cmp -s "$dir/a.zelta" "$dir/d.zelta" &&
        ! cmp -s "$dir/a.zelta" "$dir/b.zelta"; then
        echo "PASS cli: --read and --send round-trip the controller's 83 settings exactly"
    else
        echo "FAIL cli: the settings did not round-trip (a, b, c, d.zelta in cli/)"
        failed=1
    fi

    # One setting changed in the file: --diff prints exactly that line.
    local line id now was expected
    line=$(grep -m1 '<Analog id="[0-9]*" .*enabled="1"' "$dir/a.zelta")
    id=$(sed 's/.*<Analog id="\([0-9]*\)".*/\1/' <<<"$line")
    was=$(sed 's/.* channel="\([0-9]*\)".*/\1/' <<<"$line")
    now=$((was % 16 + 1))
    sed "/<Analog id=\"$id\" /s/channel=\"[0-9]*\"/channel=\"$now\"/" "$dir/a.zelta" >"$dir/e.zelta"
    expected=": channel $now in the file, $was on the controller"
    local printed=
    if cli 1 --diff "$dir/e.zelta" && printed=$(cat "$dir/out") && [ "$(wc -l <"$dir/out")" = 1 ] &&
        grep -q "^[A-Z][A-Za-z ]*[0-9]*$expected\$" "$dir/out" && cli 0 --diff "$dir/a.zelta" && [ ! -s "$dir/out" ]; then
        echo "PASS cli: --diff after one changed setting prints that line: $printed"
    else
        echo "FAIL cli: --diff did not print just \"...$expected\""
        failed=1
    fi

    # The failures, each with its status and its reason.
    head -c 900 "$dir/a.zelta" >"$dir/truncated.zelta"
    { printf '<ZELTA>'; for _ in $(seq 100); do printf '<a>'; done; } >"$dir/deep.zelta"
    sed -e '/<LED id="2" /s/enabled="[0-9]"/enabled="1"/' -e '/<LED id="2" /s/channel="[0-9]*"/channel="7"/' \
        -e '/<LED id="2" /s/ number="[0-9]*"/ number="42"/' "$dir/a.zelta" >"$dir/refused.zelta"
    local through
    through=$("$cli" --list-ports | sed -n 's/^output  \(Midi Through[^(]*\)$/\1/p' | head -1)
    local case_failed=0
    cli 5 --send "$dir/truncated.zelta" && says "truncated.zelta\" is not a configuration: it ends before " ||
        case_failed=1
    cli 5 --diff "$dir/deep.zelta" &&
        says "deep.zelta\" is not a configuration: its elements are nested deeper than 16 levels" || case_failed=1
    cli 5 --send "$dir/none.zelta" && says "none.zelta\" could not be opened: it does not exist" || case_failed=1
    cli 2 --read && says "--read needs a file" || case_failed=1
    cli 4 --read "$dir/x.zelta" --input "$through" --output "$through" && says "no ZELTA answered" || case_failed=1
    stop_programs
    cli 3 --read "$dir/x.zelta" && says "no ZELTA found" || case_failed=1
    "$BUILD/tools/emulator/zelta-emulator" --refuse led:2 >"$OUT/emulator-refusing.log" 2>&1 &
    emulator_pid=$!
    wait_for $PATIENCE grep -q "is listening" "$OUT/emulator-refusing.log" || case_failed=1
    cli 6 --send "$dir/refused.zelta" && says "1 setting not confirmed by your ZELTA: LED 3" || case_failed=1
    stop_programs
    [ ! -e "$dir/x.zelta" ] || { echo "FAIL cli: a failed --read wrote its file"; case_failed=1; }
    if [ $case_failed = 0 ]; then
        echo "PASS cli: each failure ends with its own status and says why"
    else
        failed=1
    fi

    # A controller answering 400 ms late: each setting is sent once, as no
    # question of the send goes unanswered; the count is told. A connection's
    # read echoes each report that changes the editor's model back to the
    # controller: a --read first counts those echoes, which the --send's own
    # read makes again.
    "$BUILD/tools/emulator/zelta-emulator" --reply-delay 400 >"$OUT/emulator-slow.log" 2>&1 &
    emulator_pid=$!
    local echoes=-1 sent=-1
    settings_messages() { grep -c "^received F0 00 21 13 01 0[579] " "$OUT/emulator-slow.log" || true; }
    if wait_for $PATIENCE grep -q "is listening" "$OUT/emulator-slow.log" && cli 0 --read "$dir/slow.zelta"; then
        echoes=$(settings_messages)
        if cli 0 --send "$dir/b.zelta"; then
            sent=$(($(settings_messages) - 2 * echoes))
        fi
    fi
    stop_programs
    if [ "$sent" = 83 ]; then
        echo "PASS cli: --send to a controller answering 400 ms late sent each of the 83 settings once" \
            "($sent settings messages, besides $echoes echoes of its reports in each read)"
    else
        echo "FAIL cli: --send to a controller answering 400 ms late sent $sent settings messages, not 83" \
            "(besides $echoes echoes of its reports in each read)"
        failed=1
    fi
    return $failed
}

# zelta-cli --read of a full configuration against the running emulator, from
# the process's start to its exit: the least, the median and the most of 20 runs;
# and --list-ports the same way, the cost of starting and ending alone.
cli_read_bench()
{
    local arguments
    for arguments in "--read $OUT/bench.zelta" "--list-ports"; do
        local times=() run start
        for run in $(seq 20); do
            start=$(date +%s%N)
            # shellcheck disable=SC2086
            "$BUILD/zelta-cli" --quiet $arguments >/dev/null || {
                echo "zelta-cli $arguments failed"
                return 1
            }
            times+=($((($(date +%s%N) - start) / 1000000)))
        done
        printf '%s\n' "${times[@]}" | sort -n | awk -v what="${arguments%% *}" '{t[NR] = $1} END {
            printf "zelta-cli %s, process start to exit, %d runs: least %d ms, median %d ms, most %d ms\n",
                what, NR, t[1], t[int((NR + 1) / 2)], t[NR] }'
    done
}

guest()
{
    BUILD=$1
    # Logs and screenshots are written on the local disk, where the emulator's
    # flushed line per message costs nothing (the shared folder of the virtual
    # machine would slow its replies), and copied to the results at the end.
    RESULTS=$2
    OUT=$(mktemp -d /tmp/zelta-real-midi.XXXXXX)
    shift 2
    export PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
    export HOME=${HOME:-/root}
    export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
    export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
    export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$ZELTA_ROOT/tests/lsan.supp:print_suppressions=0}
    trap 'stop_programs; cp -r "$OUT"/. "$RESULTS"/; rm -rf "$OUT"' EXIT
    aconnect -l >"$OUT/ports.txt" 2>&1 || true

    if [ "${1:-}" = "--bench" ]; then
        start_emulator "$OUT/emulator-bench.log"
        "$BUILD/bench/real_midi_bench"
        cli_read_bench
        stop_programs
        echo "The same connection in-process, on virtual ports, on this machine:"
        "$BUILD/bench/connect_bench" --benchmark_filter='connect_to_full_model/paced:0'
        return
    fi

    local failed=0
    start_emulator "$OUT/emulator.log"
    ZELTA_EMULATOR_LOG="$OUT/emulator.log" "$BUILD/tests/realmidi/real_midi_tests" || failed=1
    stop_programs
    cli_check || failed=1
    gui_check || failed=1
    if grep -l "Sanitizer" "$OUT"/*.log; then
        echo "FAIL: a sanitizer reported a fault in the program or the emulator (logs above)"
        failed=1
    fi
    return $failed
}

if [ "${1:-}" = "--guest" ]; then
    shift
    guest "$@"
elif [ "${1:-}" = "--where" ]; then
    plan
else
    [ $# -ge 1 ] || {
        echo "usage: $0 BUILD_DIR [--bench]" >&2
        exit 2
    }
    host "$@"
fi
