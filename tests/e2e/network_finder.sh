#!/usr/bin/env bash
# Koravin with line 1 naming a port on another machine: build/radiosim
# answering at 4800 baud only, behind Debian's ser2net (RFC 2217, the line
# set from here), is found on that port alone and line 2 becomes its speed,
# every other byte kept; an echo server on line 1 is said and nothing is
# written.
source "$(dirname "$0")/../support/e2e.sh"
source "$(dirname "$0")/../support/network.sh"
need sox

mkdir -p "$E2E_DIR/wave"
sox -n -r 22050 -c 1 -b 16 "$E2E_DIR/wave/delay.wav" trim 0 0.05 || fail "sox could not make wave/delay.wav"
RADIO_LINK=$E2E_DIR/rig
start_radio --baud 4800
start_ser2net

run_koravin() {
    (cd "$E2E_DIR" && exec timeout 120 "$E2E_BUILD/koravin") </dev/null >"$E2E_DIR/koravin.out" 2>"$E2E_DIR/koravin.err"
}
rest=$'power=100\r\nswr=0\r\ntun=0\r\ntopband=7\r\nswitch=0\r\ndebug=0\r\n'

# --- found over RFC 2217 at 4800 baud
printf 'com=rfc2217://127.0.0.1:%s\r\nspeed=9600\r\n%s' "$RFC_PORT" "$rest" >"$E2E_DIR/pelora.cfg"
run_koravin
rc=$?
[ "$rc" = 0 ] || fail "koravin ended with $rc: $(cat "$E2E_DIR/koravin.out" "$E2E_DIR/koravin.err")"
[ "$(cat "$E2E_DIR/pelora.cfg")" = "$(printf 'com=rfc2217://127.0.0.1:%s\r\nspeed=4800\r\n%s' "$RFC_PORT" "$rest")" ] ||
    fail "pelora.cfg: $(cat -A "$E2E_DIR/pelora.cfg")"
grep -q "Radio found on rfc2217://127.0.0.1:$RFC_PORT at 4800 baud." "$E2E_DIR/koravin.out" || fail "console: $(cat "$E2E_DIR/koravin.out")"
said=$(grep -vx delay "$PELORA_CLIP_LOG" | tr '\n' ' ')
[ "$said" = "korv 1 point 0 kors fcps radionet speed 4 8 0 0 baud cfuep " ] || fail "said: $said"
# The radio heard the probe at each speed down to 4800 and nothing else:
# no telnet byte reached it.
probes=$(awk '{print $2}' "$E2E_DIR/sim.log" | tr -d '\n')
[ "$probes" = "$(printf ';;;FA;%.0s' 1 2 3 4 5 6)" ] || fail "the radio received: $probes"

# --- an echo server named as the bridge: said, nothing written
start_peer echo
printf 'com=rfc2217://127.0.0.1:%s\r\nspeed=9600\r\n%s' "$PEER_PORT" "$rest" >"$E2E_DIR/pelora.cfg"
: >"$PELORA_CLIP_LOG"
run_koravin
rc=$?
[ "$rc" = 1 ] || fail "koravin against an echo server ended with $rc"
grep -q "rfc2217://127.0.0.1:$PEER_PORT: it does not speak RFC 2217" "$E2E_DIR/koravin.out" ||
    fail "console: $(cat "$E2E_DIR/koravin.out")"
grep -q "^koravin: rfc2217://127.0.0.1:$PEER_PORT: it does not speak RFC 2217" "$E2E_DIR/koravin.err" ||
    fail "standard error: $(cat "$E2E_DIR/koravin.err")"
[ "$(grep -vx delay "$PELORA_CLIP_LOG" | tail -n 1)" = nobridge ] || fail "said: $(tr '\n' ' ' <"$PELORA_CLIP_LOG")"
grep -q "speed=9600" "$E2E_DIR/pelora.cfg" || fail "pelora.cfg was rewritten"

# --- the same echo as a raw port: the probe comes back, no radio
printf 'com=tcp://127.0.0.1:%s\r\nspeed=9600\r\n%s' "$PEER_PORT" "$rest" >"$E2E_DIR/pelora.cfg"
: >"$PELORA_CLIP_LOG"
run_koravin
[ $? = 1 ] || fail "koravin against a raw echo did not end with 1"
[ "$(grep -vx delay "$PELORA_CLIP_LOG" | tail -n 1)" = hostecho ] || fail "said: $(tr '\n' ' ' <"$PELORA_CLIP_LOG")"
echo "PASS"
