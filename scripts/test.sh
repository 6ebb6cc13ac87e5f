#!/usr/bin/env bash
# Sets up, builds (with the sanitizers) and runs every test headless: private
# D-Bus session buses that start none of the machine's services (one for the
# run, and one for each test, see cmake/run-test.sh), Xvfb for the tests that
# need a real X server and a PulseAudio null sink, in a fresh home and runtime
# folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" test

scratch=$(mktemp -d "${TMPDIR:-/tmp}/tavelune-run.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/home" "$scratch/runtime"
chmod 700 "$scratch/runtime"
export HOME="$scratch/home"
export XDG_RUNTIME_DIR="$scratch/runtime"
export TAVELUNE_BUILD_DIR="$root/build/test"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1"
# GCC 12's __tls_get_addr interceptor takes a dynamic TLS block that happens to
# start 16 bytes into a page for one with a glibc 2.19 header and records the
# two words before it as the block's range; the leak checker's stop-the-world
# tracer then dies scanning that range ("Tracer caught signal 11"). Without the
# interceptor the blocks are still found through each thread's DTV, a heap
# block reachable from its static TLS.
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0:intercept_tls_get_addr=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QTWEBENGINE_DISABLE_SANDBOX=1

# -noreset: by default the X server resets whenever its last client leaves,
# and a test that connects during the reset finds no display.
exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" \
    dbus-run-session --config-file="$root/scripts/test-bus.conf" -- "$root/scripts/test-inner.sh" "$@"
