#!/usr/bin/env bash
# A session for running the Windows build under Wine: a virtual X server of its
# own, a fresh Wine prefix whose windows live in one virtual desktop (no window
# manager needed; exit statuses are kept), and one wineserver kept alive for the
# whole session, so that each program starts quickly.
#
#   wine-session.sh start DIR       starts a session in DIR (emptied first)
#   wine-session.sh run DIR EXE...  runs a Windows program in the session
#   wine-session.sh env DIR CMD...  runs a program of this machine with the
#                                   session's display and prefix in its environment
#   wine-session.sh stop DIR        ends the session
#
# Everything the session starts writes into DIR, never into the caller's output:
# a test runner waits for its output to close.
set -euo pipefail

usage()
{
    echo "usage: $0 start|run|env|stop DIR [program arguments...]" >&2
    exit 2
}

[ $# -ge 2 ] || usage
verb=$1
dir=$2
shift 2

# The session's environment, kept in DIR/environment by start.
load()
{
    if [ ! -f "$dir/environment" ]; then
        echo "No Wine session in $dir" >&2
        exit 1
    fi
    # shellcheck disable=SC1091
    source "$dir/environment"
}

case "$verb" in
start)
    rm -rf "$dir"
    mkdir -p "$dir"
    dir=$(cd "$dir" && pwd)
    setsid Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$dir/display" \
        </dev/null >"$dir/xvfb.log" 2>&1 &
    echo $! >"$dir/xvfb.pid"
    for _ in $(seq 1 600); do
        [ -s "$dir/display" ] && break
        sleep 0.1
    done
    if [ ! -s "$dir/display" ]; then
        echo "The virtual X server did not start; see $dir/xvfb.log" >&2
        exit 1
    fi
    cat >"$dir/environment" <<ENVIRONMENT
export DISPLAY=:$(head -n 1 "$dir/display")
export WINEPREFIX="$dir/prefix"
export WINEARCH=win64
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
ENVIRONMENT
    load
    mkdir -p "$WINEPREFIX"
    {
        wineserver -p
        wineboot -i
        wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f
        wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1280x1024 /f
        # Restarted, so that the desktop opens as the registry now says.
        wineserver -k
        wineserver -w
        wineserver -p
    } </dev/null >"$dir/wine.log" 2>&1
    # The desktop, started here, lasts the session; one a program starts would
    # hold that program's output open for seconds after it ends.
    setsid wine explorer /desktop=Default,1280x1024 </dev/null >>"$dir/wine.log" 2>&1 &
    for _ in $(seq 1 600); do
        xwininfo -root -children 2>/dev/null | grep -q '"Default - Wine desktop"' && break
        sleep 0.1
    done
    if ! xwininfo -root -children 2>/dev/null | grep -q '"Default - Wine desktop"'; then
        echo "Wine's desktop did not open; see $dir/wine.log" >&2
        exit 1
    fi
    echo "Wine session on $DISPLAY in $dir"
    ;;
run)
    [ $# -ge 1 ] || usage
    load
    exec wine "$@"
    ;;
env)
    [ $# -ge 1 ] || usage
    load
    exec "$@"
    ;;
stop)
    if [ -f "$dir/environment" ]; then
        load
        wineserver -k </dev/null >>"$dir/wine.log" 2>&1 || true
    fi
    if [ -f "$dir/xvfb.pid" ]; then
        kill "$(cat "$dir/xvfb.pid")" 2>/dev/null || true
    fi
    ;;
*)
    usage
    ;;
esac
