#!/usr/bin/env bash
# The real panel keeps its port: started with no radio, it says once that
# the port is missing and finds the radio when it is started 10 s later;
# with the pty pulled away it says the connection is lost, and when the
# pty comes back the radio is announced again with its settings read anew.
# Prints the reconnect times and the panel's CPU while it waits.
source "$(dirname "$0")/../support/e2e.sh"

start_xvfb
make_quick_clips
write_config 1 0
# A port entry that leads nowhere: with COM3 gone the directory keeps its
# own port list, so port 3 is never looked for among the machine's devices.
ln -s "$E2E_DIR/absent" "$E2E_DIR/COM9"

ms_now() { echo $(($(date +%s%N) / 1000000)); }
# Milliseconds from the simulator's start to the first command it heard.
first_command_ms() { awk 'NR == 1 {print $1}' "$E2E_DIR/sim.log"; }
count() { grep -cx -- "$1" "$PELORA_CLIP_LOG" 2>/dev/null || echo 0; }
cpu_ticks() { awk '{print $14 + $15}' "/proc/$PELORA_PID/stat"; }

# --- the radio switched on 10 s after the panel
start_pelora
wait_for 20 has_window || fail "no window"
wait_for 10 clip_log_has portnf || fail "the missing port was not said"
ticks_before=$(cpu_ticks)
sleep 10
ticks_after=$(cpu_ticks)
echo "CPU while the port is missing: $(( (ticks_after - ticks_before) * 100 / $(getconf CLK_TCK) / 10 )).$(( (ticks_after - ticks_before) * 1000 / $(getconf CLK_TCK) / 10 % 10 )) % of a core"
[ "$(count portnf)" = 1 ] || fail "the missing port was said $(count portnf) times"
[ "$(grep -c 'not found' "$E2E_DIR/pelora.out")" = 1 ] || fail "standard error: $(cat "$E2E_DIR/pelora.out")"
grep -q "^pelora: radio port COM3 ($E2E_DIR/COM3) not found\. Check the cable" "$E2E_DIR/pelora.out" ||
    fail "standard error: $(cat "$E2E_DIR/pelora.out")"
on_ms=$(ms_now)
start_radio
wait_for 10 clip_log_has connected || fail "no contact with the radio started late"
echo "radio started 10 s after the panel: port opened (first query) $(first_command_ms) ms, connected $(($(ms_now) - on_ms)) ms after its start"
grep -q " ID;$" "$E2E_DIR/sim.log" || fail "the settings were not read"

# --- the pty pulled away and brought back
pulled_ms=$(ms_now)
radio_control quit
wait_for 10 clip_log_has connlost || fail "the lost connection was not said"
echo "pty pulled away: connection lost said $(($(ms_now) - pulled_ms)) ms later"
wait_for 10 eval '[ "$(count portnf)" = 2 ]' || fail "the missing port was not said after the loss"
sleep 2
[ "$(count connlost)" = 1 ] || fail "connection lost said $(count connlost) times"
[ "$(count portnf)" = 2 ] || fail "the missing port was said $(count portnf) times"
connected_before=$(count connected)
back_ms=$(ms_now)
start_radio
wait_for 10 eval '[ "$(count connected)" -gt '"$connected_before"' ]' || fail "the radio was not announced again"
echo "pty brought back: port opened (first query) $(first_command_ms) ms, connected $(($(ms_now) - back_ms)) ms after its start"
grep -q " ID;$" "$E2E_DIR/sim.log" || fail "the settings were not read again"
# The announcement again: the mode and the frequency the panel holds, then
# "connected". The radio started anew is in USB, not the LSB the panel
# holds: the status read once a second after contact says the radio's own
# mode, "usb", and under load that read may come before this look.
said=$(tac "$PELORA_CLIP_LOG" | sed '/^portnf$/q' | tac | grep -vx delay | tr '\n' ' ')
announced="${said%%connected *}connected "
case "$announced" in *"portnf lsb.wav "*" mhz "*"connected ") ;; *) fail "the return said: $said" ;; esac
case "${said#"$announced"}" in ""|"usb.wav ") ;; *) fail "after the return the panel said: $said" ;; esac

# The panel is still answering keys.
send_keys F1
wait_for 10 sim_log_has "PA1;" || fail "F1 sent no PA1 after the reconnect"
send_keys q
wait_exit "$PELORA_PID" 20 || fail "pelora did not end on q"
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE"
echo "PASS"
