#!/usr/bin/env bash
# The frame tap's pace as velmorant-appctl runs it live to a loopback nginx-rtmp, in a
# loopback-only network namespace (a studio's view models may broadcast on their network):
# program video at 1280x720, 24 fps, one channel live, for SECONDS once the channel is live.
#
# Figures, from the hand-over clock on the host's side of appctl's channels (the program state's
# "handOvers", counted from the live moment): the share of intervals within 2 % of 41 ms, the
# share on the beat (within 2 % of a whole number of periods), the tap's drops and the largest
# gap. Beside them, what nginx recorded, for comparison only: the encoder stamps each picture
# with the wall clock in its input's 1/24 s time base, so every time stamp sits on a 41.67 ms
# slot, and the host sends the last picture again whenever a new one is late, so the recording
# keeps its slots filled whatever the tap does; it cannot show a late or a dropped hand-over.
#
#   bench/tap_live_pacing.sh [ROUNDS] [SECONDS]
# Pin it as the other benches (taskset -c 6,7 ...): appctl, nginx and ffmpeg inherit the cores.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=isolated_rounds.sh
source "$root/bench/isolated_rounds.sh"
# shellcheck source=appctl_live.sh
source "$root/bench/appctl_live.sh"
rtmp_port=19351
stream_key=pacing

if [ "${1:-}" = "--one-start" ]; then
    seconds=$2
    work=$(mktemp -d)
    trap 'kill "${nginx:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
    start_loopback_rtmp "$work" "$rtmp_port"
    start_appctl "$work"
    channel=$(broadcast_state_until "$work" "$first_channel_expression")
    {
        printf '{"vm":"broadcast","op":"setActiveChannel","args":{"channelId":"%s"}}\n' "$channel"
        printf '{"vm":"broadcast","op":"setServerUrl","args":{"serverUrl":"rtmp://127.0.0.1:%d/live"}}\n' "$rtmp_port"
        printf '{"vm":"broadcast","op":"setStreamKey","args":{"streamKey":"%s"}}\n' "$stream_key"
        echo '{"vm":"program","op":"startProgramVideo","args":{"width":1280,"height":720,"fps":24,"bitrateKbps":2500}}'
        printf '{"vm":"broadcast","op":"startChannel","args":{"channelId":"%s"}}\n' "$channel"
    } >&3
    live=$(broadcast_state_until "$work" \
        '"yes" if any(runtime.get("state") == "live" for runtime in state.get("runtimes", {}).values()) else ""')
    {
        echo '{"vm":"program","op":"restartHandOvers","args":{}}'
        echo '{"state":"program"}'
        echo "{\"wait\":$((seconds * 1000))}"
        echo '{"state":"program"}'
        echo '{"state":"broadcast"}'
        echo '{"vm":"broadcast","op":"stopAllChannels","args":{}}'
        echo '{"vm":"program","op":"stopProgramVideo","args":{}}'
    } >&3
    exec 3>&-
    wait "$appctl" || true
    kill "$nginx" 2>/dev/null || true
    wait "$nginx" 2>/dev/null || true
    recording="$work/rec/$stream_key.flv"
    packets="$work/packets.csv"
    if [ -f "$recording" ]; then
        ffprobe -v error -select_streams v:0 -show_entries packet=pts -of csv=p=0 "$recording" >"$packets" || true
    else
        : >"$packets"
    fi
    python3 - "$work/out.jsonl" "$packets" "$seconds" "$live" <<'EOF'
import json, sys
lines = [json.loads(line) for line in open(sys.argv[1]) if line.startswith("{")]
program = [line for line in lines if line.get("vm") == "program" and line.get("state") is not None]
broadcast = [line for line in lines if line.get("vm") == "broadcast" and line.get("state") is not None]
if not sys.argv[4]:
    print("the channel did not go live: no figure from this round")
    sys.exit(0)
runtimes = broadcast[-1]["state"].get("runtimes", {}) if broadcast else {}
if not any(runtime.get("state") == "live" for runtime in runtimes.values()):
    print("the channel was not live at the end: no figure from this round")
    sys.exit(0)
if len(program) < 2:
    print("the program state was not read twice: no figure from this round")
    sys.exit(0)
first, last = program[-2]["state"], program[-1]["state"]
hand = last["handOvers"]
intervals = max(hand["count"] - 1, 0)
share = lambda count: 100.0 * count / intervals if intervals else 0.0
print("appctl live %d s: hand-overs %d, delivered %d, dropped %d (the tap's own counts over the same time)" % (
    int(sys.argv[3]), hand["count"], last["delivered"] - first["delivered"], last["dropped"] - first["dropped"]))
print("on the beat: %.2f %%, largest gap %.1f ms" % (share(hand["onTheBeat"]), hand["largestGapMs"]))
print("WITHIN %.2f" % share(hand["withinPeriod"]))
slot = 1000.0 / 24
pts = [int(value) for value in open(sys.argv[2]).read().split() if value.strip().lstrip("-").isdigit()]
if len(pts) > 1:
    gaps = [later - earlier for earlier, later in zip(pts, pts[1:])]
    one_slot = sum(1 for gap in gaps if abs(gap - slot) < 1)
    empty = sum(int(round(gap / slot)) - 1 for gap in gaps if round(gap / slot) > 1)
    print("recording: %d pictures over %.1f s, %.2f %% of intervals one 1/24 s slot, %d empty slots (for comparison only)" % (
        len(pts), (pts[-1] - pts[0]) / 1000.0, 100.0 * one_slot / len(gaps), empty))
else:
    print("recording: no video")
EOF
    exit 0
fi

rounds=${1:-5}
seconds=${2:-60}
echo "velmorant-appctl live to nginx-rtmp at 1280x720, 24 fps; $rounds rounds of $seconds s; uptime: $(uptime)"
run_isolated_rounds "$rounds" WITHIN "hand-over intervals within 41 ms +-2 % (%)" "$seconds"
