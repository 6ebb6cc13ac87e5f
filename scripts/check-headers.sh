#!/usr/bin/env bash
# Compiles every header of the libraries on its own, without the precompiled
# header, so that a header which uses something it does not include fails here
# instead of compiling only by luck of the include order.
#
# Usage: scripts/check-headers.sh [build dir [header...]]
# The build dir (default: build/dev) must be configured: it provides
# compile_commands.json. Without headers named, every library header is checked.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/dev}" && pwd)
shift || true
jobs=${JOBS:-3}
commands="$build/compile_commands.json"
[ -f "$commands" ] || { echo "no $commands: configure the build first" >&2; exit 2; }

# One compiler command line per library folder, without its output, its
# source and its precompiled header.
flags_dir=$(mktemp -d)
trap 'rm -rf "$flags_dir"' EXIT
python3 - "$root" "$commands" "$flags_dir" <<'PY'
import json, os, shlex, sys
root, commands, out = sys.argv[1:4]
seen = set()
for entry in json.load(open(commands)):
    src = os.path.relpath(entry["file"], root)
    top = src.split(os.sep)[0]
    # A subfolder with a CMakeLists.txt of its own is a library of its own.
    parts = src.split(os.sep)
    if len(parts) > 2 and os.path.isfile(os.path.join(root, parts[0], parts[1], "CMakeLists.txt")):
        top = parts[0] + "_" + parts[1]
    if top in seen or "/tests/" in src or src.startswith(("build", "bench", "tools", "TestSupport")) \
            or not src.endswith(".cpp") or "autogen" in src:
        continue
    args = entry.get("arguments") or shlex.split(entry["command"])
    kept, skip = [], False
    for a in args:
        if skip:
            skip = False
            continue
        if a in ("-o", "-c", "-include", "-MF", "-MT", "-MQ"):
            skip = True
            continue
        if a.startswith(("-Winvalid-pch", "-MD", "-MMD")) or a == entry["file"] or a.endswith("cmake_pch.hxx"):
            continue
        kept.append(a)
    seen.add(top)
    with open(os.path.join(out, top), "w") as f:
        f.write(shlex.join(kept))
PY

check() {
    local header=$1 top=${1%%/*} rest=${1#*/}
    local sub=${rest%%/*}
    if [ "$sub" != "$rest" ] && [ -f "$top/$sub/CMakeLists.txt" ]; then
        top="${top}_$sub"
    fi
    [ -f "$flags_dir/$top" ] || return 0
    # shellcheck disable=SC2046
    if ! printf '#include "%s"\n' "$header" \
        | eval "$(cat "$flags_dir/$top") -fsyntax-only -x c++ -" 2>"$flags_dir/$top.$$.log"; then
        echo "FAIL $header"
        sed 's/^/    /' "$flags_dir/$top.$$.log" | head -20
        return 1
    fi
}
export -f check
export flags_dir

cd "$root"
status=0
if [ $# -gt 0 ]; then
    printf '%s\n' "$@"
else
    git ls-files '*.h' | grep -v -e '/tests/' -e '^bench/' -e '^tools/' -e '^TestSupport/'
fi | xargs -P "$jobs" -I{} bash -c 'check "$@"' _ {} || status=1
[ $status -eq 0 ] && echo "every header compiles on its own"
exit $status
