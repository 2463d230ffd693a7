#!/usr/bin/env bash
# The studio's CPU use while it sits idle in the Main role (nothing live, nothing playing), this
# build's against another build's (the baseline), started in turns on the same pinned cores.
# Each start runs in a loopback-only network namespace (a Main broadcasts on its network) under
# a private Xvfb: the role choice is clicked, the shell settles, and then the process's CPU time,
# all threads, is read from /proc over the idle stretch, with each thread's share and wake-ups.
#
#   bench/studio_idle_side_by_side.sh BASELINE_BIN_DIR [ROUNDS] [IDLE_SECONDS] [CORES]
#
# BASELINE_BIN_DIR holds the other build's velmorant (its build/bin). The coach-mark tour is
# marked as seen in the preferences, which is where a user who went through it stands.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=main_role_click.sh
source "$root/bench/main_role_click.sh"

if [ "${1:-}" = "--one-start" ]; then
    bin=$2
    seconds=$3
    cores=$4
    display=$5
    work=$(mktemp -d)
    trap 'kill "${studio:-}" "${server:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
    echo '{"live_coach_marks_seen_v1": true}' >"$work/preferences.json"
    taskset -c "$cores" Xvfb ":$display" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
    server=$!
    export DISPLAY=":$display" VELMORANT_CONFIG_DIR="$work" VELMORANT_AUDIO=null HOME="$work" XDG_RUNTIME_DIR="$work"
    for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.2; done
    taskset -c "$cores" "$bin/velmorant" >"$work/studio.log" 2>&1 &
    studio=$!
    click_main_role "$studio" || exit 1
    sleep 10
    threads() {
        for task in /proc/"$studio"/task/*; do
            read -r -a stat <"$task/stat" || continue
            # Fields 14 and 15 count from 1; the name (field 2) has no spaces in our threads.
            echo "$(basename "$task") ${stat[13]} ${stat[14]} $(awk '/^voluntary_ctxt_switches/ { print $2 }' "$task/status") $(tr ' ' '_' <"$task/comm")"
        done | sort
    }
    before=$(threads)
    sleep "$seconds"
    after=$(threads)
    join <(echo "$before") <(echo "$after") | awk -v seconds="$seconds" -v ticks="$(getconf CLK_TCK)" '
        { cpu = ($6 + $7 - $2 - $3) / ticks / seconds * 100; total += cpu
          if (cpu > 0 || $8 - $4 > 0) printf "  thread %s %s: %.2f %% of a core, %.1f wake-ups a second\n", $1, $5, cpu, ($8 - $4) / seconds }
        END { printf "IDLE %.3f\n", total }'
    exit 0
fi

baseline=${1:?the baseline build\'s bin folder}
rounds=${2:-5}
seconds=${3:-60}
cores=${4:-$(($(nproc) - 2)),$(($(nproc) - 1))}

median() {
    sort -g | awk '{ value[NR] = $1 } END { print (NR % 2) ? value[(NR + 1) / 2] : (value[NR / 2] + value[NR / 2 + 1]) / 2 }'
}

one() {
    "$root/scripts/isolated" "$root/bench/studio_idle_side_by_side.sh" --one-start "$1" "$seconds" "$cores" $((90 + RANDOM % 100))
}

results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT
echo "cores $cores, $rounds rounds of $seconds s idle; uptime: $(uptime)"
for round in $(seq "$rounds"); do
    for side in baseline current; do
        bin=$([ "$side" = baseline ] && echo "$baseline" || echo "$root/build/bin")
        output=$(one "$bin")
        echo "round $round $side ($(cut -d' ' -f1-3 /proc/loadavg)):"
        echo "$output"
        echo "$output" | sed -n 's/^IDLE //p' >>"$results/$side"
    done
done
echo "uptime: $(uptime)"
before=$(median <"$results/baseline")
after=$(median <"$results/current")
awk -v before="$before" -v after="$after" 'BEGIN {
    printf "idle CPU, all threads, median: %.3f %% of a core (target <= 0.3), baseline %.3f %%, ratio old / new %.1f\n",
        after, before, (after > 0 ? before / after : 0) }'
