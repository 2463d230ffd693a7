# Sourced by the benches that take velmorant-appctl live to a loopback nginx-rtmp.

# nginx with its RTMP module on 127.0.0.1:PORT, recording every stream to WORK/rec; sets `nginx`
# (its pid, for the caller's cleanup) once it listens.
#
#   start_loopback_rtmp WORK PORT
start_loopback_rtmp() {
    local work=$1 port=$2
    mkdir -p "$work/rec"
    cat >"$work/nginx.conf" <<EOF
load_module /usr/lib/nginx/modules/ngx_rtmp_module.so;
daemon off;
user root;
error_log $work/error.log;
pid $work/nginx.pid;
events {}
rtmp { server { listen 127.0.0.1:$port; application live { live on; record all; record_path $work/rec; record_unique off; } } }
EOF
    /usr/sbin/nginx -c "$work/nginx.conf" -p "$work/" &
    nginx=$!
    for _ in $(seq 50); do ss -Hltn "sport = :$port" | grep -q . && break; sleep 0.1; done
}

# velmorant-appctl on the null audio device, its input on descriptor 3 (a FIFO in WORK), its
# output in WORK/out.jsonl; sets `appctl` (its pid).
#
#   start_appctl WORK
start_appctl() {
    local work=$1
    mkfifo "$work/input"
    "$root/build/bin/velmorant-appctl" --audio null <"$work/input" >"$work/out.jsonl" 2>"$work/err.log" &
    appctl=$!
    exec 3>"$work/input"
}

# Asks appctl (its input on descriptor 3, its output in WORK/out.jsonl) for the broadcast state
# twice a second, for up to 30 s, until the Python expression EXPRESSION of `state` (the
# state's object) is not empty; prints that value, or nothing when it never came.
#
#   broadcast_state_until WORK EXPRESSION
broadcast_state_until() {
    local work=$1 expression=$2 value=""
    for _ in $(seq 60); do
        echo '{"state":"broadcast"}' >&3
        sleep 0.5
        value=$(grep '"vm":"broadcast","state"' "$work/out.jsonl" | tail -1 | python3 -c "
import json, sys
line = sys.stdin.readline()
state = json.loads(line)['state'] if line else {}
print($expression)")
        [ -n "$value" ] && break
    done
    echo "$value"
}

# The studio's first channel, once the broadcast view model has loaded it.
first_channel_expression='state["channels"][0]["id"] if state.get("channels") else ""'
