#!/usr/bin/env bash
# Starts or stops openbox on the tests' X server, for the tests that need a
# window manager (stacking, desktops, focus). cmake/run-test.sh runs it around
# each of them; they hold the X display while they run.
#   scripts/window-manager.sh start|stop
set -u
pidfile="${XDG_RUNTIME_DIR:-/tmp}/tavelune-openbox.pid"
case "${1:-}" in
start)
    log="${XDG_RUNTIME_DIR:-/tmp}/tavelune-openbox.log"
    # Openbox writes its messages to standard output.
    openbox --sm-disable >"$log" 2>&1 &
    pid=$!
    echo $pid >"$pidfile"
    # Up to 30 s: on a busy machine running the whole suite it can take long.
    deadline=$(( $(date +%s) + 30 ))
    while [ "$(date +%s)" -lt "$deadline" ]; do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && exit 0
        if ! kill -0 "$pid" 2>/dev/null; then
            echo "openbox exited on $DISPLAY:" >&2
            cat "$log" >&2
            exit 1
        fi
        sleep 0.05
    done
    echo "openbox did not start within 30 s on $DISPLAY:" >&2
    cat "$log" >&2
    exit 1
    ;;
stop)
    if [ -f "$pidfile" ]; then
        pid=$(cat "$pidfile")
        kill "$pid" 2>/dev/null
        for _ in $(seq 100); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.05
        done
        rm -f "$pidfile"
    fi
    # Clients started later must not take a stale check window for a running manager.
    xprop -root -remove _NET_SUPPORTING_WM_CHECK 2>/dev/null
    exit 0
    ;;
*)
    echo "usage: $0 start|stop" >&2
    exit 2
    ;;
esac
