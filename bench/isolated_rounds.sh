# Sourced by the benches that measure in rounds. Runs "$0 --one-start ARGUMENTS..." ROUNDS times,
# each in a loopback-only network namespace, prints every round with the load beside it, and
# prints the median of the figures the rounds gave on their "KEY value" line, after LABEL (a round
# without that line gives no figure).
#
#   run_isolated_rounds ROUNDS KEY LABEL ARGUMENTS...
run_isolated_rounds() {
    local rounds=$1 key=$2 label=$3
    shift 3
    local results=() output round
    for round in $(seq "$rounds"); do
        output=$("$root/scripts/isolated" "$0" --one-start "$@")
        echo "round $round ($(cut -d' ' -f1-3 /proc/loadavg)):"
        echo "$output"
        local figure
        figure=$(echo "$output" | sed -n "s/^$key \([0-9.]*\)$/\1/p")
        [ -n "$figure" ] && results+=("$figure")
    done
    echo "uptime: $(uptime)"
    if [ ${#results[@]} -eq 0 ]; then
        echo "$label: no round gave a figure"
        return 0
    fi
    printf '%s\n' "${results[@]}" | sort -g | awk -v label="$label" '{ value[NR] = $1 } END {
        printf "%s, median of %d: %.1f\n", label, NR, value[int((NR + 1) / 2)] }'
}
