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
# Beside them: the real-time threads of every process allowed on those cores (once a second),
# and, on each of PROBE_CORES (none by default), a real-time thread spinning on the clock whose
# every gap over 1 ms is time its virtual processor did not run.
#
#   bench/tap_late_wakes.sh [BENCH PROGRAM]
# Pin it as the bench would run (taskset -c 6,7 ...); the sampler runs on SAMPLER_CORE (default
# 5). The load on the other cores is the caller's to start. With TRACE_DIR the trace and the
# samples stay there; ANALYSE_ONLY=1 reads them again without a run.
set -euo pipefail
probes=()
root=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-$root/build/bench/program_tap_pacing_bench}
[ -x "$program" ] || { echo "build program_tap_pacing_bench first" >&2; exit 2; }
work=${TRACE_DIR:-}
if [ -z "$work" ]; then
    work=$(mktemp -d)
    trap 'kill "${sampler:-}" "${census:-}" "${probes[@]}" 2>/dev/null || true; rm -rf "$work"' EXIT
else
    mkdir -p "$work"
    trap 'kill "${sampler:-}" "${census:-}" "${probes[@]}" 2>/dev/null || true' EXIT
fi
# The cores this script may use, as a list ("0-2,6" is "0 1 2 6").
cores=""
for part in $(taskset -cp $$ | sed 's/.*: //; s/,/ /g'); do
    cores="$cores $(seq -s ' ' "${part%-*}" "${part#*-}")"
done
cores=${cores# }

if [ -z "${ANALYSE_ONLY:-}" ]; then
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
# Real-time threads of any process allowed on the bench's cores, once a second.
python3 - "$work/census" "$cores" <<'EOF' &
import os, sys, time
cores = set(map(int, sys.argv[2].split()))
with open(sys.argv[1], "w") as out:
    while True:
        now = time.monotonic_ns()
        for pid in filter(str.isdigit, os.listdir("/proc")):
            try:
                for tid in os.listdir("/proc/%s/task" % pid):
                    fields = open("/proc/%s/task/%s/stat" % (pid, tid)).read().rsplit(")", 1)[1].split()
                    if int(fields[38]) in (1, 2) and cores & os.sched_getaffinity(int(tid)):
                        name = open("/proc/%s/comm" % pid).read().strip()
                        out.write("%d %s %s %s %s\n" % (now, pid, tid, name, fields[37]))
            except (OSError, IndexError, ValueError):
                continue
        out.flush()
        time.sleep(1)
EOF
census=$!
# On each PROBE_CORES core, a real-time thread that spins 9 ms of every 10 and notes every gap
# of more than 1 ms in its reading of the clock: time the virtual processor did not run it.
for core in ${PROBE_CORES//,/ }; do
    taskset -c "$core" python3 - "$work/probe.$core" <<'EOF' &
import os, resource, sys, time
os.sched_setscheduler(0, os.SCHED_FIFO, os.sched_param(50))
switches = lambda: resource.getrusage(resource.RUSAGE_THREAD).ru_nivcsw
with open(sys.argv[1], "w") as out:
    while True:
        last = time.monotonic_ns()
        until = last + 9000000
        preempted = switches()
        while last < until:
            now = time.monotonic_ns()
            if now - last > 1000000:
                # An involuntary switch means the guest ran something else; none, that it ran nothing.
                count = switches()
                out.write("%d %d %d\n" % (now, now - last, count - preempted))
                preempted = count
            last = now
        out.flush()
        time.sleep(0.001)
EOF
    probes+=($!)
done
echo "uptime: $(uptime)"
"$root/scripts/isolated" "$program" --trace "$work/trace"
kill "$sampler" "$census" "${probes[@]}"
wait "$sampler" "$census" "${probes[@]}" 2>/dev/null || true
echo "uptime: $(uptime)"
echo "$cores" >"$work/cores"
fi

python3 - "$work/trace" "$work/stat" "$(cat "$work/cores")" "$work" <<'EOF'
import bisect, math, sys

period = 41.0e6
window = 0.02 * period
records = [list(map(int, line.split())) for line in open(sys.argv[1]) if line.strip()]
if len(records) < 2:
    print("no trace")
    sys.exit(0)

cores = set(map(int, sys.argv[3].split()))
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
    for core in sorted(cores):
        first, last = samples[before][core], samples[after][core]
        for index, column in enumerate((7, 5, 6)):
            total[index] += (last[column] - first[column]) * 1000 // ticks
    return total

start = records[0][0]
# The beat's phase: most hand-overs come right after their deadline, so the densest 0.1 ms of the
# times modulo the period marks the deadlines (a hand-over more than a period late was dropped).
offsets = [(record[0] - start) % period for record in records]
bins = {}
for offset in offsets:
    bins[int(offset // 1e5)] = bins.get(int(offset // 1e5), 0) + 1
phase = max(bins, key=bins.get) * 1e5
late = []
for previous, record, offset in zip(records, records[1:], offsets[1:]):
    lateness = (offset - phase) % period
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
print("hand-overs %d on thread(s) %s; late beyond 2 %% of the period: %d; lateness: median %.2f ms, largest %.2f ms" % (
    len(records), threads, len(late), sorted(entry["late"] for entry in late)[len(late) // 2] if late else 0.0,
    max((entry["late"] for entry in late), default=0.0)))
# The latest ones in full.
for entry in sorted(late, key=lambda entry: -entry["late"])[:15]:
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
import glob, os
census_path = os.path.join(sys.argv[4], "census")
others = {}
for fields in (line.split() for line in open(census_path)) if os.path.exists(census_path) else []:
    others.setdefault((fields[3], fields[4]), set()).add(fields[1])
print("real-time threads allowed on the bench's cores (name priority: processes): %s" % (
    ", ".join("%s %s: %d" % (name, priority, len(pids)) for (name, priority), pids in sorted(others.items())) or "none"))
for path in sorted(glob.glob(os.path.join(sys.argv[4], "probe.*"))):
    gaps = [list(map(int, line.split())) for line in open(path) if line.strip()]
    gaps = [gap for gap in gaps if records[0][0] <= gap[0] <= records[-1][0]]
    overlapping = 0
    for entry in late:
        handed = start + entry["at"] * 1e9
        deadline = handed - entry["late"] * 1e6
        overlapping += any(gap[0] - gap[1] <= handed and gap[0] >= deadline for gap in gaps)
    unswitched = [gap for gap in gaps if gap[2] == 0]
    print("probe on core %s: %d gaps over 1 ms while the bench ran (largest %.1f ms, %.1f ms in all), %d of them "
          "without a switch in the guest (largest %.1f ms, %.1f ms in all); late hand-overs overlapping a gap: %d" % (
          path.rsplit(".", 1)[1], len(gaps), max((gap[1] for gap in gaps), default=0) / 1e6,
          sum(gap[1] for gap in gaps) / 1e6, len(unswitched), max((gap[1] for gap in unswitched), default=0) / 1e6,
          sum(gap[1] for gap in unswitched) / 1e6, overlapping))
if times:
    total = machine_over(times[0], times[-1])
    print("whole run on cores %s: steal %d ms, irq %d ms, softirq %d ms over %.1f s" % (
        sys.argv[3], total[0], total[1], total[2], (times[-1] - times[0]) / 1e9))
EOF
