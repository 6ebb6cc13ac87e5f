#!/usr/bin/env bash
# The start-up benchmark: the program against a bare Qt window on a private
# X server with a window manager and a private session bus, in a network
# namespace of its own with no network where the machine allows one (as root):
# the default start then meets an offline machine.
#   bench/startup.sh [BUILD_DIR] [RECORD...]   (default: build/release, every record)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/release}
shift || true
scratch=$(mktemp -d "${TMPDIR:-/tmp}/tavelune-bench.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/runtime" && chmod 700 "$scratch/runtime"
export XDG_RUNTIME_DIR="$scratch/runtime"
offline=()
if unshare -n true 2>/dev/null; then
    offline=(unshare -n)
else
    echo "no network namespace can be made here: the machine's own network stays" >&2
fi
exec "${offline[@]}" xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" dbus-run-session -- bash -c '
    "$1/scripts/window-manager.sh" start
    "$2/bench/startup/startup_run" "${@:3}"
    status=$?
    "$1/scripts/window-manager.sh" stop
    exit $status' _ "$root" "$build" "$@"
