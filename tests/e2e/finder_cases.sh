#!/usr/bin/env bash
# Koravin end to end in the cases a new user meets: a port of the group
# dialout run by a user outside it, a long pelora.cfg of the user's own, and
# the search stopped with Caps Lock on. Each runs the real program in a
# scratch folder whose only port is COM5, build/radiosim's pty.
#   finder_cases.sh BUILD_DIR
source "$(dirname "$0")/../support/e2e.sh"
need sox
make_quick_clips
crlf() { printf '%s\r\n' "$@"; }

# radio [radiosim options]: the simulated radio as COM5 of the folder.
radio() {
    "$E2E_BUILD/radiosim" --link "$E2E_DIR/COM5" --log "$E2E_DIR/sim.log" --stdin-ignore "$@" \
        >"$E2E_DIR/sim.out" 2>&1 &
    RADIO_PID=$!
    E2E_PIDS+=($RADIO_PID)
    wait_for 10 test -L "$E2E_DIR/COM5" || fail "radiosim made no COM5 link"
}
radio_gone() {
    kill "$RADIO_PID" 2>/dev/null
    wait "$RADIO_PID" 2>/dev/null
    rm -f "$E2E_DIR/COM5"
}

# --- a user who is not in the port's group: the permission is said first
if [ "$(id -u)" = 0 ] && command -v setpriv >/dev/null && getent group dialout >/dev/null; then
    radio
    device=$(readlink -f "$E2E_DIR/COM5")
    chown root:dialout "$device" && chmod 0660 "$device" || fail "could not give $device to root:dialout"
    crlf com=1 speed=1200 power=100 >"$E2E_DIR/pelora.cfg"
    chmod 0777 "$E2E_DIR"
    chmod 0666 "$E2E_DIR/pelora.cfg"
    rm -f "$PELORA_CLIP_LOG"
    (cd "$E2E_DIR" && timeout 60 setpriv --reuid=65534 --regid=65534 --clear-groups "$E2E_BUILD/koravin") \
        </dev/null >"$E2E_DIR/perm.out" 2>&1
    rc=$?
    [ $rc = 1 ] || fail "koravin as a user outside dialout: exit code $rc: $(cat "$E2E_DIR/perm.out")"
    grep -qx "Com: 5 skipped: no permission to open $E2E_DIR/COM5."$'\r' "$E2E_DIR/perm.out" ||
        fail "no skip line: $(cat -A "$E2E_DIR/perm.out")"
    # The advice comes before "not found", in print and in speech.
    advice=$(grep -n 'sudo adduser \$USER dialout' "$E2E_DIR/perm.out" | cut -d: -f1)
    not_found=$(grep -n '^No radio found' "$E2E_DIR/perm.out" | cut -d: -f1)
    [ -n "$advice" ] && [ -n "$not_found" ] && [ "$advice" -lt "$not_found" ] ||
        fail "the permission is not said first: $(cat "$E2E_DIR/perm.out")"
    [ "$(grep -vx delay "$PELORA_CLIP_LOG" | tr '\n' ' ')" = "korv 1 point 0 kors fcps port 5 noperm permhelp rnf " ] ||
        fail "koravin said: $(tr '\n' ' ' <"$PELORA_CLIP_LOG")"
    [ ! -s "$E2E_DIR/sim.log" ] || fail "the radio was sent: $(cat "$E2E_DIR/sim.log")"
    [ "$(cat "$E2E_DIR/pelora.cfg")" = "$(crlf com=1 speed=1200 power=100)" ] || fail "pelora.cfg was changed"
    radio_gone
    echo "permission: said and printed first"
else
    echo "note: the permission case needs root, setpriv and a dialout group; left out"
fi

# --- a pelora.cfg of 40 lines, one of them 1000 characters: only lines 1
# and 2 change, every other byte stays
radio --baud 19200
{
    crlf com=1 speed=1200 power=50 swr=1 tun=2 topband=6 switch=0 debug=0 rigctl=0 rigctladdr=127.0.0.1
    for n in $(seq 11 40); do
        case $n in
            20) crlf "# $(printf 'n%.0s' $(seq 1000))" ;;
            30) crlf "" ;;
            *) crlf "# note $n, the operator's own" ;;
        esac
    done
} >"$E2E_DIR/pelora.cfg"
before=$(tail -n +3 "$E2E_DIR/pelora.cfg" | od -An -tx1)
(cd "$E2E_DIR" && timeout 60 "$E2E_BUILD/koravin") </dev/null >"$E2E_DIR/long.out" 2>&1 || fail "koravin: $(cat "$E2E_DIR/long.out")"
[ "$(head -n 2 "$E2E_DIR/pelora.cfg")" = "$(crlf com=5 speed=19200)" ] ||
    fail "lines 1 and 2: $(head -n 2 "$E2E_DIR/pelora.cfg" | cat -A)"
[ "$(tail -n +3 "$E2E_DIR/pelora.cfg" | od -An -tx1)" = "$before" ] || fail "lines 3 to 40 changed"
[ "$(wc -l <"$E2E_DIR/pelora.cfg")" = 40 ] || fail "pelora.cfg has $(wc -l <"$E2E_DIR/pelora.cfg") lines"
radio_gone
echo "40 lines: kept"

# --- Caps Lock on: Q stops the search at the next look at the keys
radio --baud 1200
mkfifo "$E2E_DIR/keys"
(cd "$E2E_DIR" && exec timeout 60 "$E2E_BUILD/koravin") <"$E2E_DIR/keys" >"$E2E_DIR/stop.out" 2>&1 &
FINDER_PID=$!
E2E_PIDS+=($FINDER_PID)
exec 8>"$E2E_DIR/keys"
wait_for 20 grep -q '^Com: 5 ' "$E2E_DIR/stop.out" || fail "koravin did not start on COM5: $(cat "$E2E_DIR/stop.out")"
printf 'Q' >&8
stopped_at=$SECONDS
wait_exit "$FINDER_PID" 20 || fail "Q did not stop the search"
exec 8>&-
[ "$EXIT_CODE" = 1 ] || fail "exit code $EXIT_CODE after Q"
grep -q '^Search stopped: nothing written\.' "$E2E_DIR/stop.out" || fail "after Q: $(cat "$E2E_DIR/stop.out")"
tail -n 1 "$PELORA_CLIP_LOG" | grep -qx fcstop || fail "Q: $(tail -n 3 "$PELORA_CLIP_LOG")"
# The radio answers at 1200 baud only, the last speed: it was never reached.
grep -q ' FA;$' "$E2E_DIR/sim.log" && [ "$(grep -c ' FA;$' "$E2E_DIR/sim.log")" -ge 8 ] && fail "the search ran to its end"
echo "Caps Lock Q: stopped $((SECONDS - stopped_at)) s after the key"
echo "PASS"
