#!/usr/bin/env bash
# The real panel against build/radiosim answering as one model: first
# contact, the S-meter, split on and off, the noise blanker on; the radio
# refuses nothing. Then Hamlib's rigctl, with that model's own driver, reads
# the radio back in the state the panel announced: simplex, the blanker on,
# the AF gain as it was before first contact.
# Usage: panel_model.sh BUILD-DIR KENWOOD-ID HAMLIB-MODEL
source "$(dirname "$0")/../support/e2e.sh"
id=${2:?kenwood id}
hamlib_model=${3:?hamlib model}
need rigctl

start_xvfb
make_quick_clips
write_config 0 0
start_radio --id "$id"
# The AF gain as the radio's own knob left it: 100 of 255.
if [ "$id" = 024 ]; then radio_control "front AG100;"; else radio_control "front AG0100;"; fi
start_pelora
wait_for 20 has_window || fail "no window"
wait_for 20 clip_log_has connected || fail "no first contact"

send_keys s
wait_for 10 clip_log_has s || fail "S said nothing"
clips_before=$(clip_count)
send_keys v
wait_for 10 sim_log_has "FT1;" || fail "V sent no FT1"
wait_for 10 eval '[ "$(clips_since $((clips_before + 1)) | grep -cx split)" -ge 1 ]' || fail "split not announced"
send_keys v
wait_for 10 sim_log_has "FT0;" || fail "V in split sent no FT0"
send_keys F3
if [ "$id" = 024 ]; then blanker="NB11;"; else blanker="NB1;"; fi
wait_for 10 sim_log_has "$blanker" || fail "F3 sent no $blanker"
wait_for 10 clip_log_has nb || fail "F3 said nothing"
sleep 0.5

# Nothing the panel sent was refused.
: >"$E2E_DIR/sim.out.mark"
radio_control status
wait_for 10 grep -q '^status:' "$E2E_DIR/sim.out" || fail "no status line"
refused=$(grep '^status:' "$E2E_DIR/sim.out" | tail -n 1 | sed 's/.*refused //')
[ "$refused" = 0 ] || fail "the radio refused $refused commands: $(sim_commands | tr '\n' ' ')"

send_keys q
wait_exit "$PELORA_PID" 20 || fail "the panel did not end after Q"

# Hamlib's own driver for the model reads the radio back.
readback=$(timeout 60 rigctl -m "$hamlib_model" -r "$E2E_DIR/COM3" -s 9600 s u NB l AF 2>&1 | tr '\n' '|')
echo "rigctl -m $hamlib_model read: $readback"
[ "$readback" = "0|VFOA|1|0.392157|" ] || fail "rigctl -m $hamlib_model read '$readback'"
echo "PASS"
