#!/usr/bin/env bash
# Keys follow the keyboard layout as on Windows: under a French layout the
# key marked A is A (audio gain), not Q (quit); W and Z are where they are
# marked and M is M; under a German layout Z and Y swap places. Keys are
# typed by what they are marked with (xdotool finds the key in the layout
# set with setxkbmap), the frequency entry's point included.
source "$(dirname "$0")/../support/e2e.sh"
need setxkbmap

start_xvfb
make_quick_clips
write_config 0 0
start_radio

# run_layout LAYOUT KEYS...: starts the panel under the layout, types the
# keys after first contact, then the frequency entry 14.2 MHz and q, and
# leaves what was said after contact in SAID.
run_layout() {
    local layout=$1
    shift
    setxkbmap -layout "$layout" || fail "setxkbmap $layout"
    rm -f "$PELORA_CLIP_LOG" "$E2E_DIR/savmem.dat"
    start_pelora
    wait_for 20 has_window || fail "$layout: no window"
    wait_for 20 clip_log_has connected || fail "$layout: no first contact"
    local from=$(($(clip_count) + 1))
    send_keys "$@"
    kill -0 "$PELORA_PID" 2>/dev/null || fail "$layout: the panel ended after $*: $(clips_since "$from" | tr '\n' ' ')"
    send_keys e 1 4 period 2 Return
    wait_for 10 sim_log_has "FA00014200000;" || fail "$layout: the typed frequency was not sent: $(clips_since "$from" | tr '\n' ' ')"
    send_keys q
    wait_exit "$PELORA_PID" 20 || fail "$layout: q did not end the panel"
    [ "$EXIT_CODE" = 0 ] || fail "$layout: exit code $EXIT_CODE"
    SAID=$(clips_since "$from" | grep -vx -e delay -e ' *' | tr '\n' ' ')
}

# French: a, then w, z and m.
run_layout fr a w z m
case "$SAID" in
    "ag "*" bw "*" 0 ok usb.wav EF 1 4 point 2 "*quit" ") ;;
    *) fail "fr: said $SAID" ;;
esac
echo "fr: $SAID"

# German: z is where a US keyboard has y.
run_layout de z
case "$SAID" in
    "0 ok EF 1 4 point 2 "*quit" ") ;;
    *) fail "de: said $SAID" ;;
esac
echo "de: $SAID"
setxkbmap -layout us
echo "PASS"
