#!/usr/bin/env bash
# Garbage and half answers on the line for 60 s: bytes of every kind ahead
# of the answers, answers cut in half. The panel never moves the radio (it
# sends nothing but its queries), does not spin, and answers keys after.
source "$(dirname "$0")/../support/e2e.sh"
source "$(dirname "$0")/faults.sh"
need python3

start_connected_panel
before=$(radio_state)
from=$(($(sim_count) + 1))
noise() {
    # Random bytes with the answers' own letters and digits among them.
    python3 -c '
import random, sys
words = ["FA", "FB", "SM0", "RM1", "ID", ";", "00014", "\r\n", "?;", "FA000071", "\x00", "\xff"]
out = "".join(random.choice(words) if random.random() < 0.5 else chr(random.randrange(256)) for _ in range(random.randrange(1, 40)))
sys.stdout.write("".join(c if 32 <= ord(c) < 127 and c != "\\" else "\\x%02x" % ord(c) for c in out))'
}
end=$((SECONDS + 60))
half=off
while [ $SECONDS -lt $end ]; do
    radio_control "garbage $(noise)"
    if [ $((RANDOM % 10)) = 0 ]; then
        [ $half = off ] && half=on || half=off
        radio_control "half $half"
    fi
    sleep 0.05
done
radio_control "half off"
# Only queries went out: nothing set the radio.
set_commands=$(tail -n +"$from" "$E2E_DIR/sim.log" | awk '{print $2}' | grep -v -x -e 'FA;' -e 'FB;' -e 'SM0;' -e 'IF;' -e 'RM;' \
    -e 'ID;' -e 'AC;' -e 'AG0;' -e 'VX;' -e 'NR;' -e 'PR;' -e 'PA0;' -e 'RA00;' -e 'NB0;' -e 'FW1500;' -e 'PC100;' \
    -e 'FR0;' -e 'RG255;' | sort | uniq -c)
# A lost and regained contact re-sends the receiver's start state: the
# same values as before, so the radio has not moved.
[ "$(radio_state)" = "$before" ] || fail "the radio moved: $before -> $(radio_state)"
[ -z "$set_commands" ] || fail "commands other than queries: $set_commands"
echo "60 s of garbage and half answers: the radio did not move"
survived
closes_cleanly
echo "PASS"
