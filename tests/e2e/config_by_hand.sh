#!/usr/bin/env bash
# A pelora.cfg written by hand with blanks around every "=" drives the
# radio at the speed it names (a radio that answers at 4800 baud only), and
# the debug log it asks for holds no control byte after Escape, Tab and
# BackSpace were typed: every line is plain text ended by CR LF.
source "$(dirname "$0")/../support/e2e.sh"
start_xvfb
make_quick_clips

printf '%s\r\n' "com = 3" "speed = 4800" "power = 100" "swr = 0" "tun = 0" "topband = 7" "switch = 0" \
    "debug = 1" >"$E2E_DIR/pelora.cfg"
start_radio --baud 4800
start_pelora
wait_for 20 has_window || fail "no window"
wait_for 30 clip_log_has connected || fail "no contact with the 4800 baud radio: $(cat "$E2E_DIR/pelora.out")"
[ "$(sed -n 2p "$E2E_DIR/debug.dat")" = $'Comport= 3  Speed= 4800 Baud\r' ] || fail "debug.dat line 2: $(sed -n 2p "$E2E_DIR/debug.dat")"

send_keys Escape Tab BackSpace
wait_for 10 grep -qx '\\x08'$'\r' "$E2E_DIR/debug.dat" || fail "BackSpace is not in debug.dat"
send_keys q
wait_exit "$PELORA_PID" 20 || fail "pelora did not end on Q"
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE"
for key in '\\x1B' '\\x09' '\\x08'; do
    grep -qx "$key"$'\r' "$E2E_DIR/debug.dat" || fail "no line $key in debug.dat"
done
# Bytes below 0x20 other than the CR LF of each line, and DEL.
stray=$(LC_ALL=C tr -d '\r\n' <"$E2E_DIR/debug.dat" | LC_ALL=C tr -d '\040-\176\200-\377' | od -An -tx1 | tr -s ' \n' ' ')
[ -z "${stray// /}" ] || fail "control bytes in debug.dat:$stray"
[ "$(grep -c $'\r$' "$E2E_DIR/debug.dat")" = "$(wc -l <"$E2E_DIR/debug.dat")" ] || fail "a line of debug.dat does not end in CR LF"
[ "$(tr -cd '\r' <"$E2E_DIR/debug.dat" | wc -c)" = "$(tr -cd '\n' <"$E2E_DIR/debug.dat" | wc -c)" ] ||
    fail "a CR in debug.dat that ends no line"
echo "PASS"
