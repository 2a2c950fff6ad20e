#!/usr/bin/env bash
# Every failure the real panel meets is said: one line on standard error
# and a clip where audio works, and it ends where it cannot go on. No
# display ends the run before the radio or any file is touched; a second
# panel in the same directory and a port another program holds end it too;
# no permission, no audio device, no clip folder and a missing clip are
# said and the panel goes on.
source "$(dirname "$0")/../support/e2e.sh"

start_xvfb
make_quick_clips
ln -s "$E2E_DIR/absent" "$E2E_DIR/COM9"

# runs pelora, waits for it to end within 20 s and leaves its exit code in EXIT_CODE.
run_to_end() {
    start_pelora
    wait_exit "$PELORA_PID" 20 || fail "$1: pelora did not end"
}
err_has() { grep -q -- "$1" "$E2E_DIR/pelora.out"; }
quit_pelora() {
    send_keys q
    wait_exit "$PELORA_PID" 20 || fail "$1: pelora did not end on q"
}

# --- no display, with power switching and the debug log on: nothing is sent
# to the radio and no file is written.
write_config 1 1
start_radio
rm -f "$PELORA_CLIP_LOG"
(cd "$E2E_DIR" && exec env -u DISPLAY -u WAYLAND_DISPLAY "$E2E_BUILD/pelora") >"$E2E_DIR/pelora.out" 2>&1 &
PELORA_PID=$!
E2E_PIDS+=($PELORA_PID)
wait_exit "$PELORA_PID" 20 || fail "no display: pelora did not end"
[ "$EXIT_CODE" = 1 ] || fail "no display: exit code $EXIT_CODE"
err_has "^pelora: no display: the window cannot be opened\." || fail "no display: $(cat "$E2E_DIR/pelora.out")"
[ "$(grep -c '^pelora:' "$E2E_DIR/pelora.out")" = 1 ] || fail "no display: more than one line: $(cat "$E2E_DIR/pelora.out")"
clip_log_has nodisplay || fail "no display: not said"
[ "$(sim_count)" = 0 ] || fail "no display: the radio got $(sim_commands | tr '\n' ' ')"
for f in savmem.dat memory.txt debug.dat; do
    [ -e "$E2E_DIR/$f" ] && fail "no display: $f was written"
done

# --- a second panel in the same directory
write_config 0 0
rm -f "$PELORA_CLIP_LOG"
start_pelora
FIRST_PID=$PELORA_PID
wait_for 20 clip_log_has connected || fail "the first panel did not connect"
(cd "$E2E_DIR" && exec "$E2E_BUILD/pelora") >"$E2E_DIR/second.out" 2>&1 &
SECOND_PID=$!
E2E_PIDS+=($SECOND_PID)
wait_exit "$SECOND_PID" 20 || fail "the second panel did not end"
[ "$EXIT_CODE" = 1 ] || fail "second panel: exit code $EXIT_CODE"
grep -q "^pelora: another Pelora is already running in $E2E_DIR\." "$E2E_DIR/second.out" ||
    fail "second panel: $(cat "$E2E_DIR/second.out")"
clip_log_has running || fail "second panel: not said"
[ "$(xdotool search --name '^Pelora, Kenwood TS Front Panel' 2>/dev/null | wc -l)" = 1 ] || fail "two windows"
PELORA_PID=$FIRST_PID
quit_pelora "first panel"

# --- a port another program holds
# The holder locks the port as serial programs do; one process, so that
# ending it frees the port.
(exec 9<>"$E2E_DIR/COM3" && flock 9 && exec sleep 600) >/dev/null 2>&1 &
HOLDER_PID=$!
E2E_PIDS+=($HOLDER_PID)
# The holder runs sleep once it has the lock; a busy machine may take a
# while to get it there.
wait_for 60 eval '[ "$(ps -o comm= -p "$HOLDER_PID")" = sleep ]' || fail "busy port: the holder did not lock the port"
# What the radio logged of the first panel, once its log has stopped growing.
sims=-1
wait_for 30 eval '[ "$(sim_count)" = "$sims" ] || { sims=$(sim_count); sleep 0.3; false; }' ||
    fail "busy port: the radio's log kept growing"
