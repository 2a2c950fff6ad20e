#!/usr/bin/env bash
# Keys typed at speed into the real panel, as xdotool types them under Xvfb
# against build/radiosim: overlapping keys each act, a tuning key right
# after a typed frequency steps from it, Escape ends an entry so the next
# one starts clean, and a tone stays on through Enter.
source "$(dirname "$0")/../support/e2e.sh"

start_connected_panel --id 019  # a radio that has 2 m: the TS-2000
w=$(pelora_window)
xdotool windowfocus --sync "$w" >/dev/null 2>&1 || true

# Every command the radio received from line $1 of its log on.
sent_since() { tail -n +"$1" "$E2E_DIR/sim.log" | awk '{print $2}'; }
said_since() { clips_since "$1" | grep -vx -e delay -e ' *' | tr '\n' ' '; }

# --- rollover: each key goes down before the one before it is up.
sims=$(($(sim_count) + 1))
clips=$(($(clip_count) + 1))
xdotool keydown e sleep 0.04 keydown 1 sleep 0.03 keyup e sleep 0.03 keydown 4 sleep 0.03 keyup 1 sleep 0.03 keyup 4
xdotool key Return
wait_for 10 sim_log_has "FA00014000000;" || fail "E 1 4 overlapping did not tune 14 MHz: $(sent_since "$sims" | tr '\n' ' ')"
sent_since "$sims" | grep -qx "FA00001000000;" && fail "the 4 was lost: 1 MHz was sent"
wait_for 10 eval '[ "$(said_since '"$clips"')" = "EF 1 4 preamp on ok " ]' || fail "rollover said: $(said_since "$clips")"

# --- a tuning key at typing speed right after a typed frequency.
sims=$(($(sim_count) + 1))
xdotool key --delay 30 e 1 4 period 2 Return Right
wait_for 10 sim_log_has "FA00014200100;" || fail "Right after 14.2 sent: $(sent_since "$sims" | tr '\n' ' ')"
sent_since "$sims" | grep -qx "FA00014000100;" && fail "Right stepped from the old frequency"

# --- Escape ends an entry: on 145 MHz FM narrow, E 1 Escape I 0 8 Enter.
xdotool key --delay 30 e 1 4 5 Return
wait_for 10 sim_log_has "MD4;" || fail "no FM narrow on 145 MHz"
wait_for 10 eval 'clips_since 1 | tail -n 1 | grep -qx ok' || fail "the 145 MHz entry did not end"
sims=$(($(sim_count) + 1))
clips=$(($(clip_count) + 1))
xdotool key --delay 30 e 1 Escape i 0 8 Return
wait_for 10 sim_log_has "CT1;" || fail "no tone after Escape: $(sent_since "$sims" | tr '\n' ' ')"
sent_since "$sims" | grep -q "^FA00108" && fail "the abandoned entry tuned 108 MHz"
# Escape tunes nothing, so nothing but the tone goes out.
[ "$(sent_since "$sims" | grep -v -e '^FA;$' -e '^SM0;$' | tr '\n' ' ')" = "TN08; CN08; CT1; " ] ||
    fail "E 1 Escape I 0 8 Enter sent: $(sent_since "$sims" | tr '\n' ' ')"
wait_for 10 eval '[ "$(said_since '"$clips"')" = "EF 1 entcan ec 0 8 ctcss 8 8 point 5 on " ]' || fail "Escape said: $(said_since "$clips")"

# --- with the tone on, Enter is no tone entry (and says no entry is
# open): the tone stays, F says it in hertz.
clips=$(($(clip_count) + 1))
xdotool key --delay 30 Return f
wait_for 10 eval '[ "$(said_since '"$clips"')" = "noentry fm.wav nar.wav 1 4 5 mhz ctcss 8 8 point 5 " ]' ||
    fail "Enter then F with a tone on said: $(said_since "$clips")"
sent_since "$sims" | grep -qx "CT0;" && fail "the tone was switched off"

echo "PASS"
