#!/usr/bin/env bash
# Runs inside the private session bus and X server of scripts/test.sh.
set -u
pulseaudio -n --daemonize=yes --exit-idle-time=-1 \
    -L module-native-protocol-unix -L "module-null-sink sink_name=null rate=48000" >/dev/null 2>&1 || true

cd "$TAVELUNE_BUILD_DIR"
ctest --output-on-failure --no-tests=error -j"$(nproc)" "$@"
status=$?
pactl exit >/dev/null 2>&1 || true
exit $status
