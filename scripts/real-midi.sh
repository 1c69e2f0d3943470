#!/usr/bin/env bash
# The real-MIDI suite: the editor's MIDI link and the program "ZELTA Editor" on
# the operating system's MIDI (the ALSA sequencer) against the standalone
# emulator, checked by the ALSA utilities.
#
#   scripts/real-midi.sh BUILD_DIR [--bench]
#   scripts/real-midi.sh --where      (only says where it would run, or why not)
#
# BUILD_DIR is a built tree (real_midi_tests, zelta-emulator, zelta-cli and the
# program).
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
# How long a key press sent to an open menu has to take before the test does the
# same with the pointer.
KEY_PATIENCE=10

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
            ALSA_VM_XVFB=1 ALSA_VM_RW="$out" ALSA_VM_TIMEOUT=${ALSA_VM_TIMEOUT:-1000} \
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
editor_pid=

stop_programs()
{
    local pid
    for pid in $editor_pid $emulator_pid; do
        kill -INT "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    editor_pid=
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

# The program, driven as a user does: real clicks and key presses from xdotool.
gui_check()
{
    local log="$OUT/emulator-gui.log"
    # The program starts first, with no controller: it finds the emulator by
    # itself once the emulator starts.
    local editor
    editor=$(find "$BUILD/zelta_editor_artefacts" -type f -name "ZELTA Editor" | head -1)
    [ -x "$editor" ] || {
        echo "No program under $BUILD/zelta_editor_artefacts"
        return 1
    }
    "$editor" >"$OUT/editor.log" 2>&1 &
    editor_pid=$!
    local window=
    find_window() { window=$(xdotool search --onlyvisible --name "^ZELTA Editor$" 2>/dev/null | head -1) && [ -n "$window" ]; }
    wait_for $PATIENCE find_window || {
        echo "The program's window did not show"
        cat "$OUT/editor.log"
        return 1
    }
    local WX WY WIDTH HEIGHT X Y SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$window")"
    WX=$X
    WY=$Y
    # No key repeats: in the slow guest a scripted key press can be held long
    # enough for the server to repeat it. (The setting lasts while the program is
    # connected to the server.)
    xset r off || echo "xset is missing: key repeats stay on"

    # Every step below is seen to take on the screen before the next one goes:
    # the machine may be busy, and a step taken for granted sends the next click
    # to whatever happens to be there.
    shot() { import -window root "$OUT/$1.png"; }
    # grab X Y W H FILE: part of the window (coordinates in the window) as a picture.
    grab() { import -window root -crop "$3x$4+$((WX + $1))+$((WY + $2))" +repage "$5"; }
    # differ A B: true when the two pictures differ in more than a few pixels.
    differ()
    {
        local count
        count=$(compare -metric AE "$1" "$2" null: 2>&1 | awk '{print int($1)}') || true
        [ "${count:-0}" -gt 8 ]
    }
    # green_in X Y W H: the number of pixels in the area in the palette's green.
    green_in()
    {
        grab "$1" "$2" "$3" "$4" "$OUT/green.png"
        convert "$OUT/green.png" -fill black +opaque "rgb(105,189,69)" -fill white \
            -opaque "rgb(105,189,69)" -format "%[fx:round(mean*w*h)]" info:
    }
    # Without a window manager the focus goes back to the screen when a menu
    # closes, and a window without it closes its next menu at once: give it the
    # focus, as a window manager would.
    focus() { xdotool windowfocus --sync "$window" 2>/dev/null; }
    click() { xdotool mousemove --window "$window" "$1" "$2" click 1; }
    # The open menu is the one small window on the screen besides the program's.
    local menu=
    find_menu()
    {
        local candidate X Y WIDTH HEIGHT SCREEN WINDOW
        menu=
        for candidate in $(xdotool search --onlyvisible "" 2>/dev/null); do
            [ "$candidate" = "$window" ] && continue
            eval "$(xdotool getwindowgeometry --shell "$candidate" 2>/dev/null)" || continue
            [ "$WIDTH" -lt 600 ] && [ "$HEIGHT" -gt 30 ] && menu=$candidate
        done
        [ -n "$menu" ]
    }
    no_menu() { ! find_menu; }
    # Closes a menu left open, as a user does with Escape, or else with a click
    # beside it on the prompt's empty top. Keys pressed while a menu is open are
    # sometimes lost on the way to it (without a window manager, which window
    # has the keyboard is not always the one the test gave it to); the pointer's
    # clicks always reach the window beneath it.
    close_menu()
    {
        find_menu || return 0
        focus
        xdotool key Escape
        wait_for $KEY_PATIENCE no_menu && return 0
        echo "note gui: Escape did not reach the menu; clicking beside it"
        click 604 330
        wait_for $PATIENCE no_menu
    }
    # choose_last X Y NAME: opens the list at this place in the window and picks
    # its last entry: the pointer rests on the entry until the menu shows it
    # highlighted in green, then Return takes it. Done once the menu is gone and
    # the box shows another name than before. A step that did not take is tried
    # again (up to six times) from a state seen first: no menu open.
    # box X Y FILE: the inside of the list at this place, as a picture.
    box() { grab $(($1 - 80)) $(($2 - 6)) 160 12 "$3"; }
    choose_last()
    {
        local bx=$1 by=$2 name=$3 attempt ex ey
        box_changed() { box "$bx" "$by" "$OUT/$name-after.png" && differ "$OUT/$name-before.png" "$OUT/$name-after.png"; }
        entry_highlighted() { [ "$(green_in "$ex" "$ey" 1 1)" = 1 ]; }
        for attempt in 1 2 3 4 5 6; do
            close_menu || break
            focus
            click "$bx" "$by"
            # On a very busy machine the menu may close again at once (it goes
            # when the program seems to lose the focus): the click is repeated.
            if ! wait_for $KEY_PATIENCE find_menu; then
                echo "note gui: no menu showed for the list at $bx,$by; clicking it again"
                continue
            fi
            local X Y WIDTH HEIGHT SCREEN WINDOW
            eval "$(xdotool getwindowgeometry --shell "$menu")"
            # The last entry's right end, in the window's coordinates.
            ex=$((X + WIDTH - 12 - WX))
            ey=$((Y + HEIGHT - 8 - WY))
            xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT - 8))
            if ! wait_for $PATIENCE entry_highlighted; then
                shot "$name-not-highlighted"
                continue
            fi
            shot "$name"
            xdotool key Return
            # A lost Return: the entry, still highlighted under the pointer, gets
            # a held press instead.
            if ! wait_for $KEY_PATIENCE no_menu && find_menu && entry_highlighted; then
                echo "note gui: Return did not reach the menu; pressing the entry"
                xdotool mousedown 1
                sleep 0.3
                xdotool mouseup 1
            fi
            wait_for $PATIENCE no_menu || continue
            wait_for $PATIENCE box_changed && return 0
        done
        echo "FAIL gui: the list at $bx,$by did not take its last entry ($name.png, $name-after.png)"
        shot "$name-failed"
        return 1
    }

    # The connect prompt veils the window: its margin is light, not dark (and not
    # black, as before the first frame).
    prompt_showing()
    {
        grab 2 40 1 1 "$OUT/corner.png" &&
            [ "$(convert "$OUT/corner.png" -format "%[fx:round(255*r)]" info:)" -gt 100 ]
    }
    prompt_gone() { ! prompt_showing; }
    wait_for $PATIENCE prompt_showing || {
        echo "FAIL gui: the window was never painted"
        shot 1-prompt
        return 1
    }
    shot 1-prompt

    handshakes() { grep -c "received F0 00 21 13 01 00 F7" "$log" 2>/dev/null || true; }
    last_queries() { grep -c "received F0 00 21 13 01 0A 17 F7" "$log" 2>/dev/null || true; }
    local failed=0 caption_seen=0
    start_emulator "$log" || return 1
    found_by_itself() { prompt_gone && [ "$(handshakes)" -gt 0 ] && [ "$(last_queries)" -gt 0 ]; }
    if wait_for $PATIENCE found_by_itself; then
        shot 1-found
        echo "PASS gui: the program connected by itself once the emulator started (1-found.png)"
        # The user disconnects with ctrl+D: the prompt comes back and stays, and
        # the ports are picked by hand below.
        local attempt
        for attempt in 1 2 3; do
            focus
            xdotool key ctrl+d
            wait_for $KEY_PATIENCE prompt_showing && break
            echo "note gui: ctrl+D did not reach the program; pressing it again"
        done
        if ! wait_for $PATIENCE prompt_showing; then
            echo "FAIL gui: ctrl+D did not disconnect (1-disconnect.png)"
            shot 1-disconnect
            return 1
        fi
    else
        shot 1-found
        echo "FAIL gui: the program did not connect by itself to the emulator (1-found.png)"
        failed=1
        wait_for $PATIENCE prompt_showing || return 1
    fi

    # Picks the emulator in both lists of the prompt and presses CONNECT; true
    # once the prompt is gone and the emulator has seen the handshake and the
    # query pass. The last entry of each list is the emulator (the newest client
    # of the sequencer). Both lists show their first entry when the prompt comes;
    # they are pictured before any menu opens, since a closed menu may leave its
    # picture on the screen for a moment.
    connect_to_emulator()
    {
        local handshakes_before queries_before
        handshakes_before=$(handshakes)
        queries_before=$(last_queries)
        box 593 436 "$OUT/2-input-list-before.png"
        box 593 459 "$OUT/3-output-list-before.png"
        choose_last 593 436 2-input-list || return 1
        choose_last 593 459 3-output-list || return 1
        shot 4-chosen
        # Both lists show the same name now: the emulator's.
        if differ "$OUT/2-input-list-after.png" "$OUT/3-output-list-after.png"; then
            echo "FAIL gui: the two lists show different ports (4-chosen.png)"
            return 1
        fi
        # "Connected!" shows for two seconds on a green caption over the picture,
        # as the prompt goes: it is watched for at once. Only the caption's spot is
        # grabbed while waiting, which is quick enough to catch it in the slow
        # guest; then the whole screen.
        caption_shown() { [ "$(green_in 516 428 80 24)" -gt 200 ] && shot 5-connected; }
        focus
        click 604 494
        wait_for $PATIENCE caption_shown && caption_seen=1
        if ! wait_for $PATIENCE prompt_gone; then
            echo "FAIL gui: CONNECT did not connect (4-chosen.png, 5-connected.png)"
            shot 5-connected
            return 1
        fi
        connected_to_emulator()
        {
            [ "$(handshakes)" -gt "$handshakes_before" ] && [ "$(last_queries)" -gt "$queries_before" ]
        }
        if ! wait_for $PATIENCE connected_to_emulator; then
            echo "FAIL gui: the emulator saw no handshake and query pass"
            return 1
        fi
    }

    connect_to_emulator || return 1
    echo "PASS gui: CONNECT reached the emulator: handshake and query pass"
    if [ $caption_seen = 1 ]; then
        echo "PASS gui: \"Connected!\" shows (5-connected.png)"
    else
        echo "FAIL gui: no \"Connected!\" caption on the screen (5-connected.png)"
        shot 5-connected
        failed=1
    fi
    aconnect -l >"$OUT/ports-connected.txt" 2>&1 || true
    # For the record: whether another client may listen on the program's own ports.
    local client
    client=$(sed -n "s/^client \([0-9]*\): 'ZELTA Editor'.*/\1/p" "$OUT/ports-connected.txt")
    for port in 0 1; do
        echo "aseqdump -p $client:$port: $(timeout 5 aseqdump -p "$client:$port" 2>&1 | head -1)"
    done >"$OUT/listen-on-program-ports.txt"

    # Knob 1 is analog control 3: once it is selected (its indicator turns green
    # on the picture), its MIDI channel field has the keyboard focus with its text
    # selected, and a digit typed there reaches the emulator. When the guest is so
    # busy that the keep-alive drops the link meanwhile (the prompt comes back),
    # the program is connected again and the step tried again.
    knob_selected() { [ "$(green_in 70 75 28 28)" -gt 50 ]; }
    knob_or_prompt() { knob_selected || prompt_showing; }
    channel_arrived() { grep -Eq "received F0 00 21 13 01 07 03 06 " "$log"; }
    arrived_or_prompt() { channel_arrived || prompt_showing; }
    local attempt typed=0
    for attempt in 1 2 3; do
        if prompt_showing; then
            echo "NOTE gui: the keep-alive dropped the link while the machine was busy; connecting again"
            connect_to_emulator || return 1
        fi
        focus
        click 84 89
        wait_for $PATIENCE knob_or_prompt
        knob_selected || continue
        shot 6-knob1
        focus
        xdotool key ctrl+a
        xdotool type "7"
        xdotool key Return
        wait_for $PATIENCE arrived_or_prompt
        if channel_arrived; then
            typed=1
            break
        fi
    done
    shot 7-channel-typed
    if [ $typed = 1 ]; then
        echo "PASS gui: channel 7 typed for Knob 1 reached the emulator"
    else
        echo "FAIL gui: the emulator received no settings for Knob 1 with channel 7 (6-knob1.png, 7-channel-typed.png)"
        failed=1
    fi
    stop_programs
    return $failed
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
    cli 5 --send "$dir/truncated.zelta" && says "is not a valid configuration" || case_failed=1
    cli 5 --diff "$dir/deep.zelta" && says "is not a valid configuration" || case_failed=1
    cli 5 --send "$dir/none.zelta" && says "could not be read" || case_failed=1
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
