#!/usr/bin/env bash
# The panel's control port beside Hamlib's own rigctld (Debian's 4.5.4),
# each in front of its own simulated TS-590S: the start-up and polling
# sequences of WSJT-X (Split None, Rig and Fake It), JTDX and fldigi
# replayed through Hamlib's client (rigctl -m 2, its cache off), and those
# of CQRLOG and gpredict as the raw lines they send; every answer compared
# line by line. Where the panel answers otherwise on purpose, or rigctld
# 4.5.4 answers wrongly, the difference is listed below with its reason; a
# difference not listed fails, and so does a listed one that no longer
# happens. Prints the table of every answer (sequence, command, rigctld,
# panel) to rigctl-side-by-side.txt in the build directory.
source "$(dirname "$0")/../support/e2e.sh"
need rigctl rigctld python3

PANEL_PORT=$(free_tcp_port)
start_xvfb
make_quick_clips
write_config 0 0
printf 'rigctl=%s\r\n' "$PANEL_PORT" >>"$E2E_DIR/pelora.cfg"
start_radio
start_pelora
wait_for 20 has_window || fail "no window"
wait_for 20 clip_log_has connected || fail "no first contact"

# rigctld's own radio, the same model.
: >"$E2E_DIR/rig.control"
"$E2E_BUILD/radiosim" --link "$E2E_DIR/rig" --control "$E2E_DIR/rig.control" --log "$E2E_DIR/rig.log" \
    >"$E2E_DIR/rig.out" 2>&1 &
E2E_PIDS+=($!)
wait_for 10 test -L "$E2E_DIR/rig" || fail "the second radiosim made no link"
RIGCTLD_PORT=$(free_tcp_port)
rigctld -m 2031 -r "$E2E_DIR/rig" -s 115200 -T 127.0.0.1 -t "$RIGCTLD_PORT" >"$E2E_DIR/rigctld.out" 2>&1 &
E2E_PIDS+=($!)
wait_for 10 eval "exec 5<>/dev/tcp/127.0.0.1/$RIGCTLD_PORT" 2>/dev/null || fail "rigctld did not start"
exec 5<&-

python3 "$E2E_SOURCE/tests/support/side_by_side.py" "$RIGCTLD_PORT" "$PANEL_PORT" \
    "$E2E_BUILD/rigctl-side-by-side.txt" "$E2E_DIR/rig.control" || fail "the answers differ (table: $E2E_BUILD/rigctl-side-by-side.txt)"
echo "PASS"
