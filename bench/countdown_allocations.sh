#!/usr/bin/env bash
# Heap allocations a second of a steady countdown on screen: the program and
# the bare 10 Hz window (bench/startup/BareWindow.cpp) each run under heaptrack
# on a private X server with a window manager and a private session bus, as a
# returning user with no page under the timer; Space starts the countdown, and
# the allocations made from 5 s to 35 s after the start are counted from
# heaptrack's record, over ROUNDS rounds (default 3). PAGE=stats, murmel or
# lofi stores that page instead; PAGE=default stores none, the default start,
# which shows the music page, where Space plays the music: the start button is
# clicked there. In a network namespace of its own with no network where the
# machine allows one, as bench/startup.sh. Needs heaptrack.
#   bench/countdown_allocations.sh [BUILD_DIR]   (default: build/release)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/release}
command -v heaptrack >/dev/null || { echo "needs heaptrack" >&2; exit 2; }
scratch=$(mktemp -d "${TMPDIR:-/tmp}/tavelune-allocations.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/runtime" && chmod 700 "$scratch/runtime"
export XDG_RUNTIME_DIR="$scratch/runtime" SCRATCH="$scratch" ROUNDS="${ROUNDS:-3}" PAGE="${PAGE:-none}"
cat > "$scratch/inner.sh" <<'IN'
#!/usr/bin/env bash
set -euo pipefail
program=$1 name=$2
# The allocations heaptrack saw from `from` to `to` ms after the program began.
count() {
    local file=$1 from=$2 to=$3
    case "$file" in
        *.zst) zstd -dcq "$file" ;;
        *) gzip -dc "$file" ;;
    esac | python3 -c '
import sys
start, end = int(sys.argv[1]), int(sys.argv[2])
now, made = 0, 0
for line in sys.stdin:
    if line.startswith("c "):
        now = int(line[2:], 16)
    elif line.startswith("+ ") and start <= now < end:
        made += 1
print(made)' "$from" "$to"
}
for round in $(seq "$ROUNDS"); do
    home="$SCRATCH/home-$name-$round"
    mkdir -p "$home/.config/Tavelune"
    stored=""
    [ "$PAGE" = default ] || stored=", \\\"bottomPanelPage\\\": \\\"$PAGE\\\""
    printf '{"appConfig": "{\\"firstRun\\": false, \\"hidePanelOnTimerStart\\": false, \\"audioFollowsTimer\\": false%s}", "WhatsNew.lastLaunchedVersion": "9999", "WhatsNew.lastLaunchedBuild": "9999"}' "$stored" \
        > "$home/.config/Tavelune/defaults.json"
    began=$(date +%s%N)
    HOME="$home" heaptrack -o "$SCRATCH/$name-$round" "$program" >/dev/null 2>&1 &
    tracker=$!
    pid=""
    for _ in $(seq 200); do
        pid=$(pgrep -P "$tracker" -x "$(basename "$program" | cut -c1-15)" || true)
        [ -n "$pid" ] && break
        sleep 0.1
    done
    window=$(xdotool search --sync --onlyvisible --pid "$pid" | head -n 1)
    sleep 3
    if [ "$PAGE" = default ] && [ "$name" != bare ]; then
        # The start button is at the window's top right, 121 points square.
        width=$(xdotool getwindowgeometry --shell "$window" | sed -n 's/^WIDTH=//p')
        xdotool windowactivate --sync "$window" mousemove --window "$window" $(( width - 60 )) 60 click 1
    else
        xdotool windowactivate --sync "$window" key space
    fi
    pressed=$(( ($(date +%s%N) - began) / 1000000 ))
    sleep 36
    kill -TERM "$pid"
    wait "$tracker" || true
    file=$(ls "$SCRATCH/$name-$round".* | head -n 1)
    made=$(count "$file" $(( pressed + 5000 )) $(( pressed + 35000 )))
    echo "$name round $round: $made allocations from 5 s to 35 s after the start, $(( made / 30 )) a second"
done
IN
chmod +x "$scratch/inner.sh"
offline=()
if unshare -n true 2>/dev/null; then
    offline=(unshare -n)
fi
"${offline[@]}" xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" dbus-run-session -- bash -c '
    "$1/scripts/window-manager.sh" start
    "$SCRATCH/inner.sh" "$2/bench/startup/bare_window" bare
    "$SCRATCH/inner.sh" "$2/Tavelune/tavelune" tavelune
    status=$?
    "$1/scripts/window-manager.sh" stop
    exit $status' _ "$root" "$build"
