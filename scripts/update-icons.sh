#!/usr/bin/env bash
# Takes the icons listed in MoreUI/Resources/icons/symbols.txt again from the
# @phosphor-icons/core npm package: the regular or fill SVG of each listed icon
# and the package's licence, nothing else. The build itself needs no network.
#
#   scripts/update-icons.sh                 installs the package with npm into a temporary folder
#   scripts/update-icons.sh PACKAGE_FOLDER  uses an unpacked package (its folder holds assets/ and LICENSE)
set -euo pipefail

version="2.1.1"
root="$(cd "$(dirname "$0")/.." && pwd)"
icons="$root/MoreUI/Resources/icons"
mapping="$icons/symbols.txt"

if [ $# -ge 1 ]; then
    package="$1"
else
    scratch="$(mktemp -d)"
    trap 'rm -rf "$scratch"' EXIT
    npm install --prefix "$scratch" --no-audit --no-fund --no-save --silent "@phosphor-icons/core@$version" >/dev/null
    package="$scratch/node_modules/@phosphor-icons/core"
fi
[ -f "$package/LICENSE" ] && [ -d "$package/assets/regular" ] || { echo "no icon package at $package" >&2; exit 1; }

rm -rf "$icons/regular" "$icons/fill"
mkdir -p "$icons/regular" "$icons/fill"
while read -r symbol icon rest; do
    case "$symbol" in '' | '#'*) continue ;; esac
    if [ -z "$icon" ] || [ -n "$rest" ] || ! [[ "$icon" =~ ^[a-z0-9]+(-[a-z0-9]+)*$ ]]; then
        echo "symbols.txt: bad line for '$symbol'" >&2
        exit 1
    fi
    if [[ "$symbol" == *.fill ]]; then
        file="fill/$icon-fill.svg"
    else
        file="regular/$icon.svg"
    fi
    cp "$package/assets/$file" "$icons/$file"
done < "$mapping"
cp "$package/LICENSE" "$icons/LICENSE"
echo "icons taken from @phosphor-icons/core $version: $(find "$icons" -name '*.svg' | wc -l) files"
