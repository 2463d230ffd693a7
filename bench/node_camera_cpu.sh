#!/usr/bin/env bash
# The Node role's CPU share: node_camera_cpu_bench in a network namespace of its own (loopback
# and a veth eth0 with a LAN address, so the node publishes its camera and nothing leaves the
# machine), on a private Xvfb with openbox, the synthetic camera and the null audio device.
#
#   bench/node_camera_cpu.sh [SECONDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

if [ "${1:-}" = "--inside" ]; then
    seconds=$2
    display=$((300 + RANDOM % 100))
    work=$(mktemp -d)
    trap 'kill "${manager:-}" "${server:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
    ip link add eth0 type veth peer name eth0-peer
    ip address add 10.77.0.1/24 dev eth0
    ip link set eth0-peer up
    ip link set eth0 up
    echo '{"live_coach_marks_seen_v1": true}' >"$work/preferences.json"
    Xvfb ":$display" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
    server=$!
    export DISPLAY=":$display" QT_QPA_PLATFORM=xcb VELMORANT_CONFIG_DIR="$work" VELMORANT_AUDIO=null \
        VELMORANT_CAMERA=synthetic HOME="$work" XDG_RUNTIME_DIR="$work"
    for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.2; done
    openbox >/dev/null 2>&1 &
    manager=$!
    "$root/build/bench/node_camera_cpu_bench" "$seconds"
    exit 0
fi

echo "uptime before: $(uptime)"
"$root/scripts/isolated" "$0" --inside "${1:-20}"
echo "uptime after: $(uptime)"
