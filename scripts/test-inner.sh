#!/usr/bin/env bash
# Runs inside the private session bus and X server of scripts/test.sh.
set -u
pulseaudio -n --daemonize=yes --exit-idle-time=-1 \
    -L module-native-protocol-unix -L "module-null-sink sink_name=null rate=48000" >/dev/null 2>&1 || true
eval "$(printf 'tavelune' | gnome-keyring-daemon --unlock --components=secrets 2>/dev/null)" || true
export GNOME_KEYRING_CONTROL SSH_AUTH_SOCK 2>/dev/null || true

cd "$TAVELUNE_BUILD_DIR"
ctest --output-on-failure --no-tests=error -j"$(nproc)" "$@"
status=$?
pactl exit >/dev/null 2>&1 || true
exit $status
