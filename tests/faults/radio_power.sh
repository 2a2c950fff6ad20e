#!/usr/bin/env bash
# The radio switched off and on 20 times: each time the panel finds it
# again, reads its settings afresh and says "connected"; no busy loop while
# the radio is silent, keys still answered.
source "$(dirname "$0")/../support/e2e.sh"
source "$(dirname "$0")/faults.sh"

start_connected_panel
for cycle in $(seq 1 20); do
    contacts=$(grep -cx connected "$PELORA_CLIP_LOG")
    ids=$(grep -c ' ID;$' "$E2E_DIR/sim.log")
    radio_control "power off"
    # Twenty unanswered queries mark the radio lost; the radio logs the
    # queries it hears while off.
    off_at=$(sim_count)
    wait_for 20 eval '[ $(($(sim_count) - off_at)) -ge 24 ]' || fail "cycle $cycle: the panel stopped polling"
    [ "$cycle" = 1 ] && no_busy_loop "$PELORA_PID"
    radio_control "power on"
    wait_for 20 eval '[ "$(grep -cx connected "$PELORA_CLIP_LOG")" -gt '"$contacts"' ]' ||
        fail "cycle $cycle: no first contact after the radio came back"
    [ "$(grep -c ' ID;$' "$E2E_DIR/sim.log")" -gt "$ids" ] || fail "cycle $cycle: the settings were not read again"
done
echo "20 power cycles: 20 first contacts, each with a fresh settings read"
survived
closes_cleanly
echo "PASS"
