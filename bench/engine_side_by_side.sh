#!/usr/bin/env bash
# Runs another build's audio_engine_bench (the baseline) and this build's one in turns on one
# pinned core, so both see the same load, and prints the median over the rounds of each run's
# render-thread block median and 99th percentile, with the ratios new / baseline.
#
#   bench/engine_side_by_side.sh BASELINE_BENCH [ROUNDS] [CORE] [FILTER]
#
# FILTER is a Google Benchmark filter: BackToBack (the default) or Paced (30 s a run).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
baseline=${1:?the baseline build\'s audio_engine_bench}
rounds=${2:-5}
core=${3:-$(($(nproc) - 1))}
filter=${4:-BackToBack}
current="$root/build/bench/audio_engine_bench"

# The run's figures on standard output; what the slow blocks met on the core (printed by builds that
# sort them) on standard error, so that it shows beside the round without entering the medians.
figures() {
    local output
    output=$(taskset -c "$core" "$1" --benchmark_filter="$filter" 2>/dev/null)
    sed -n 's/.*render thread CPU: block median \([0-9.]*\) %.*99th percentile \([0-9.]*\) %.*wall time.*/\1 \2/p' <<<"$output"
    grep 'blocks over' <<<"$output" >&2 || true
}

median() {
    sort -g | awk '{ value[NR] = $1 } END { print (NR % 2) ? value[(NR + 1) / 2] : (value[NR / 2] + value[NR / 2 + 1]) / 2 }'
}

: >/tmp/engine_side_by_side.$$.baseline
: >/tmp/engine_side_by_side.$$.current
trap 'rm -f /tmp/engine_side_by_side.$$.*' EXIT
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores; core $core, $rounds rounds of $filter"
for round in $(seq "$rounds"); do
    figures "$baseline" | tee -a /tmp/engine_side_by_side.$$.baseline | sed "s/^/round $round baseline: /"
    figures "$current" | tee -a /tmp/engine_side_by_side.$$.current | sed "s/^/round $round this build: /"
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
for column in 1 2; do
    name=$([ "$column" = 1 ] && echo "block median" || echo "99th percentile")
    target=$([ "$column" = 1 ] && echo 0.5 || echo 1.0)
    before=$(cut -d' ' -f"$column" /tmp/engine_side_by_side.$$.baseline | median)
    after=$(cut -d' ' -f"$column" /tmp/engine_side_by_side.$$.current | median)
    awk -v name="$name" -v before="$before" -v after="$after" -v target="$target" 'BEGIN {
        printf "%s: %.3f %% of 10 ms (target <= %s), baseline %.3f %%, ratio %.3f\n", name, after, target, before,
            (before > 0 ? after / before : 0) }'
done
