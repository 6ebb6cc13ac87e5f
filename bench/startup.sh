#!/usr/bin/env bash
# The start-up benchmark: the program against a bare Qt window on a private
# X server with a window manager and a private session bus.
#   bench/startup.sh [BUILD_DIR]   (default: build/release)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/release}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/tavelune-bench.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/runtime" && chmod 700 "$scratch/runtime"
export XDG_RUNTIME_DIR="$scratch/runtime"
exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" dbus-run-session -- bash -c '
    "$1/scripts/window-manager.sh" start
    "$2/bench/startup/startup_run"
    status=$?
    "$1/scripts/window-manager.sh" stop
    exit $status' _ "$root" "$build"
