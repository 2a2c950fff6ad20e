#!/usr/bin/env bash
# The real panel on a line paced like a real one: build/radiosim --paced
# answers at one speed only, every character taking its time at that speed
# and 8N2, 0, 30 and 60 ms after each command. First contact reads every
# settings answer, and the screen follows a dial turn. Prints the time from
# start to "connected" for each latency.
#   link_slow_line.sh BUILD_DIR BAUD
source "$(dirname "$0")/../support/e2e.sh"
BAUD=${2:?line speed}

start_xvfb
make_quick_clips
# The real pause clip's length: it sets how long each settings answer waits.
sox -n -r 8000 -c 1 -b 16 "$E2E_DIR/wave/delay.wav" trim 0 0.3
write_config 0 0
sed -i "s/^speed=9600/speed=$BAUD/" "$E2E_DIR/pelora.cfg"

ms_now() { echo $(($(date +%s%N) / 1000000)); }
settings="ID; PA0; RA00; NB0; FW1500; PC100; FR0; AC; AG0; RG255; VX; NR; PR;"

for latency in 0 30 60; do
    # Each run starts afresh on band 4, as the first.
    rm -f "$PELORA_CLIP_LOG" "$E2E_DIR/savmem.dat" "$E2E_DIR/memory.txt"
    start_radio --paced --baud "$BAUD" --latency "$latency"
    start_ms=$(ms_now)
    start_pelora
    wait_for 30 clip_log_has connected || fail "$BAUD baud, $latency ms: no first contact"
    echo "first contact at $BAUD baud, $latency ms latency: $(($(ms_now) - start_ms)) ms from start"
    # Each settings query once, in order, and no default level sent.
    got=$(sim_commands | grep -vx -e 'FA;' -e 'SM0;' -e 'IF;' -e 'FA00007100000;' -e 'MD1;' -e 'SH07;' | head -n 13 | tr '\n' ' ')
    [ "$got" = "$settings " ] || fail "$BAUD baud, $latency ms: first contact sent $got"
    said=$(grep -vx delay "$PELORA_CLIP_LOG" | tr '\n' ' ')
    [ "$said" = "pel 2 point 9 lsb.wav 7 point 1 mhz connected " ] || fail "$BAUD baud, $latency ms: said $said"

    # The screen follows the dial: the first frequency answers after
    # contact are shown whole, then a turn.
    sleep 1
    screenshot "$E2E_DIR/before.png"
    radio_control "dial 14074000"
    changed() {
        screenshot "$E2E_DIR/after.png"
        ! cmp -s <(convert "$E2E_DIR/before.png" rgb:-) <(convert "$E2E_DIR/after.png" rgb:-)
    }
    wait_for 5 changed || fail "$BAUD baud, $latency ms: the screen did not follow the dial"
    clip_log_has connlost && fail "$BAUD baud, $latency ms: contact was lost"

    send_keys q
    wait_exit "$PELORA_PID" 20 || fail "pelora did not end on q"
    radio_control quit
    wait_for 10 eval '! test -L "$E2E_DIR/COM3"' || fail "radiosim did not quit"
done
echo "PASS"
