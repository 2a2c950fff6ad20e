#!/usr/bin/env bash
# The real panel starts, shows its window, logs, tunes the radio, and shuts
# down in order on the window's close request; without pelora.cfg it says
# "cfgnf" and what to do ("cfghelp"), and ends.
source "$(dirname "$0")/../support/e2e.sh"
CLOSER=$(realpath "${2:?x11_close tool}")

start_xvfb
make_quick_clips

# --- no configuration file
start_pelora
wait_exit "$PELORA_PID" 20 || fail "pelora did not end without pelora.cfg"
[ "$EXIT_CODE" = 1 ] || fail "exit code $EXIT_CODE without pelora.cfg"
[ "$(cat "$PELORA_CLIP_LOG")" = "$(printf 'pel\n2\npoint\n9\ncfgnf\ncfghelp')" ] || fail "clips without pelora.cfg: $(tr '\n' ' ' <"$PELORA_CLIP_LOG")"
grep -q "^pelora: pelora.cfg not found in $E2E_DIR. Run koravin" "$E2E_DIR/pelora.out" || fail "no line on standard error: $(cat "$E2E_DIR/pelora.out")"
[ -e "$E2E_DIR/savmem.dat" ] && fail "the memory file was touched without pelora.cfg"
rm -f "$PELORA_CLIP_LOG"

# --- a configured panel with power switching and the debug log
write_config 1 1
start_radio --id 023
start_pelora
wait_for 20 has_window || fail "no window"
wait_for 20 clip_log_has connected || fail "no first contact"
# The radio received the wake-up, the power command, then the start-up tune and mode.
first=$(sim_commands | head -n 5 | tr '\n' ' ')
[ "$first" = "Poweron; PS1; FA00007100000; MD1; SH07; " ] || fail "start-up commands: $first"

# debug.dat: its two header lines, then the commands sent.
head -n 2 "$E2E_DIR/debug.dat" | tr -d '\r' >"$E2E_DIR/head.txt"
grep -Eq '^PELORA 2\.9f  [0-9]{2}-[0-9]{2}-[0-9]{4}   [0-9]{2}:[0-9]{2}:[0-9]{2}$' <(sed -n 1p "$E2E_DIR/head.txt") ||
    fail "debug.dat line 1: $(sed -n 1p "$E2E_DIR/head.txt")"
[ "$(sed -n 2p "$E2E_DIR/head.txt")" = "Comport= 3  Speed= 9600 Baud" ] || fail "debug.dat line 2"
[ "$(sed -n 3p "$E2E_DIR/debug.dat" | tr -d '\r')" = "TX=Poweron;" ] || fail "debug.dat line 3"
grep -q $'\r$' "$E2E_DIR/debug.dat" || fail "debug.dat lines do not end in CR LF"

# The window: caption, and a screenshot that is not blank.
screenshot "$E2E_DIR/window.png"
n=$(colours "$E2E_DIR/window.png")
[ "${n:-0}" -gt 1 ] || fail "the window is blank ($n colours)"
geometry=$(xdotool getwindowgeometry "$(pelora_window)")
echo "$geometry" | grep -q 'Geometry: 950x500' || echo "note: $geometry"

# The close request runs the shutdown: the power command (the model 023
# radio gets PS9), the port closed, exit 0.
"$CLOSER" "$(pelora_window)"
wait_exit "$PELORA_PID" 20 || fail "pelora did not end on the close request"
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE"
last=$(sim_commands | grep -v -e '^FA;$' -e '^SM0;$' | tail -n 1)
[ "$last" = "PS9;" ] || fail "last command $last"
grep -q '^PELORA v2.3c   2.9f 4' "$E2E_DIR/savmem.dat" || fail "memory file not written at exit"
tail -n 1 "$PELORA_CLIP_LOG" | grep -qx delay || fail "no pause at exit"
echo "PASS"
