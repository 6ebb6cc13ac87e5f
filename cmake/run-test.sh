#!/usr/bin/env bash
# Runs one test executable in a home and XDG folders of its own, removed afterwards,
# so no test sees the user's files or another test's. With TAVELUNE_WINDOW_MANAGER=1
# openbox runs on the X server while the test runs.
set -u
scratch=$(mktemp -d "${TMPDIR:-/tmp}/tavelune-test.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
export HOME="$scratch/home"
export XDG_CONFIG_HOME="$HOME/.config"
export XDG_DATA_HOME="$HOME/.local/share"
export XDG_CACHE_HOME="$HOME/.cache"
export XDG_STATE_HOME="$HOME/.local/state"
export TMPDIR="$scratch/tmp"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_STATE_HOME" "$TMPDIR"
chmod 700 "$scratch"
if [ "${TAVELUNE_WINDOW_MANAGER:-}" = 1 ]; then
    manager="$(dirname "$0")/../scripts/window-manager.sh"
    "$manager" start || exit 1
    "$@"
    status=$?
    "$manager" stop
    exit $status
fi
"$@"
