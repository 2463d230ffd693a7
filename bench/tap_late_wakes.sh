#!/usr/bin/env bash
# What holds the frame tap's pacing thread up when a hand-over comes late. Runs
# program_tap_pacing_bench once with --trace (in a loopback-only namespace) while a sampler reads
# /proc/stat every 5 ms, then puts each hand-over against its deadline (the pacer's beat, 41 ms
# from the earliest one) and, for every one later than 2 % of the period, shows what changed on
# the handling thread since the hand-over before: time waiting on a run queue, extra voluntary
# switches (blocked on a lock or a fault), involuntary switches (preempted), page faults; and,
# over the same stretch, the steal, irq and softirq time of the processors the bench may use.
# A late hand-over with none of these happened while the guest saw nothing: the virtual
# processor was not running it (halted and woken late, or descheduled by the hypervisor).
#
#   bench/tap_late_wakes.sh [BENCH PROGRAM]
# Pin it as the bench would run (taskset -c 6,7 ...); the sampler runs on SAMPLER_CORE (default
# 5). The load on the other cores is the caller's to start.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-$root/build/bench/program_tap_pacing_bench}
[ -x "$program" ] || { echo "build program_tap_pacing_bench first" >&2; exit 2; }
work=$(mktemp -d)
trap 'kill "${sampler:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
cores=$(taskset -cp $$ | sed 's/.*: //')

taskset -c "${SAMPLER_CORE:-5}" python3 - "$work/stat" <<'EOF' &
import sys, time
with open(sys.argv[1], "w") as out:
    while True:
        now = time.monotonic_ns()
        with open("/proc/stat") as stat:
            for line in stat:
                if line.startswith("cpu") and line[3].isdigit():
                    out.write("%d %s" % (now, line))
                elif not line.startswith("cpu"):
                    break
        out.flush()
        time.sleep(0.005)
EOF
sampler=$!
echo "uptime: $(uptime)"
"$root/scripts/isolated" "$program" --trace "$work/trace"
kill "$sampler"
wait "$sampler" 2>/dev/null || true
echo "uptime: $(uptime)"

python3 - "$work/trace" "$work/stat" "$cores" <<'EOF'
import bisect, math, sys

period = 41.0e6
window = 0.02 * period
records = [list(map(int, line.split())) for line in open(sys.argv[1]) if line.strip()]
if len(records) < 2:
    print("no trace")
    sys.exit(0)

def expand(cores):
    chosen = set()
    for part in cores.split(","):
        first, _, last = part.partition("-")
        chosen.update(range(int(first), int(last or first) + 1))
    return chosen

cores = expand(sys.argv[3])
# cpuN user nice system idle iowait irq softirq steal: irq, softirq and steal in clock ticks.
samples = {}
for line in open(sys.argv[2]):
    fields = line.split()
    if len(fields) < 10:
        continue
    core = int(fields[1][3:])
    if core in cores:
        samples.setdefault(int(fields[0]), {})[core] = [int(value) for value in fields[2:10]]
times = sorted(at for at, lines in samples.items() if len(lines) == len(cores))
ticks = 100

def machine_over(start, end):
    """Steal, irq and softirq (ms, summed over the bench's cores) between the samples around start and end."""
    if not times:
        return None
    before = times[max(bisect.bisect_right(times, start) - 1, 0)]
    after = times[min(bisect.bisect_left(times, end), len(times) - 1)]
    total = [0, 0, 0]
    for core in cores:
        first, last = samples[before][core], samples[after][core]
        for index, column in enumerate((7, 5, 6)):
            total[index] += (last[column] - first[column]) * 1000 // ticks
    return total

start = records[0][0]
base = start
for _ in range(2):
    indices = [math.floor((record[0] - base + 0.5e6) / period) for record in records]
    base = min(record[0] - index * period for record, index in zip(records, indices))
late = []
for previous, record, index in zip(records, records[1:], indices[1:]):
    lateness = record[0] - base - index * period
    if lateness <= window:
        continue
    late.append({
        "at": (record[0] - start) / 1e9,
        "late": lateness / 1e6,
        "waiting": (record[3] - previous[3]) / 1e6,
        "running": (record[2] - previous[2]) / 1e6,
        "blocked": record[4] - previous[4] - 1,
        "preempted": record[5] - previous[5],
        "faults": record[6] - previous[6] + record[7] - previous[7],
        "machine": machine_over(previous[0], record[0]),
        "thread": record[1],
    })

threads = sorted(set(record[1] for record in records))
print("hand-overs %d on thread(s) %s; late beyond 2 %% of the period: %d" % (len(records), threads, len(late)))
for entry in late:
    machine = entry["machine"] or [0, 0, 0]
    print("  at %6.2f s late %6.2f ms: run queue %.2f ms, on a processor %.2f ms, blocked %d, preempted %d, faults %d; "
          "steal %d ms, irq %d ms, softirq %d ms" % (entry["at"], entry["late"], entry["waiting"], entry["running"],
                                                   entry["blocked"], entry["preempted"], entry["faults"], *machine))
kinds = {
    "waited >= 0.5 ms on a run queue": lambda e: e["waiting"] >= 0.5,
    "blocked (a voluntary switch beyond the sleep)": lambda e: e["blocked"] > 0,
    "preempted (an involuntary switch)": lambda e: e["preempted"] > 0,
    "page faults": lambda e: e["faults"] > 0,
    "steal seen": lambda e: (e["machine"] or [0])[0] > 0,
}
for name, test in kinds.items():
    print("late hand-overs %s: %d" % (name, sum(1 for entry in late if test(entry))))
unseen = [entry for entry in late if not any(test(entry) for test in kinds.values())]
print("late hand-overs with nothing seen in the guest: %d (largest %.2f ms)" % (
    len(unseen), max((entry["late"] for entry in unseen), default=0.0)))
# The same counters over every interval, late or not, for scale.
blocked = sum(1 for previous, record in zip(records, records[1:]) if record[4] - previous[4] > 1)
preempted = sum(1 for previous, record in zip(records, records[1:]) if record[5] > previous[5])
waiting = sum(record[3] - previous[3] for previous, record in zip(records, records[1:])) / 1e6
print("all intervals: %d blocked beyond the sleep, %d preempted, %.1f ms on run queues in all" % (blocked, preempted, waiting))
if times:
    total = machine_over(times[0], times[-1])
    print("whole run on cores %s: steal %d ms, irq %d ms, softirq %d ms over %.1f s" % (
        sys.argv[3], total[0], total[1], total[2], (times[-1] - times[0]) / 1e9))
EOF
