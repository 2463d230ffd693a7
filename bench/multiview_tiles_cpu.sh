#!/usr/bin/env bash
# The studio's CPU use with eight live MJPEG cameras on the console's multiview (1280x720 at
# 8 frames a second each, from a loopback server), the first cut to program, nothing live.
# Each start runs in a loopback-only network namespace (a Main broadcasts on its network) under
# a private Xvfb: the role choice is clicked, key 1 cuts the first camera, the pictures settle,
# and then the process's CPU time, all threads, is read from /proc over the measured stretch.
#
#   bench/multiview_tiles_cpu.sh [ROUNDS] [SECONDS]
#
# With MULTIVIEW_PERF_OUTPUT=FILE, perf records the studio over the measured stretch into FILE;
# with MULTIVIEW_SCREENSHOT=FILE.png, the screen after it is saved there, to see what was measured.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=main_role_click.sh
source "$root/bench/main_role_click.sh"
# shellcheck source=isolated_rounds.sh
source "$root/bench/isolated_rounds.sh"
# shellcheck source=mjpeg_cameras.sh
source "$root/bench/mjpeg_cameras.sh"
cameras=8

if [ "${1:-}" = "--one-start" ]; then
    seconds=$2
    display=$3
    work=$(mktemp -d)
    trap 'kill "${studio:-}" "${server:-}" "${streams:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
    start_mjpeg_cameras "$work" "$cameras"
    list=$(for index in $(seq 0 $((cameras - 1))); do
        printf '{"id":"cam%d","name":"Camera %d","streamUrl":"http://127.0.0.1:%d/cam%d.mjpg","resolution":"","fps":8,"kind":"externalStream","deviceId":""}\n' \
            "$index" $((index + 1)) "$port" "$index"
    done | paste -sd, -)
    python3 -c 'import json, sys; print(json.dumps({"live_coach_marks_seen_v1": True,
        "local_camera.cameras": "[" + sys.argv[1] + "]", "local_camera.active_camera": "cam0"}))' "$list" \
        >"$work/preferences.json"
    Xvfb ":$display" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
    server=$!
    export DISPLAY=":$display" VELMORANT_CONFIG_DIR="$work" VELMORANT_AUDIO=null HOME="$work" XDG_RUNTIME_DIR="$work"
    for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.2; done
    "$root/build/bin/velmorant" >"$work/studio.log" 2>&1 &
    studio=$!
    click_main_role "$studio" || exit 1
    sleep 3
    # The console takes the digits: key 1 cuts the first tile's camera to program.
    window=$(xdotool search --name VELMORANT | head -1)
    xdotool windowfocus "$window" 2>/dev/null || true
    xdotool key 1
    sleep 10
    echo "connections to the camera server: $(ss -Htn state established "dport = :$port" | wc -l)"
    threads() {
        for task in /proc/"$studio"/task/*; do
            read -r -a stat <"$task/stat" || continue
            # Fields 14 and 15 count from 1; the name (field 2) has no spaces in our threads.
            echo "$(basename "$task") ${stat[13]} ${stat[14]} $(tr ' ' '_' <"$task/comm")"
        done | sort
    }
    before=$(threads)
    if [ -n "${MULTIVIEW_PERF_OUTPUT:-}" ]; then
        # A profile of the measured stretch, for finding what dominates.
        perf record -q -F 499 -p "$studio" -o "$MULTIVIEW_PERF_OUTPUT" -- sleep "$seconds" >/dev/null 2>&1
    else
        sleep "$seconds"
    fi
    after=$(threads)
    if [ -n "${MULTIVIEW_SCREENSHOT:-}" ]; then
        import -window root -display ":$display" "$MULTIVIEW_SCREENSHOT"
    fi
    join <(echo "$before") <(echo "$after") | awk -v seconds="$seconds" -v ticks="$(getconf CLK_TCK)" '
        { cpu = ($5 + $6 - $2 - $3) / ticks / seconds * 100; total += cpu
          if (cpu >= 0.5) printf "  thread %s %s: %.1f %% of a core\n", $1, $4, cpu }
        END { printf "CPU %.1f\n", total }'
    exit 0
fi

rounds=${1:-3}
seconds=${2:-20}
echo "$cameras MJPEG cameras at 1280x720, 8 fps; $rounds rounds of $seconds s; uptime: $(uptime)"
run_isolated_rounds "$rounds" CPU "studio CPU, all threads, in % of one core (target < 30)" \
    "$seconds" $((190 + RANDOM % 100))
