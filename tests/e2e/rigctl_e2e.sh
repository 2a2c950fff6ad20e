#!/usr/bin/env bash
# The network control port of the real panel, against the simulated radio,
# with Debian's Hamlib rigctl (model 2, NET rigctl) as the client: reads
# from the panel, sets on the radio's line, two clients at once, and a
# client that sends a 100 KB command dropped while the panel keeps polling;
# a mode chosen on the radio seen by the panel and its clients.
source "$(dirname "$0")/../support/e2e.sh"
need rigctl python3

PORT=$(free_tcp_port)
rig() { timeout 20 rigctl -m 2 -r "127.0.0.1:$PORT" "$@" 2>"$E2E_DIR/rigctl.err"; }
debug_has() { grep -q -- "$1" "$E2E_DIR/debug.dat"; }
polls_per_second() {
    local before after
    before=$(sim_count)
    sleep 2
    after=$(sim_count)
    echo $(((after - before) / 2))
}

start_xvfb
make_quick_clips
write_config 1 0
printf 'rigctl=%s\r\n' "$PORT" >>"$E2E_DIR/pelora.cfg"
start_radio
start_pelora
wait_for 20 has_window || fail "no window"
wait_for 20 clip_log_has connected || fail "no first contact"
wait_for 10 debug_has "NET=listening on 127.0.0.1 port $PORT" || fail "the control port is not listening"

# f reads the radio's frequency, as the polls found it.
radio_control "dial 10120000"
wait_for 10 eval '[ "$(rig f)" = 10120000 ]' || fail "f read $(rig f)"
sims_before=$(sim_count)
[ "$(rig f f f f f f f f f f | sort -u)" = 10120000 ] || fail "ten reads: $(rig f)"
# Reads come from the panel: the line carries nothing but polls.
if tail -n +"$((sims_before + 1))" "$E2E_DIR/sim.log" | awk '{print $2}' | grep -qvx -e 'FA;' -e 'SM0;' -e 'IF;'; then
    fail "reads reached the radio: $(tail -n +"$((sims_before + 1))" "$E2E_DIR/sim.log" | awk '{print $2}' | sort -u | tr '\n' ' ')"
fi

# F: the tuning command on the line, the band said, the display following.
screenshot "$E2E_DIR/before.png"
clips_before=$(clip_count)
out=$(rig F 14074000 f)
[ "$out" = 14074000 ] || fail "F then f gave: $out"
wait_for 10 sim_log_has "FA00014074000;" || fail "F sent no FA00014074000;"
changed() {
    screenshot "$E2E_DIR/after.png"
    ! cmp -s <(convert "$E2E_DIR/before.png" rgb:-) <(convert "$E2E_DIR/after.png" rgb:-)
}
wait_for 10 changed || fail "the display did not follow F"
wait_for 10 eval '[ "$(clips_since $((clips_before + 1)) | grep -vx delay | tr "\n" " ")" = "20 metres " ]' ||
    fail "F said: $(clips_since $((clips_before + 1)) | tr '\n' ' ')"

# M USB 2400: the panel's mode commands, the mode said once.
clips_before=$(clip_count)
rig M USB 2400 >/dev/null || fail "M USB 2400 failed: $(cat "$E2E_DIR/rigctl.err")"
wait_for 10 sim_log_has "SH07;" || fail "M sent no SH07;"
tail -n 20 "$E2E_DIR/sim.log" | awk '{print $2}' | grep -A1 -x 'MD2;' | grep -qx 'SH07;' || fail "M USB 2400 did not send MD2; SH07;"
[ "$(rig m | tr '\n' ' ')" = "USB 2400 " ] || fail "m read $(rig m)"
wait_for 10 eval '[ "$(clips_since $((clips_before + 1)) | grep -vx delay | tr "\n" " ")" = "usb.wav " ]' ||
    fail "M said: $(clips_since $((clips_before + 1)) | tr '\n' ' ')"

# The radio's own forms: USB with data audio, then FSK; the data switch
# goes off on leaving the data form.
rig M PKTUSB 0 >/dev/null || fail "M PKTUSB 0 failed: $(cat "$E2E_DIR/rigctl.err")"
wait_for 10 sim_log_has "DA1;" || fail "M PKTUSB sent no DA1;"
[ "$(rig m | tr '\n' ' ')" = "PKTUSB 2400 " ] || fail "m after PKTUSB read $(rig m)"
sims_before=$(sim_count)
rig M RTTY 500 >/dev/null || fail "M RTTY 500 failed: $(cat "$E2E_DIR/rigctl.err")"
wait_for 10 sim_log_has "FW0500;" || fail "M RTTY sent no FW0500;"
fsk=$(tail -n +"$((sims_before + 1))" "$E2E_DIR/sim.log" | awk '{print $2}' | grep -vx -e 'FA;' -e 'SM0;' -e 'IF;' | tr '\n' ' ')
[ "$fsk" = "DA0; MD6; FW0500; " ] || fail "M RTTY 500 sent: $fsk"
[ "$(rig m | tr '\n' ' ')" = "RTTY 500 " ] || fail "m after RTTY read $(rig m)"

