#!/usr/bin/env bash
# Installs the Debian packages that are missing, then configures and builds.
#   scripts/setup.sh [release|test]   (default: release)
# "release" builds into build/release; "test" builds with AddressSanitizer and
# UndefinedBehaviorSanitizer into build/test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
flavour=${1:-release}

missing=()
while read -r pkg; do
    [ -n "$pkg" ] || continue
    status=$(dpkg-query -W -f='${db:Status-Status}' "$pkg" 2>/dev/null || true)
    [ "$status" = installed ] || missing+=("$pkg")
done < "$root/scripts/packages.txt"

if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

case "$flavour" in
    release) dir="$root/build/release"; opts=(-DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
    # Line tables are enough for the sanitizers' reports and build a quarter
    # faster. The libraries are shared so that the test executables map one
    # copy of them, and gold links them three times as fast as ld.
    test)    dir="$root/build/test"
             opts=(-DCMAKE_BUILD_TYPE=Debug -DTAVELUNE_SANITIZE=ON -DTAVELUNE_BENCH=OFF -DCMAKE_CXX_FLAGS_DEBUG=-g1
                   -DTAVELUNE_SHARED_LIBS=ON -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=gold
                   -DCMAKE_SHARED_LINKER_FLAGS=-fuse-ld=gold -DCMAKE_MODULE_LINKER_FLAGS=-fuse-ld=gold) ;;
    *) echo "usage: $0 [release|test]" >&2; exit 2 ;;
esac

cmake -S "$root" -B "$dir" -G Ninja "${opts[@]}"
cmake --build "$dir" --parallel "$(nproc)"
