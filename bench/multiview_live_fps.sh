#!/usr/bin/env bash
# Program frames a second that reach the media host while the studio is live to a loopback
# nginx-rtmp and eight MJPEG cameras (1280x720 at 8 frames a second each) run as multiview
# tiles: seven decoded at tile width, the first on program at full size. The studio's view
# models run in velmorant-appctl, in a loopback-only network namespace (a Main broadcasts on
# its network); the host's delivered count is read twice, SECONDS apart, once the channel is live.
#
#   bench/multiview_live_fps.sh [ROUNDS] [SECONDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=isolated_rounds.sh
source "$root/bench/isolated_rounds.sh"
# shellcheck source=mjpeg_cameras.sh
source "$root/bench/mjpeg_cameras.sh"
# shellcheck source=appctl_live.sh
source "$root/bench/appctl_live.sh"
cameras=8
tile_width=160
rtmp_port=19350
stream_key=tiles

if [ "${1:-}" = "--one-start" ]; then
    seconds=$2
    work=$(mktemp -d)
    trap 'kill "${nginx:-}" "${streams:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
    start_mjpeg_cameras "$work" "$cameras"
    start_loopback_rtmp "$work" "$rtmp_port"
    {
        echo '{"vm":"camera","op":"setRole","args":{"role":"main"}}'
        for index in $(seq 0 $((cameras - 1))); do
            printf '{"vm":"camera","op":"addOrUpdateLocalCamera","args":{"id":"cam%d","name":"Camera %d","kind":"externalStream","streamUrl":"http://127.0.0.1:%d/cam%d.mjpg","fps":8}}\n' \
                "$index" $((index + 1)) "$port" "$index"
        done
        # The program's tile is the program's full-size stream; the others decode at tile width.
        printf '{"vm":"mjpegViewer","op":"showStream","args":{"url":"http://127.0.0.1:%d/cam0.mjpg"}}\n' "$port"
        for index in $(seq 1 $((cameras - 1))); do
            printf '{"vm":"mjpegViewer","op":"showStream","args":{"url":"http://127.0.0.1:%d/cam%d.mjpg","width":%d}}\n' \
                "$port" "$index" "$tile_width"
        done
        echo '{"vm":"camera","op":"selectLocalCamera","args":{"cameraId":"cam0"}}'
        echo '{"wait":1000}'
        echo '{"state":"camera"}'
    } >"$work/setup.jsonl"
    # The Main's own node id is known only once it runs: the rest is fed after reading it.
    start_appctl "$work"
    cat "$work/setup.jsonl" >&3
    for _ in $(seq 300); do grep -q '"state":{' "$work/out.jsonl" && break; sleep 0.1; done
    node=$(grep '"state":{' "$work/out.jsonl" | head -1 | python3 -c 'import json, sys; print(json.loads(sys.stdin.readline())["state"]["localNodeId"])')
    {
        printf '{"vm":"camera","op":"setRemotePreview","args":{"nodeId":"%s","enabled":true}}\n' "$node"
        printf '{"vm":"camera","op":"cutToProgram","args":{"nodeId":"%s"}}\n' "$node"
        echo '{"vm":"camera","op":"setProgramFx","args":{"fx":{"videoOutEnabled":true}}}'
    } >&3
    channel=$(broadcast_state_until "$work" "$first_channel_expression")
    {
        printf '{"vm":"broadcast","op":"setActiveChannel","args":{"channelId":"%s"}}\n' "$channel"
        printf '{"vm":"broadcast","op":"setServerUrl","args":{"serverUrl":"rtmp://127.0.0.1:%d/live"}}\n' "$rtmp_port"
        printf '{"vm":"broadcast","op":"setStreamKey","args":{"streamKey":"%s"}}\n' "$stream_key"
        echo '{"vm":"program","op":"startProgramVideo","args":{"width":1280,"height":720,"fps":24,"bitrateKbps":2500}}'
        printf '{"vm":"broadcast","op":"startChannel","args":{"channelId":"%s"}}\n' "$channel"
        echo '{"wait":8000}'
        echo '{"state":"broadcast"}'
        echo '{"state":"program"}'
        echo '{"state":"mjpegViewer"}'
        echo "{\"wait\":$((seconds * 1000))}"
        echo '{"state":"program"}'
        echo '{"vm":"broadcast","op":"stopAllChannels","args":{}}'
        echo '{"vm":"program","op":"stopProgramVideo","args":{}}'
    } >&3
    exec 3>&-
    wait "$appctl" || true
    python3 - "$work/out.jsonl" "$channel" <<'EOF'
import json, sys
lines = [json.loads(line) for line in open(sys.argv[1]) if line.startswith("{")]
program = [line for line in lines if line.get("state") is not None and line.get("vm") == "program"]
broadcast = [line for line in lines if line.get("state") is not None and line.get("vm") == "broadcast"]
viewer = [line for line in lines if line.get("state") is not None and line.get("vm") == "mjpegViewer"]
runtime = broadcast[-1]["state"].get("runtimes", {}).get(sys.argv[2], {}) if broadcast else {}
print("channel state after 8 s: %s" % runtime.get("state", "none"))
if viewer:
    for url, stream in sorted(viewer[0]["state"].get("streams", {}).items()):
        print("  tile %s decoded at %sx%s" % (url.rsplit("/", 1)[-1], stream.get("width"), stream.get("height")))
if runtime.get("state") != "live":
    print("not live: no figure from this round")
    sys.exit(0)
if len(program) < 2:
    print("FPS none (the program state was not read twice)")
    sys.exit(0)
first, last = program[0], program[-1]
seconds = (last["t"] - first["t"]) / 1000.0
delivered = last["state"]["delivered"] - first["state"]["delivered"]
dropped = last["state"]["dropped"] - first["state"]["dropped"]
print("frames to the host: %d in %.1f s, %d dropped" % (delivered, seconds, dropped))
print("FPS %.1f" % (delivered / seconds))
EOF
    if [ -f "$work/rec/$stream_key.flv" ]; then
        echo "recorded by nginx: $(ffprobe -v error -select_streams v:0 -count_packets -show_entries stream=nb_read_packets \
            -of csv=p=0 "$work/rec/$stream_key.flv") video frames"
    fi
    exit 0
fi

rounds=${1:-3}
seconds=${2:-20}
echo "$cameras MJPEG cameras at 1280x720, 8 fps, live to nginx-rtmp; $rounds rounds of $seconds s; uptime: $(uptime)"
run_isolated_rounds "$rounds" FPS "program frames a second reaching the host (expected 22-25)" "$seconds"
