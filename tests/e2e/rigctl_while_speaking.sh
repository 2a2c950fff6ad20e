#!/usr/bin/env bash
# The control port served while the panel speaks: a client keys the
# transmitter, the operator presses F, and the client's "T 0" reaches the
# radio, and its "f" is answered, while the frequency is still being said.
# Every clip lasts 300 ms here, so F's five words take 1.5 s at least.
source "$(dirname "$0")/../support/e2e.sh"
need rigctl python3

PORT=$(free_tcp_port)
start_xvfb
make_quick_clips
for f in "$E2E_DIR"/wave/*.wav; do sox -n -r 8000 -c 1 -b 16 "$f" trim 0 0.3; done
write_config 0 0
printf 'rigctl=%s\r\n' "$PORT" >>"$E2E_DIR/pelora.cfg"
start_radio --log-monotonic
start_pelora
wait_for 20 has_window || fail "no window"
wait_for 30 clip_log_has connected || fail "no first contact"

python3 "$E2E_SOURCE/tests/support/ptt_while_speaking.py" "$PORT" "$E2E_DIR" 3 1500 >"$E2E_DIR/rounds.out" 2>&1 ||
    fail "the client: $(cat "$E2E_DIR/rounds.out")"
cat "$E2E_DIR/rounds.out"
# Each round: the words had time left when "f" was answered, after RX;.
while read -r _ _ left; do
    awk -v l="$left" 'BEGIN { exit !(l > 0) }' || fail "RX; and f came only after F's words ($left ms left)"
done <"$E2E_DIR/rounds.out"
echo "PASS"
