#!/usr/bin/env bash
# The real-MIDI figures: builds a release tree (build/bench) with the emulator,
# the real-MIDI benchmark and connect_bench, then runs both benchmarks where an
# ALSA sequencer is, natively or in the ALSA virtual machine (see
# scripts/real-midi.sh): real_midi_bench against the running zelta-emulator over
# the sequencer, connect_bench in-process on the same machine for comparison,
# and zelta-cli --read of a full configuration, process start to exit.
set -euo pipefail
ZELTA_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$ZELTA_ROOT/build/bench"
cmake -S "$ZELTA_ROOT" -B "$build" -DCMAKE_BUILD_TYPE=Release -DZELTA_BUILD_TESTS=OFF >/dev/null
flock /tmp/zelta-build.lock cmake --build "$build" -j2 --target real_midi_bench connect_bench zelta_emulator_app zelta_cli
"$ZELTA_ROOT/scripts/real-midi.sh" "$build" --bench
