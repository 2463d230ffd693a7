#!/usr/bin/env bash
# How long the studio's UI thread is held up while a LAN neighbour sends 100 of the largest
# hellos a second under 64 ids for 30 s, with the camera manager open: the studio scenario
# CameraManagerFloodStudio runs it (in a loopback-only network namespace, under its own Xvfb)
# and prints the longest wait of its event loop and the time it waited in all. Run from the
# build directory after a build.
#
#   bench/camera_manager_flood_stalls.sh [ROUNDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
rounds=${1:-3}
build=$root/build
for round in $(seq 1 "$rounds"); do
    figure=$(cd "$build" && "$root/scripts/isolated" ctest -R '^CameraManagerFloodStudio\.' --output-on-failure -V 2>&1 \
        | grep -m1 -o "the UI thread's longest stall [0-9]* ms, [0-9]* ms stalled in all" || true)
    echo "round $round: ${figure:-no figure (the scenario failed; run it with ctest to see why)}"
done
