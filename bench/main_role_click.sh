# Sourced by the studio benches. Clicks the role choice's Main card until the studio with the
# given pid holds the LAN control port, which says the click took (the window's inside sits at
# 10,10 and the Main card left of its centre), then moves the pointer out of the way.
click_main_role() {
    local studio=$1
    for _ in $(seq 120); do
        if ss -Hulnp 'sport = :47500' 2>/dev/null | grep -q "pid=$studio,"; then
            xdotool mousemove 1500 900
            return 0
        fi
        xdotool mousemove 455 426 click 1 2>/dev/null || true
        sleep 0.5
    done
    echo "the Main role did not start"
    return 1
}
