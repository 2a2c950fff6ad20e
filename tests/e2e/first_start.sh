#!/usr/bin/env bash
# A new user's first start from the desktop's menu: the installed tree, a
# fresh home folder, and the menu entry's own command. The panel says that
# pelora.cfg is missing and offers to find the radio; Enter runs the
# installed Koravin, which finds the simulated radio (the only port of
# ~/pelora, answering at 9600 baud) and writes a new pelora.cfg; the panel
# then starts with it and says "connected". The clips are the installed
# ones, played in real time.
source "$(dirname "$0")/../support/e2e.sh"
need sox

prefix="$E2E_DIR/prefix"
cmake --install "$E2E_BUILD" --prefix "$prefix" >"$E2E_DIR/install.log" 2>&1 || { cat "$E2E_DIR/install.log"; fail "cmake --install"; }
[ -n "$(ls "$prefix/share/pelora/wave" 2>/dev/null)" ] || { echo "SKIP: the build has no clip set"; exit 77; }
entry_command() { sed -n 's/^Exec=//p' "$prefix/share/applications/$1.desktop"; }

export HOME="$E2E_DIR/home"
mkdir -p "$HOME/pelora"
# The radio: the one port of the folder the menu's programs work in.
"$E2E_BUILD/radiosim" --baud 9600 --link "$HOME/pelora/COM1" --log "$E2E_DIR/sim.log" --stdin-ignore \
    >"$E2E_DIR/sim.out" 2>&1 &
E2E_PIDS+=($!)
wait_for 10 test -L "$HOME/pelora/COM1" || fail "radiosim made no COM1 link"
start_xvfb

# --- the menu entry "Pelora", started from elsewhere as a menu does
command=$(entry_command pelora)
[ "$command" = "pelora --menu" ] || fail "the menu entry runs: $command"
(cd / && PATH="$prefix/bin:$PATH" exec sh -c "$command") >"$E2E_DIR/pelora.out" 2>&1 &
PELORA_PID=$!
E2E_PIDS+=($PELORA_PID)
wait_for 30 has_window || fail "no window"
wait_for 30 clip_log_has findoffer || fail "no offer to find the radio: $(tr '\n' ' ' <"$PELORA_CLIP_LOG")"
[ "$(tr '\n' ' ' <"$PELORA_CLIP_LOG")" = "pel 2 point 9 cfgnf findoffer " ] || fail "before the offer: $(tr '\n' ' ' <"$PELORA_CLIP_LOG")"
grep -q "^pelora: pelora.cfg not found in $HOME/pelora\." "$E2E_DIR/pelora.out" || fail "standard error: $(cat "$E2E_DIR/pelora.out")"
offer_said=$(clip_count)

send_keys Return
wait_for 90 clip_log_has connected || fail "the first start did not reach 'connected'"
# Koravin's words, then the panel's start with what Koravin wrote.
said=$(clips_since $((offer_said + 1)) | grep -vx delay | tr '\n' ' ')
want="korv 1 point 0 kors fcps radiofound 1 speed 9 6 0 0 baud cfnew "
[[ $said == "$want"* ]] || fail "after Enter: $said"
[[ $said == *" connected "* ]] || fail "after Enter: $said"
[ "$(sed -n '1,2p' "$HOME/pelora/pelora.cfg" | tr -d '\r' | tr '\n' ' ')" = "com=1 speed=9600 " ] ||
    fail "pelora.cfg written: $(head -n 2 "$HOME/pelora/pelora.cfg")"
[ "$(tail -n +3 "$HOME/pelora/pelora.cfg" | tr -d '\r')" = "$(tail -n +3 "$E2E_SOURCE/packaging/pelora.cfg")" ] ||
    fail "pelora.cfg is not the example's after line 2"
grep -q 'Radio found on COM1 at 9600 baud.' "$E2E_DIR/pelora.out" || fail "Koravin's lines: $(cat "$E2E_DIR/pelora.out")"

send_keys q
wait_exit "$PELORA_PID" 30 || fail "pelora did not end on Q"
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE"
[ -s "$HOME/pelora/savmem.dat" ] || fail "no memory file in ~/pelora"

# --- the menu entry "Koravin" (a terminal's command) finds it again
command=$(entry_command koravin)
[ "$command" = "koravin --menu" ] || fail "the menu entry runs: $command"
rm -f "$PELORA_CLIP_LOG"
(cd / && PATH="$prefix/bin:$PATH" timeout 60 sh -c "$command") </dev/null >"$E2E_DIR/koravin.out" 2>&1 ||
    fail "koravin --menu: $(cat "$E2E_DIR/koravin.out")"
grep -q '^pelora.cfg updated: com=1, speed=9600\.' "$E2E_DIR/koravin.out" || fail "koravin --menu: $(cat "$E2E_DIR/koravin.out")"
tail -n 1 "$PELORA_CLIP_LOG" | grep -qx cfuep || fail "koravin --menu said: $(tr '\n' ' ' <"$PELORA_CLIP_LOG")"
echo "PASS"
