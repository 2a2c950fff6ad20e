#!/usr/bin/env bash
# interrupt=1 with the real window and audio player: F6's "split" lasts
# 20 s here; F1 pressed while it plays cuts it, and the preamp's command
# goes out at once instead of after the clip.
source "$(dirname "$0")/../support/e2e.sh"
need sox

start_xvfb
make_quick_clips
sox -n -r 8000 -c 1 -b 16 "$E2E_DIR/wave/split.wav" trim 0 20
write_config 0 0
printf 'rigctl=0\r\nrigctladdr=\r\ninterrupt=1\r\n' >>"$E2E_DIR/pelora.cfg"
start_radio
start_pelora
wait_for 20 has_window || fail "no window"
wait_for 20 clip_log_has connected || fail "no first contact"

send_keys F6
wait_for 10 clip_log_has split || fail "F6 was not said"
send_keys F1
# Well inside the 20 s of "split": the key was not held behind it.
wait_for 8 sim_log_has "PA1;" || fail "F1 waited behind the phrase it should have cut"
wait_for 8 clip_log_has preamp || fail "F1's words were not said"
kill -0 "$PELORA_PID" || fail "the panel ended"
echo "interrupt=1: F1 cut F6's 20-second phrase"
