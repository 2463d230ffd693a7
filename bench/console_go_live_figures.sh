#!/usr/bin/env bash
# Runs the live console's studio scenario RUNS times (default 5) in an isolated namespace and
# prints, per run, the time from the press on the rail to the first video tag nginx wrote, the
# time from key 2 to the first recorded picture of camera 2, and the longest gap in the frames
# handed to the host while the Layout and menu sheets open and close live; then the median of
# each figure. Usage: bench/console_go_live_figures.sh [RUNS]
set -euo pipefail
runs="${1:-5}"
root="$(cd "$(dirname "$0")/.." && pwd)"
program="$root/build/tests/integration_camera_network_tests"
[ -x "$program" ] || { echo "build integration_camera_network_tests first" >&2; exit 2; }
figures="$(mktemp)"
trap 'rm -f "$figures"' EXIT
for run in $(seq 1 "$runs"); do
  "$root/scripts/isolated" "$program" --gtest_filter='LiveConsoleStudio.*' 2>/dev/null \
    | grep -E '^(FIRST VIDEO TAG|KEY 2 FIRST FRAME|FX frames while)' | tee -a "$figures" \
    || echo "run $run printed no figure" >&2
done
echo "uptime: $(uptime)"
median() {
  sort -n | awk -v what="$1" '{v[NR] = $1} END {if (NR) printf "median %s: %d ms over %d runs\n", what, v[int((NR + 1) / 2)], NR}'
}
for key in $(awk '/^FIRST VIDEO TAG/ {print $4}' "$figures" | sort -u); do
  awk -v key="$key" '/^FIRST VIDEO TAG/ && $4 == key {print $5}' "$figures" | median "first video tag, $key"
done
awk '/^KEY 2 FIRST FRAME/ {print $5}' "$figures" | median "key 2 to camera 2 recorded"
for sheet in $(awk '/^FX frames while/ {print $7}' "$figures" | tr -d ':' | sort -u); do
  awk -v sheet="$sheet:" '/^FX frames while/ && $7 == sheet {print $10}' "$figures" | median "longest frame gap, $sheet"
done
