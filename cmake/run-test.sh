#!/usr/bin/env bash
# Runs one test executable in a home and XDG folders of its own, removed afterwards,
# so no test sees the user's files or another test's, and on a session bus of its
# own, so that the desktop services one test stands in for (a portal, logind, a
# tray host, a file manager) answer no other test running at the same time.
# With TAVELUNE_WINDOW_MANAGER=1 openbox runs on the X server while the test runs;
# with TAVELUNE_SECRET_SERVICE=1 a keyring serves the Secret Service on the bus.
set -u
scratch=$(mktemp -d "${TMPDIR:-/tmp}/tavelune-test.XXXXXX")
bus=""
cleanup() {
    [ -z "$bus" ] || kill "$bus" 2>/dev/null
    rm -rf "$scratch"
}
trap cleanup EXIT
export HOME="$scratch/home"
export XDG_CONFIG_HOME="$HOME/.config"
export XDG_DATA_HOME="$HOME/.local/share"
export XDG_CACHE_HOME="$HOME/.cache"
export XDG_STATE_HOME="$HOME/.local/state"
export TMPDIR="$scratch/tmp"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_STATE_HOME" "$TMPDIR"
chmod 700 "$scratch"

# The bus daemon's stderr is dropped: as root it reports at start that it may not
# raise its descriptor limit, which is no fault of the test.
dbus-daemon --config-file="$(dirname "$0")/../scripts/test-bus.conf" --nofork --print-address=1 \
    >"$scratch/bus-address" 2>/dev/null &
bus=$!
while [ ! -s "$scratch/bus-address" ]; do
    kill -0 "$bus" 2>/dev/null || { echo "run-test: the test's session bus did not start" >&2; exit 1; }
    sleep 0.01
done
export DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$scratch/bus-address")
unset DBUS_SESSION_BUS_PID DBUS_STARTER_ADDRESS DBUS_STARTER_BUS_TYPE

if [ "${TAVELUNE_SECRET_SERVICE:-}" = 1 ]; then
    # A runtime folder of its own, so that the keyring registers on this bus
    # rather than joining one that another process started; it ends with the bus.
    export XDG_RUNTIME_DIR="$scratch/runtime"
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    eval "$(printf 'tavelune' | gnome-keyring-daemon --unlock --components=secrets 2>/dev/null)" || true
    export GNOME_KEYRING_CONTROL
    # The daemon it forks takes its name on the bus a moment later.
    for _ in $(seq 500); do
        dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
            org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q true && break
        sleep 0.02
    done
fi

if [ "${TAVELUNE_WINDOW_MANAGER:-}" = 1 ]; then
    manager="$(dirname "$0")/../scripts/window-manager.sh"
    "$manager" start || exit 1
    "$@"
    status=$?
    "$manager" stop
    exit $status
fi
"$@"
