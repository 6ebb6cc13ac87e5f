#!/usr/bin/env bash
# Builds the release flavour and runs every benchmark the build declares (or
# the ones named).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" release
cd "$root/build/release/bench"
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
    mapfile -t names < benchmarks.txt
fi
for b in "${names[@]}"; do
    echo "== $b"
    ./"$b"
done
