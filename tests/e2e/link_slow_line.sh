#!/usr/bin/env bash
# The real panel on a line paced like a real one: build/radiosim --paced
# answers at one speed only, every character taking its time at that speed
# and 8N2, 0, 30 and 60 ms after each command. First contact reads every
# settings answer, and the screen follows a dial turn. Prints the time from
# start to "connected" for each latency. Then, as behind a USB adapter that
# adds 16-40 ms: an echoing port is no radio, band keys typed ahead start
# from the frequency just typed, what the TS-590S has not is "invalid" and
# not sent, and tuning steps typed faster than the line answers all count.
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
settings="ID; PA0; RA00; NB0; FW1500; PC100; FR0; AC; AG0; RG255; VX; NR; PR; NT;"

for latency in 0 30 60; do
    # Each run starts afresh on band 4, as the first.
    rm -f "$PELORA_CLIP_LOG" "$E2E_DIR/savmem.dat" "$E2E_DIR/memory.txt"
    start_radio --paced --baud "$BAUD" --latency "$latency"
    start_ms=$(ms_now)
    start_pelora
    wait_for 30 clip_log_has connected || fail "$BAUD baud, $latency ms: no first contact"
    echo "first contact at $BAUD baud, $latency ms latency: $(($(ms_now) - start_ms)) ms from start"
    # Each settings query once, in order, and no default level sent.
    got=$(sim_commands | grep -vx -e 'FA;' -e 'SM0;' -e 'FA00007100000;' -e 'MD1;' -e 'SH07;' | head -n 14 | tr '\n' ' ')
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

# Every command the radio received from line $1 of its log on.
sent_since() { tail -n +"$1" "$E2E_DIR/sim.log" | awk '{print $2}'; }
said_since() { clips_since "$1" | grep -vx -e delay -e ' *' | tr '\n' ' '; }
# The radio's VFO A, read back from its status line.
radio_fa() {
    radio_control status
    sleep 0.2
    grep -o 'FA [0-9]*' "$E2E_DIR/sim.out" | tail -n 1 | cut -d' ' -f2
}

rm -f "$PELORA_CLIP_LOG" "$E2E_DIR/savmem.dat" "$E2E_DIR/memory.txt"
start_radio --paced --baud "$BAUD" --latency 16
radio_control echo on
radio_control status
wait_for 5 grep -q "status:" "$E2E_DIR/sim.out" || fail "radiosim gave no status"

# --- An echoing port: said once, printed, nothing guessed sent, no contact.
sims=$(($(sim_count) + 1))
start_pelora
wait_for 30 clip_log_has echo || fail "$BAUD baud: the echo was not said: $(said_since 1)"
grep -q "echoes what it is sent: no radio answers" "$E2E_DIR/pelora.out" || fail "$BAUD baud: the echo was not printed"
sleep 3
[ "$(grep -cx echo "$PELORA_CLIP_LOG")" = 1 ] || fail "$BAUD baud: the echo was said more than once"
clip_log_has connected && fail "$BAUD baud: an echoing port was taken for a radio"
# (Start-up tunes 7.1 MHz LSB before anything is heard.)
others=$(sent_since "$sims" | grep -vx -e 'FA;' -e 'ID;' -e 'FA00007100000;' -e 'MD1;' -e 'SH07;' | tr '\n' ' ')
[ -z "$others" ] || fail "$BAUD baud: sent to an echoing port: $others"
radio_control echo off
wait_for 60 clip_log_has connected || fail "$BAUD baud: no contact once the radio answered"
radio_control latency 40
sleep 1

# --- Band keys typed ahead of the radio's answer start from the frequency
# just typed; 20 m keeps it.
sims=$(($(sim_count) + 1))
send_keys e 1 4 period 2 5 Return b Up
wait_for 20 sim_log_has "FA00018100000;" || fail "$BAUD baud: B Up after 14.25 sent: $(sent_since "$sims" | tr '\n' ' ')"
sent_since "$sims" | grep -qx "FA00010100000;" && fail "$BAUD baud: B Up started from 40 m"
sleep 1
sims=$(($(sim_count) + 1))
send_keys b 6
wait_for 20 eval '[ "$(radio_fa)" = 14250000 ]' || fail "$BAUD baud: B 6 did not recall 14.25: $(sent_since "$sims" | tr '\n' ' ')"

# --- What the TS-590S has not: "invalid", nothing sent.
sleep 1
sims=$(($(sim_count) + 1))
clips=$(($(clip_count) + 1))
send_keys e 1 4 5 period 5 Return
wait_for 10 eval 'said_since '"$clips"' | grep -q invalid' || fail "$BAUD baud: 145.5 said: $(said_since "$clips")"
send_keys b minus b Up
wait_for 20 sim_log_has "FA00001900000;" || fail "$BAUD baud: B Up from 6 m sent: $(sent_since "$sims" | tr '\n' ' ')"
sent_since "$sims" | grep -q "^FA00145" && fail "$BAUD baud: 2 m was sent to a TS-590S"
sent_since "$sims" | grep -qx "MD4;" && fail "$BAUD baud: FM was sent with a band the radio has not"
said_since "$clips" | grep -q " 2 metres" && fail "$BAUD baud: 2 metres was said"

# --- Twelve steps typed faster than the line answers: every one counts.
wait_for 20 eval '[ "$(radio_fa)" = 1900000 ]' || fail "$BAUD baud: the radio did not reach 160 m"
send_keys f  # out of band choice: the arrows tune again
sleep 1
sims=$(($(sim_count) + 1))
clips=$(($(clip_count) + 1))
send_keys Right Right Right Right Right Right Right Right Right Right Right Right  # 0.12 s apart
wait_for 20 eval '[ "$(radio_fa)" = 1901200 ]' ||
    fail "$BAUD baud: 12 steps reached $(radio_fa): $(sent_since "$sims" | grep -vx -e 'FA;' -e 'SM0;' | tr '\n' ' ') said $(said_since "$clips")"
steps=$(sent_since "$sims" | grep '^FA0' | tr -d 'FA;' | awk -v before=1900000 '{printf "%d ", $1 - before; before = $1}')
[ "$steps" = "100 100 100 100 100 100 100 100 100 100 100 100 " ] || fail "$BAUD baud: steps $steps"

send_keys q
wait_exit "$PELORA_PID" 20 || fail "pelora did not end on q"
radio_control quit
echo "PASS"
