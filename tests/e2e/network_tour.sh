#!/usr/bin/env bash
# The panel through Debian's ser2net, raw and RFC 2217, against the same
# simulated radio as over its local pty: first contact, a tour of keys, F,
# S and a band recall give the same commands on the radio's line and the
# same words, and no telnet byte ever reaches the radio.
source "$(dirname "$0")/../support/e2e.sh"
source "$(dirname "$0")/../support/network.sh"

start_xvfb
make_quick_clips

ms_now() { echo $(($(date +%s%N) / 1000000)); }
# The radio's line during this tour, without the polls, whose number
# depends on timing.
commands() { tail -n +"$((SIM_FROM + 1))" "$E2E_DIR/sim.log" | awk '{print $2}' | grep -vx -e 'FA;' -e 'SM0;' -e 'IF;'; }

# tour NAME LINE1: one run of the panel with line 1 set, until it quits.
tour() {
    local name=$1 line1=$2 start
    rm -f "$PELORA_CLIP_LOG" "$E2E_DIR/savmem.dat" "$E2E_DIR/memory.txt"
    SIM_FROM=$(sim_count)
    write_config 0 0
    set_line1 "$line1"
    start=$(ms_now)
    start_pelora
    wait_for 20 has_window || fail "$name: no window"
    wait_for 20 clip_log_has connected || fail "$name: no first contact"
    echo "$name: connected $(($(ms_now) - start)) ms after start"
    # F, S, the preamplifier, the next mode, band 20 m recalled, three
    # fine steps, F again.
    local key before
    for key in f s F1 m b 5 Right Right Right f; do
        before=$(($(clip_count) + $(commands | wc -l)))
        send_keys "$key"
        # Each key has its words said or its command sent before the next.
        wait_for 10 eval '[ $(($(clip_count) + $(commands | wc -l))) -gt '"$before"' ]' ||
            fail "$name: $key did nothing"
        sleep 0.3
    done
    send_keys q
    wait_exit "$PELORA_PID" 20 || fail "$name: pelora did not end on q"
    commands >"$E2E_DIR/$name.commands"
    grep -vx delay "$PELORA_CLIP_LOG" >"$E2E_DIR/$name.words"
    tail -n +"$((SIM_FROM + 1))" "$E2E_DIR/sim.log" | grep -q '\\xff' && fail "$name: telnet bytes reached the radio: $(grep '\\xff' "$E2E_DIR/sim.log" | head -n 3)"
    return 0
}

# Over the local pty, as the reference.
start_radio
tour pty 3
radio_control quit
wait_for 10 eval '! test -L "$E2E_DIR/COM3"' || fail "radiosim did not quit"

# The same radio behind ser2net.
RADIO_LINK=$E2E_DIR/rig
start_radio
start_ser2net
tour raw "tcp://127.0.0.1:$RAW_PORT"
tour rfc2217 "rfc2217://127.0.0.1:$RFC_PORT"
# A name that resolves, and the far end's speed set from line 2.
tour rfc2217-name "rfc2217://localhost:$RFC_PORT"

for name in raw rfc2217 rfc2217-name; do
    diff -u "$E2E_DIR/pty.commands" "$E2E_DIR/$name.commands" || fail "$name: other commands than over the pty"
    diff -u "$E2E_DIR/pty.words" "$E2E_DIR/$name.words" || fail "$name: other words than over the pty"
done
echo "commands: $(tr '\n' ' ' <"$E2E_DIR/pty.commands")"
echo "words: $(tr '\n' ' ' <"$E2E_DIR/pty.words")"
echo "PASS"
