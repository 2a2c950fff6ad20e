#!/usr/bin/env bash
# The live panel against the simulated radio: first contact spoken, keys
# answering with commands and clips, a dial turn shown without a word, and
# first contact again after the radio was off. Prints the poll rate and the
# display lag after a dial turn.
source "$(dirname "$0")/../support/e2e.sh"

start_connected_panel
contact=$(tr '\n' ' ' <"$PELORA_CLIP_LOG" | sed 's/delay //g')
[ "$contact" = "pel 2 point 9 lsb.wav 7 point 1 mhz connected " ] || fail "first contact said: $contact"

# Poll rate while idle.
sleep 0.5
before=$(sim_count)
sleep 2
after=$(sim_count)
rate=$(((after - before) / 2))
echo "poll rate: $rate queries per second"
[ "$rate" -ge 10 ] || fail "the panel polls $rate queries a second"

# Keys: F1 preamp on, M next mode, F speaks mode and frequency.
clips_before=$(clip_count)
sims_before=$(sim_count)
send_keys F1
wait_for 10 sim_log_has "PA1;" || fail "F1 sent no PA1"
send_keys m
wait_for 10 sim_log_has "MD2;" || fail "M sent no MD2"
send_keys f
wait_for 10 eval '[ "$(clips_since $((clips_before + 1)) | tail -n 1)" = mhz ]' || fail "F did not speak"
# The blanks before the MHz digits are asked for too; they have no clip.
said=$(clips_since $((clips_before + 1)) | grep -vx -e delay -e ' *' | tr '\n' ' ')
[ "$said" = "preamp on usb.wav usb.wav 7 point 1 mhz " ] || fail "keys said: $said"

# A dial turn: the frequency on screen changes, nothing is spoken.
screenshot "$E2E_DIR/before.png"
clips_before=$(clip_count)
start_ns=$(date +%s%N)
radio_control "dial 14074000"
# The screen changed between the start of the last unchanged screenshot
# and the start of the first changed one.
shot_ns=$start_ns
changed() {
    prev_ns=$shot_ns
    shot_ns=$(date +%s%N)
    screenshot "$E2E_DIR/after.png"
    ! cmp -s <(convert "$E2E_DIR/before.png" rgb:-) <(convert "$E2E_DIR/after.png" rgb:-)
}
wait_for 10 changed || fail "the screen did not follow the dial"
echo "display lag after a dial turn: between $(((prev_ns - start_ns) / 1000000)) and $(((shot_ns - start_ns) / 1000000)) ms"
sleep 0.5
[ "$(clip_count)" = "$clips_before" ] || fail "the dial turn was spoken: $(clips_since $((clips_before + 1)) | tr '\n' ' ')"

# The radio off for more than 20 polls, then on: first contact again.
radio_control "power off"
wait_for 10 clip_log_has connlost || fail "the lost contact was not said"
sleep 1
[ "$(grep -cx connlost "$PELORA_CLIP_LOG")" = 1 ] || fail "the lost contact was said more than once"
count=$(grep -cx connected "$PELORA_CLIP_LOG")
radio_control "power on"
wait_for 20 eval '[ "$(grep -cx connected "$PELORA_CLIP_LOG")" -gt '"$count"' ]' || fail "no second first contact"
grep -q " ID;$" <(tail -n 60 "$E2E_DIR/sim.log") || fail "the settings were not read again"
echo "PASS"
