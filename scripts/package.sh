#!/usr/bin/env bash
# Builds the release flavour (scripts/setup.sh) and packs it as a Debian
# package: build/package/tavelune_<version>_<architecture>.deb.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" release
rm -f "$root"/build/package/tavelune_*.deb
cpack --config "$root/build/release/CPackConfig.cmake" -B "$root/build/package"
ls "$root"/build/package/tavelune_*.deb
