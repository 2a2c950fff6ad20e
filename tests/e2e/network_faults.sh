#!/usr/bin/env bash
# The network port's faults, with the real panel: ser2net killed gives
# "connection lost" once and, started again, "connected" within 5 s; a port
# with no listener, a host name that does not resolve, an echo server (raw
# and RFC 2217), a silent listener and a raw port named as RFC 2217 are each
# said once, printed with the host and port, and never taken for a radio;
# so is a bridge whose serial device is missing.
source "$(dirname "$0")/../support/e2e.sh"
source "$(dirname "$0")/../support/network.sh"

start_xvfb
make_quick_clips
RADIO_LINK=$E2E_DIR/rig
start_radio
start_ser2net

ms_now() { echo $(($(date +%s%N) / 1000000)); }
count() { grep -cx -- "$1" "$PELORA_CLIP_LOG" 2>/dev/null || echo 0; }

# --- ser2net killed and started again, over RFC 2217
write_config 1 0
set_line1 "rfc2217://127.0.0.1:$RFC_PORT"
start_pelora
wait_for 20 clip_log_has connected || fail "no first contact through ser2net"
killed_ms=$(ms_now)
stop_ser2net KILL
wait_for 10 clip_log_has connlost || fail "killing ser2net was not said"
echo "ser2net killed: connection lost said $(($(ms_now) - killed_ms)) ms later"
# Retried every 2 s meanwhile: the refusal is said once.
wait_for 10 clip_log_has hostrefused || fail "the refused retries were not said"
sleep 4.5
[ "$(count connlost)" = 1 ] || fail "connection lost said $(count connlost) times"
[ "$(count hostrefused)" = 1 ] || fail "the refusal said $(count hostrefused) times"
grep -q "^pelora: radio host rfc2217://127.0.0.1:$RFC_PORT refused the connection" "$E2E_DIR/pelora.out" ||
    fail "standard error: $(cat "$E2E_DIR/pelora.out")"
grep -q "ERR=radio host rfc2217://127.0.0.1:$RFC_PORT refused" "$E2E_DIR/debug.dat" || fail "the refusal is not in the debug log"
before=$(count connected)
back_ms=$(ms_now)
start_ser2net
wait_for 10 eval '[ "$(count connected)" -gt '"$before"' ]' || fail "not connected again after ser2net came back"
back=$(($(ms_now) - back_ms))
echo "ser2net started again: connected $back ms later"
[ "$back" -le 5000 ] || fail "connected again only after $back ms"
grep -q "^pelora: radio port rfc2217://127.0.0.1:$RFC_PORT is open\.$" "$E2E_DIR/pelora.out" ||
    fail "the port's return was not written: $(cat "$E2E_DIR/pelora.out")"
send_keys q
wait_exit "$PELORA_PID" 20 || fail "pelora did not end on q"

# --- far ends that are no radio: each said once, printed with its
# address, and never "connected".
# fault_case NAME LINE1 CLIP STDERR_START
fault_case() {
    local name=$1 line1=$2 clip=$3 words=$4
    rm -f "$PELORA_CLIP_LOG" "$E2E_DIR/pelora.out"
    write_config 0 0
    set_line1 "$line1"
    start_pelora
    wait_for 20 clip_log_has "$clip" || fail "$name: $clip not said; said $(tr '\n' ' ' <"$PELORA_CLIP_LOG")"
    # Through two more tries of the port.
    sleep 4.5
    [ "$(count "$clip")" = 1 ] || fail "$name: $clip said $(count "$clip") times"
    clip_log_has connected && fail "$name: taken for a radio"
    [ "$(grep -c "$line1" "$E2E_DIR/pelora.out")" = 1 ] || fail "$name: standard error: $(cat "$E2E_DIR/pelora.out")"
    grep -q "^pelora: $words" "$E2E_DIR/pelora.out" || fail "$name: standard error: $(cat "$E2E_DIR/pelora.out")"
    # Keys still answer.
    send_keys f
    wait_for 10 clip_log_has nc || fail "$name: keys do not answer"
    send_keys q
    wait_exit "$PELORA_PID" 20 || fail "$name: pelora did not end on q"
    echo "$name: $(grep "$line1" "$E2E_DIR/pelora.out")"
}

dead=$(free_tcp_port)
fault_case "no listener" "rfc2217://127.0.0.1:$dead" hostrefused "radio host rfc2217://127.0.0.1:$dead refused the connection"
fault_case "no such host" "rfc2217://no-such-radio.invalid:3001" hostnf \
    "radio host of rfc2217://no-such-radio.invalid:3001 not found"
start_peer echo
fault_case "raw echo server" "tcp://127.0.0.1:$PEER_PORT" hostecho "tcp://127.0.0.1:$PEER_PORT sends back what it is sent"
fault_case "RFC 2217 echo server" "rfc2217://127.0.0.1:$PEER_PORT" nobridge \
    "rfc2217://127.0.0.1:$PEER_PORT does not speak RFC 2217"
start_peer silent
fault_case "silent listener" "rfc2217://127.0.0.1:$PEER_PORT" nobridge \
    "rfc2217://127.0.0.1:$PEER_PORT does not speak RFC 2217"
# The radio's raw port named as RFC 2217: not one telnet byte reaches it.
from=$(sim_count)
fault_case "raw port as RFC 2217" "rfc2217://127.0.0.1:$RAW_PORT" nobridge \
    "rfc2217://127.0.0.1:$RAW_PORT does not speak RFC 2217"
[ "$(sim_count)" = "$from" ] || fail "the raw port's radio heard: $(tail -n +"$((from + 1))" "$E2E_DIR/sim.log" | head -n 3)"
# The bridge's device is not there: it says so and hangs up.
fault_case "no device at the bridge" "rfc2217://127.0.0.1:$GONE_PORT" bridgeclosed \
    "the serial bridge at rfc2217://127.0.0.1:$GONE_PORT closed the connection before the radio answered (Device open failure"
echo "PASS"
