#!/usr/bin/env bash
# The panel through ser2net (RFC 2217) behind a relay that delays every
# byte DELAY ms each way, as a slow network would: "connected" within 4 s
# (or the limit given),
# every poll query answered once and in order, no tuning step lost, and
# the screen following the dial.
#   network_latency.sh BUILD_DIR DELAY_MS [CONNECT_LIMIT_MS]
source "$(dirname "$0")/../support/e2e.sh"
source "$(dirname "$0")/../support/network.sh"
DELAY=${2:?delay in ms}
LIMIT=${3:-4000}

start_xvfb
make_quick_clips
RADIO_LINK=$E2E_DIR/rig
start_radio
start_ser2net
# 10 % of the delay as jitter, never reordering.
start_peer relay "$RFC_PORT" "$DELAY" "$((DELAY / 10))"
write_config 1 0
set_line1 "rfc2217://127.0.0.1:$PEER_PORT"

ms_now() { echo $(($(date +%s%N) / 1000000)); }
start=$(ms_now)
start_pelora
wait_for 20 clip_log_has connected || fail "no first contact"
contact=$(($(ms_now) - start))
echo "$DELAY ms each way: connected $contact ms after start"
[ "$contact" -le "$LIMIT" ] || fail "connected only after $contact ms"
said=$(grep -vx delay "$PELORA_CLIP_LOG" | tr '\n' ' ')
[ "$said" = "pel 2 point 9 lsb.wav 7 point 1 mhz connected " ] || fail "first contact said: $said"

# Twelve fine steps up, typed 0.12 s apart: each one a tuning command 100 Hz
# above the one before.
from=$(sim_count)
send_keys Right Right Right Right Right Right Right Right Right Right Right Right
tunes() { tail -n +"$((from + 1))" "$E2E_DIR/sim.log" | awk '$2 ~ /^FA[0-9]+;$/ {print $2}'; }
wait_for 10 eval '[ "$(tunes | wc -l)" -ge 12 ]' || fail "tuning commands: $(tunes | tr '\n' ' ')"
sleep 1
expected=$(for i in $(seq 1 12); do printf 'FA%011d;\n' $((7100000 + 100 * i)); done)
[ "$(tunes)" = "$expected" ] || fail "tuning steps lost: $(tunes | tr '\n' ' ')"

# The dial turned at the radio reaches the panel: F says it.
radio_control "dial 14074000"
f_says_14() {
    local clips
    clips=$(clip_count)
    send_keys f
    wait_for 5 eval 'clips_since '"$((clips + 1))"' | grep -qx mhz' || return 1
    case "$(clips_since "$((clips + 1))" | tr '\n' ' ')" in *"1 4 point 0 7 4 mhz "*) ;; *) return 1 ;; esac
}
wait_for 10 f_says_14 || fail "F after the dial said $(tail -n 12 "$PELORA_CLIP_LOG" | tr '\n' ' ')"

# Every poll query answered once, in order: the answers read, as the debug
# log has them, against the queries sent.
send_keys q
wait_exit "$PELORA_PID" 20 || fail "pelora did not end on q"
log=$(tr -d '\r' <"$E2E_DIR/debug.dat")
queries=$(echo "$log" | awk -F= '$1 == "TX" && ($2 == "FA;" || $2 == "SM0;") {print substr($2, 1, 2)}')
answers=$(echo "$log" | awk 'sub(/^RX=/, "")' | tr -d '\n' | tr ';' '\n' | grep -E '^(FA[0-9]{11}|SM[0-9]{5})$' | cut -c1-2)
# The last query may have gone out as the panel quit.
[ "$answers" = "$queries" ] || [ "$answers" = "$(echo "$queries" | head -n -1)" ] ||
    fail "poll answers differ from the queries: $(diff <(echo "$queries") <(echo "$answers") | head -n 10)"
echo "$DELAY ms each way: $(echo "$queries" | wc -l) poll queries, each answered once in order"
clip_log_has connlost && fail "contact was lost"
echo "PASS"
