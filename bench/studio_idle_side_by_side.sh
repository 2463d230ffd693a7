#!/usr/bin/env bash
# The studio's CPU use while it sits idle in the Main role (nothing live, nothing playing, the
# console showing), side by side with a bare Qt window of the same size, started in turns on the
# same pinned cores. Each start runs in a loopback-only network namespace (a Main broadcasts on
# its network) under a private Xvfb: for the studio the role choice is clicked, then everything
# settles, and then the process's CPU time, all threads, is read from /proc over the idle stretch,
# with each thread's share and wake-ups. Two screenshots 0.7 s apart say whether anything moved.
#
#   bench/studio_idle_side_by_side.sh [ROUNDS] [IDLE_SECONDS] [SETTLE_SECONDS] [CORES]
#
# BASELINE_BIN_DIR, when set, adds a third side: another build's velmorant (its build/bin).
# The coach-mark tour is marked as seen in the preferences, which is where a user who went
# through it stands.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=main_role_click.sh
source "$root/bench/main_role_click.sh"

if [ "${1:-}" = "--one-start" ]; then
    side=$2
    bin=$3
    seconds=$4
    settle=$5
    cores=$6
    display=$7
    work=$(mktemp -d)
    trap 'kill "${app:-}" "${server:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
    echo '{"live_coach_marks_seen_v1": true}' >"$work/preferences.json"
    taskset -c "$cores" Xvfb ":$display" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
    server=$!
    export DISPLAY=":$display" VELMORANT_CONFIG_DIR="$work" VELMORANT_AUDIO=null HOME="$work" XDG_RUNTIME_DIR="$work"
    for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.2; done
    if [ "$side" = bare ]; then
        taskset -c "$cores" "$root/build/bench/first_frame_bare_window" >"$work/app.log" 2>&1 &
        app=$!
        for _ in $(seq 50); do xdotool search --name '^bare$' >/dev/null 2>&1 && break; sleep 0.2; done
        # The studio's first window size, read from its own start in the same round.
        xdotool search --name '^bare$' windowsize "${BARE_SIZE% *}" "${BARE_SIZE#* }"
    else
        taskset -c "$cores" "$bin/velmorant" >"$work/app.log" 2>&1 &
        app=$!
        click_main_role "$app" || exit 1
        window=$(xdotool search --pid "$app" --onlyvisible 2>/dev/null | head -1)
        [ -n "$window" ] && xwininfo -id "$window" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print "SIZE " w " " h }'
    fi
    sleep "$settle"
    threads() {
        for task in /proc/"$app"/task/*; do
            read -r -a stat <"$task/stat" || continue
            # Fields 14 and 15 count from 1; the name (field 2) has no spaces in our threads.
            echo "$(basename "$task") ${stat[13]} ${stat[14]} $(awk '/^voluntary_ctxt_switches/ { print $2 }' "$task/status") $(tr ' ' '_' <"$task/comm")"
        done | sort
    }
    before=$(threads)
    sleep "$seconds"
    after=$(threads)
    import -display ":$display" -window root "$work/first.png" 2>/dev/null
    sleep 0.7
    import -display ":$display" -window root "$work/second.png" 2>/dev/null
    if cmp -s "$work/first.png" "$work/second.png"; then echo "  still: two screenshots 0.7 s apart are identical"; else echo "  MOVING: two screenshots 0.7 s apart differ"; fi
    join <(echo "$before") <(echo "$after") | awk -v seconds="$seconds" -v ticks="$(getconf CLK_TCK)" '
        { cpu = ($6 + $7 - $2 - $3) / ticks / seconds * 100; total += cpu; wakes += ($8 - $4) / seconds
          if (cpu > 0 || $8 - $4 > 0) printf "  thread %s %s: %.2f %% of a core, %.1f wake-ups a second\n", $1, $5, cpu, ($8 - $4) / seconds }
        END { printf "  all threads: %.1f wake-ups a second\nIDLE %.3f\n", wakes, total }'
    exit 0
fi

rounds=${1:-3}
seconds=${2:-30}
settle=${3:-15}
cores=${4:-$(($(nproc) - 2)),$(($(nproc) - 1))}
sides="studio bare${BASELINE_BIN_DIR:+ baseline}"

median() {
    sort -g | awk '{ value[NR] = $1 } END { print (NR % 2) ? value[(NR + 1) / 2] : (value[NR / 2] + value[NR / 2 + 1]) / 2 }'
}

results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT
export BARE_SIZE="1280 720"
echo "cores $cores, $rounds rounds of $seconds s idle after $settle s settling; uptime: $(uptime)"
for round in $(seq "$rounds"); do
    for side in $sides; do
        bin=$([ "$side" = baseline ] && echo "$BASELINE_BIN_DIR" || echo "$root/build/bin")
        output=$("$root/scripts/isolated" "$root/bench/studio_idle_side_by_side.sh" --one-start "$side" "$bin" \
            "$seconds" "$settle" "$cores" $((90 + RANDOM % 100)))
        echo "round $round $side ($(cut -d' ' -f1-3 /proc/loadavg)):"
        echo "$output" | grep -v '^SIZE '
        size=$(echo "$output" | sed -n 's/^SIZE //p')
        [ "$side" = studio ] && [ -n "$size" ] && export BARE_SIZE="$size"
        echo "$output" | sed -n 's/^IDLE //p' >>"$results/$side"
    done
done
echo "uptime: $(uptime)"
for side in $sides; do
    printf "%s idle CPU, all threads, median: %.3f %% of a core\n" "$side" "$(median <"$results/$side")"
done
awk -v studio="$(median <"$results/studio")" -v bare="$(median <"$results/bare")" 'BEGIN {
    printf "the studio over the bare window: %+.3f %% of a core (target: the studio at most 0.5 %%)\n", studio - bare }'
