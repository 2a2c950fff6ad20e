#!/usr/bin/env bash
# A radio that answers 500 ms after each command, later than the panel's
# pause, with its AF gain at 100. First contact reads each settings answer
# once and in order, takes each by its letters, and sends no default level
# because an answer came late. The panel then
# answers keys, does not spin, and ends cleanly.
source "$(dirname "$0")/../support/e2e.sh"
source "$(dirname "$0")/faults.sh"

start_xvfb
make_quick_clips
# The real pause clip's length: it sets how long each settings answer waits.
sox -n -r 8000 -c 1 -b 16 "$E2E_DIR/wave/delay.wav" trim 0 0.3
write_config 1 0
start_radio --latency 500
radio_control "front AG100;NR1;"
start_pelora
wait_for 20 has_window || fail "no window"
wait_for 60 clip_log_has connected || fail "no first contact"

settings="ID; PA0; RA00; NB0; FW1500; PC100; FR0; AC; AG0; RG255; VX; NR; PR;"
got=$(sim_commands | grep -vx -e 'FA;' -e 'SM0;' -e 'IF;' -e 'FA00007100000;' -e 'MD1;' -e 'SH07;' | head -n 13 | tr '\n' ' ')
[ "$got" = "$settings " ] || fail "first contact sent $got"
grep -q '^RX=.*ID021;' "$E2E_DIR/debug.dat" || fail "the model's answer was not read"
# The AF gain is read, never set (the power and RF gain that first contact
# sends are the configuration's).
sim_commands | grep -E '^AG0[0-9]{3};$' && fail "the AF gain was set on the radio"
echo "500 ms late radio: every settings answer read once, in order; the AF gain left at 100"

survived
sim_commands | grep -E '^AG0[0-9]{3};$' && fail "the AF gain was set on the radio after contact"
closes_cleanly
echo "PASS"