# T 1 / T 0: the radio's transmit and receive commands, on one connection
# (the transmitter is let go when the client that keyed it leaves).
sims_before=$(sim_count)
[ "$(rig T 1 t T 0 t | tr '\n' ' ')" = "1 0 " ] || fail "T 1 t T 0 t gave: $(rig t)"
wait_for 10 sim_log_has "RX;" || fail "T 0 sent no RX;"
ptt=$(tail -n +"$((sims_before + 1))" "$E2E_DIR/sim.log" | awk '{print $2}' | grep -x -e 'TX;' -e 'RX;' | tr '\n' ' ')
[ "$ptt" = "TX; RX; " ] || fail "T 1 / T 0 sent: $ptt"

# s and l STRENGTH.
[ "$(rig s | tr '\n' ' ')" = "0 VFOA " ] || fail "s read $(rig s)"
radio_control "smeter 12"  # S7 on the TS-590S meter: 12 dB below S9
wait_for 10 eval '[ "$(rig l STRENGTH)" = -12 ]' || fail "l STRENGTH read $(rig l STRENGTH)"

# Two clients at once: an interactive rigctl holds its connection while
# a second one comes and goes.
mkfifo "$E2E_DIR/first.in"
timeout 60 rigctl -m 2 -r "127.0.0.1:$PORT" <"$E2E_DIR/first.in" >"$E2E_DIR/first.out" 2>&1 &
E2E_PIDS+=($!)
exec 9>"$E2E_DIR/first.in"
echo f >&9
wait_for 10 grep -q 14074000 "$E2E_DIR/first.out" || fail "the first client read nothing: $(cat "$E2E_DIR/first.out")"
[ "$(rig F 14076000 f)" = 14076000 ] || fail "the second client beside the first"
# Hamlib keeps a read for half a second: ask until the new value comes.
first_reads_new() {
    echo f >&9
    sleep 0.2
    grep -q 14076000 "$E2E_DIR/first.out"
}
wait_for 10 first_reads_new || fail "the first client after the second: $(cat "$E2E_DIR/first.out")"
echo q >&9
exec 9>&-

# A mode chosen on the radio's own keys: read by the status poll, said
# once, and what clients read.
clips_before=$(clip_count)
radio_control "front MD3;"
wait_for 10 eval '[ "$(rig m | head -n 1)" = CW ]' || fail "m after the radio's MD3: $(rig m)"
wait_for 10 eval 'clips_since $((clips_before + 1)) | grep -qx cw.wav' || fail "the radio's mode was not said"

# A command name of 100 KB that never ends: that client is dropped,
# polling goes on. (Bytes that are commands, "xxx...", are answered one by
# one, as rigctld answers them.)
rate=$(polls_per_second)
echo "poll rate before the flood: $rate queries per second"
python3 - "$PORT" >"$E2E_DIR/flood.out" 2>&1 <<'EOF' &
import socket, sys, time
s = socket.create_connection(("127.0.0.1", int(sys.argv[1])))
try:
    s.sendall(b"\\" + b"x" * 102400)
    s.settimeout(10)
    print("closed" if s.recv(1) == b"" else "answered")
except (BrokenPipeError, ConnectionResetError):
    print("closed")
EOF
flood_pid=$!
E2E_PIDS+=($flood_pid)
rate=$(polls_per_second)
echo "poll rate during the flood: $rate queries per second"
[ "$rate" -ge 10 ] || fail "the panel polls $rate queries a second during the flood"
wait "$flood_pid"
[ "$(cat "$E2E_DIR/flood.out")" = closed ] || fail "the flooding client: $(cat "$E2E_DIR/flood.out")"
debug_has "dropped: a command longer than 1024 bytes" || fail "the drop is not in the debug log"
[ "$(rig f)" = 14076000 ] || fail "f after the flood"
[ "$(clips_since $((clips_before + 1)) | grep -cx cw.wav)" = 1 ] ||
    fail "the radio's mode was said $(clips_since $((clips_before + 1)) | grep -cx cw.wav) times"
echo "PASS"