rm -f "$PELORA_CLIP_LOG" "$E2E_DIR/savmem.dat"
run_to_end "busy port"
[ "$EXIT_CODE" = 1 ] || fail "busy port: exit code $EXIT_CODE"
err_has "^pelora: radio port COM3 ($E2E_DIR/COM3) is in use by another program\." ||
    fail "busy port: $(cat "$E2E_DIR/pelora.out")"
clip_log_has portbusy || fail "busy port: not said"
[ "$(sim_count)" = "$sims" ] || fail "busy port: the radio got commands"
[ -e "$E2E_DIR/savmem.dat" ] && fail "busy port: the memory file was written"
kill "$HOLDER_PID"
wait "$HOLDER_PID" 2>/dev/null

# --- no audio device, no clip folder, a missing clip: said once, and the
# panel goes on and connects.
check_said_once() {
    local what=$1 line=$2
    wait_for 20 eval 'grep -q " ID;$" "$E2E_DIR/sim.log"' || fail "$what: the panel did not connect"
    wait_for 10 err_has "$line" || fail "$what: $(cat "$E2E_DIR/pelora.out")"
    sleep 0.5
    [ "$(grep -c -- "$line" "$E2E_DIR/pelora.out")" = 1 ] || fail "$what: said more than once"
    quit_pelora "$what"
}
radio_control quit
wait_for 10 eval '! test -L "$E2E_DIR/COM3"' || fail "radiosim did not quit"
start_radio
(cd "$E2E_DIR" && SDL_AUDIODRIVER=no-such-driver exec "$E2E_BUILD/pelora") >"$E2E_DIR/pelora.out" 2>&1 &
PELORA_PID=$!
E2E_PIDS+=($PELORA_PID)
check_said_once "no audio device" "^pelora: no audio device can be opened"

mv "$E2E_DIR/wave" "$E2E_DIR/wave.away"
start_radio
start_pelora
check_said_once "no clip folder" "^pelora: no clip folder wave in $E2E_DIR: nothing can be spoken\."
mv "$E2E_DIR/wave.away" "$E2E_DIR/wave"

rm "$E2E_DIR/wave/mhz.wav"
rm -f "$PELORA_CLIP_LOG"
start_radio
start_pelora
check_said_once "missing clip" "^pelora: clip wave/mhz.wav is missing or cannot be played\."
clip_log_has clipmiss || fail "missing clip: not said"
cp "$E2E_DIR/wave/.silence.wav" "$E2E_DIR/wave/mhz.wav"

# --- no permission to open the port: the user is not in the group that
# owns it. Run as nobody, who may not open the pty root owns.
if [ "$(id -u)" = 0 ] && command -v setpriv >/dev/null; then
    chmod 755 "$E2E_DIR"
    chmod 644 "$E2E_DIR/pelora.cfg"
    rm -f "$PELORA_CLIP_LOG"
    touch "$PELORA_CLIP_LOG"
    chmod 666 "$PELORA_CLIP_LOG"
    start_radio
    (cd "$E2E_DIR" && exec setpriv --reuid=65534 --regid=65534 --clear-groups "$E2E_BUILD/pelora") \
        >"$E2E_DIR/pelora.out" 2>&1 &
    PELORA_PID=$!
    E2E_PIDS+=($PELORA_PID)
    wait_for 20 clip_log_has portperm || fail "no permission: not said: $(cat "$E2E_DIR/pelora.out")"
    err_has "^pelora: no permission to open radio port COM3 ($E2E_DIR/COM3)\. Join the group that owns it (on Debian: sudo adduser \$USER dialout)" ||
        fail "no permission: $(cat "$E2E_DIR/pelora.out")"
    quit_pelora "no permission"
else
    echo "note: not root: the no-permission case is left to the unit tests"
fi
echo "PASS"
