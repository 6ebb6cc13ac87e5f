#!/usr/bin/env bash
# Sets up, builds and starts the program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" release
program="$root/build/release/Tavelune/tavelune"
if [ -x "$program" ]; then
    exec "$program" "$@"
fi
echo "Everything is built, but there is no program to start yet: the application target does not exist." >&2
