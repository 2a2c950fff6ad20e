#!/usr/bin/env bash
# The README's run command, headless: on a working directory with no
# pelora.cfg it starts the simulated radio and the panel connects to it,
# answers a key, and serves Hamlib's network control. The clips were made
# beforehand at another rate and one was recorded by hand: the run keeps
# both.
source "$(dirname "$0")/../support/e2e.sh"
need espeak-ng sox python3
RIGCTL_PORT=$(free_tcp_port)

start_xvfb
rm -f "$E2E_DIR/pelora.cfg"
"$E2E_SOURCE/tools/make-clips" --rate 300 "$E2E_DIR/run" >/dev/null || fail "make-clips --rate 300"
sox -n -r 22050 -c 1 -b 16 "$E2E_DIR/run/wave/ok.wav" synth 0.2 sine 660 || fail "no hand-made clip"
rm "$E2E_DIR/run/wave/connected.wav"
(cd "$E2E_DIR/run/wave" && md5sum -- *.wav) >"$E2E_DIR/clips.before"
"$E2E_SOURCE/tools/make-clips" --rate 300 --only connected "$E2E_DIR/reference" >/dev/null || fail "reference clip"
"$E2E_SOURCE/tools/run" --dir "$E2E_DIR/run" --build "$E2E_BUILD" --rigctl "$RIGCTL_PORT" >"$E2E_DIR/run.out" 2>&1 &
RUN_PID=$!
E2E_PIDS+=($RUN_PID)
wait_for 300 clip_log_has connected || { cat "$E2E_DIR/run.out"; fail "the panel did not connect"; }
[ -f "$E2E_DIR/run/pelora.cfg" ] || fail "no pelora.cfg written"
[ -L "$E2E_DIR/run/COM3" ] || fail "no simulated radio on COM3"
[ -s "$E2E_DIR/run/wave/delay.wav" ] || fail "no clips made"
# The missing clip was made at rate 300; every other clip, the hand-made
# one among them, is as it was.
cmp -s "$E2E_DIR/run/wave/connected.wav" "$E2E_DIR/reference/wave/connected.wav" ||
    fail "tools/run did not make connected.wav at rate 300"
(cd "$E2E_DIR/run/wave" && md5sum -c --quiet "$E2E_DIR/clips.before") || fail "tools/run changed clips"
grep -qx rate=300 "$E2E_DIR/run/wave/voice.cfg" || fail "voice.cfg lost rate 300"
[ "$(sed -n 9p "$E2E_DIR/run/pelora.cfg")" = "rigctl=$RIGCTL_PORT"$'\r' ] || fail "pelora.cfg line 9: $(sed -n 9p "$E2E_DIR/run/pelora.cfg")"
if command -v rigctl >/dev/null; then
    [ "$(timeout 20 rigctl -m 2 -r "127.0.0.1:$RIGCTL_PORT" f 2>/dev/null)" = 7100000 ] || fail "rigctl read no frequency"
fi
send_keys F1
wait_for 10 grep -q ' PA1;$' "$E2E_DIR/run/radiosim.log" || fail "F1 did not reach the radio"
wait_for 10 clip_log_has preamp || fail "F1 was not spoken"
send_keys q
wait_exit "$RUN_PID" 30 || fail "tools/run did not end after q"
[ "$EXIT_CODE" = 0 ] || fail "tools/run ended with $EXIT_CODE"
wait_for 10 eval '[ ! -e "$E2E_DIR/run/COM3" ]' || fail "the simulated radio was left running"

# --find with no radio anywhere: a port entry that leads nowhere keeps the
# scan off the machine's own serial devices. It stops with a message, starts
# no panel, and forgets the simulator's configuration so that tools/run
# alone goes back to the simulated radio.
ln -s "$E2E_DIR/absent" "$E2E_DIR/run/COM9"
rm -f "$PELORA_CLIP_LOG"
timeout 300 "$E2E_SOURCE/tools/run" --find --dir "$E2E_DIR/run" --build "$E2E_BUILD" >"$E2E_DIR/find.out" 2>&1
code=$?
[ "$code" = 1 ] || { cat "$E2E_DIR/find.out"; fail "tools/run --find without a radio ended with $code"; }
grep -q "Koravin found no radio" "$E2E_DIR/find.out" || fail "no message: $(cat "$E2E_DIR/find.out")"
grep -q "No radio found on any port" "$E2E_DIR/find.out" || fail "Koravin printed no result"
[ ! -e "$E2E_DIR/run/pelora.cfg" ] || fail "the simulator's pelora.cfg was kept"
clip_log_has pel && fail "a panel was started"
clip_log_has rnf || fail "Koravin did not say rnf"
echo "PASS"
