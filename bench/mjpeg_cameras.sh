# Sourced by the multiview benches. Serves COUNT different 1280x720 pictures as MJPEG cameras at
# 8 frames a second from a loopback server whose pictures live under WORK; sets `streams` (the
# server's pid, for the caller's cleanup) and `port` (where cam0.mjpg .. cam<COUNT-1>.mjpg are).
#
#   start_mjpeg_cameras WORK COUNT
start_mjpeg_cameras() {
    local work=$1 count=$2 index
    mkdir -p "$work/frames"
    for index in $(seq 0 $((count - 1))); do
        ffmpeg -loglevel error -f lavfi -i "testsrc2=size=1280x720:rate=1" -vf "hue=h=$((index * 45))" \
            -frames:v 1 -q:v 3 "$work/frames/cam$index.jpg"
    done
    python3 "$root/tests/integration/program/solid_mjpeg_server.py" "$work/frames" 8 >"$work/server.log" &
    streams=$!
    for _ in $(seq 50); do grep -q '^PORT ' "$work/server.log" && break; sleep 0.1; done
    port=$(sed -n 's/^PORT //p' "$work/server.log")
}
