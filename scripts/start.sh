#!/usr/bin/env bash
# Installs what is missing, builds the editor and starts it. Without a display it
# starts the editor under a virtual X server, waits for its window, saves a
# screenshot of it, prints where, and exits.
set -euo pipefail
ZELTA_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$ZELTA_ROOT/scripts/packages.sh"

zelta_install_packages
zelta_build release -DCMAKE_BUILD_TYPE=Release -DZELTA_BUILD_TESTS=OFF -DZELTA_BUILD_BENCHMARKS=OFF

editor="$ZELTA_ROOT/build/release/zelta_editor_artefacts/Release/ZELTA Editor"

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
    exec "$editor" "$@"
fi

screenshot="$ZELTA_ROOT/build/screenshot.png"
display_number=99
while [ -e "/tmp/.X${display_number}-lock" ]; do
    display_number=$((display_number + 1))
done
export DISPLAY=":${display_number}"

Xvfb "$DISPLAY" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
editor_pid=
cleanup()
{
    if [ -n "$editor_pid" ]; then kill "$editor_pid" 2>/dev/null || true; fi
    kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT

for _ in $(seq 1 100); do
    xdpyinfo >/dev/null 2>&1 && break
    sleep 0.1
done

"$editor" "$@" >/dev/null 2>&1 &
editor_pid=$!

window=$(timeout 30 xdotool search --sync --onlyvisible --name "^ZELTA Editor$" | head -n 1)
if [ -z "$window" ]; then
    echo "The editor's window did not appear." >&2
    exit 1
fi
# Give the window a moment to paint before taking the picture.
sleep 1
import -window "$window" "$screenshot"
echo "The editor started under a virtual display; its window is in $screenshot"
