#!/usr/bin/env bash
# voice=system against a private speech-dispatcher whose only output module
# records what it is asked to say (sd_generic, into said.txt): each phrase
# one sentence in the clips' words, no word clip played; then the server
# killed, and the panel going on with its clips, saying so once.
source "$(dirname "$0")/../support/e2e.sh"
need speech-dispatcher sox
[ -x /usr/lib/speech-dispatcher-modules/sd_generic ] || { echo "SKIP: sd_generic is missing (speech-dispatcher)"; exit 77; }

SPD="$E2E_DIR/spd"
SAID="$SPD/said.txt"
mkdir -p "$SPD/conf/modules" "$SPD/home" "$SPD/log"
# ALSA's null device: the server will not start without an audio output,
# and this machine may have none.
cat >"$SPD/conf/speechd.conf" <<CONF
CommunicationMethod "unix_socket"
SocketPath "$SPD/speechd.sock"
LogLevel 3
LogDir "$SPD/log"
AudioOutputMethod "alsa"
AudioALSADevice "null"
AddModule "recorder" "sd_generic" "$SPD/conf/modules/recorder.conf"
DefaultModule recorder
CONF
# One "said" line a sentence, taking 0.2 s to say.
cat >"$SPD/conf/modules/recorder.conf" <<CONF
GenericExecuteSynth "printf 'said\\\\t%s\\\\n' \\'\$DATA\\' >> $SAID && sleep 0.2"
GenericCmdDependency "printf"
GenericMaxChunkLength 100000
GenericDelimiters ""
AddVoice "en" "MALE1" "en-voice"
GenericLanguage "en" "en" "utf-8"
CONF
HOME="$SPD/home" speech-dispatcher -s -C "$SPD/conf" -t 0 -P "$SPD/pid" >"$SPD/server.out" 2>&1 &
SPD_PID=$!
E2E_PIDS+=($SPD_PID)
wait_for 10 test -S "$SPD/speechd.sock" || fail "speech-dispatcher made no socket: $(cat "$SPD/server.out")"
export SPEECHD_ADDRESS="unix_socket:$SPD/speechd.sock"

said_lines() { [ -f "$SAID" ] && sed -n 's/^said\t//p' "$SAID"; }
said_has() { said_lines | grep -qx -- "$1"; }

start_xvfb
make_quick_clips
write_config 0 0
printf 'rigctl=0\r\nrigctladdr=\r\nvoice=system\r\n' >>"$E2E_DIR/pelora.cfg"
start_radio
start_pelora
wait_for 20 has_window || fail "no window"
wait_for 20 said_has "connected" || fail "first contact was not said through the service: $(said_lines | tr '\n' '|')"
said_has "Pelora two point nine" || fail "the start was not said as one sentence: $(said_lines | tr '\n' '|')"
said_has "L S B seven point one megahertz" || fail "the mode and frequency were not one sentence: $(said_lines | tr '\n' '|')"

# F: one sentence; no word clip is played, only the pauses.
send_keys F1
wait_for 10 sim_log_has "PA1;" || fail "F1 sent no PA1"
wait_for 10 said_has "preamp on" || fail "F1 was not said: $(said_lines | tr '\n' '|')"
send_keys f
wait_for 10 eval '[ "$(said_lines | grep -cx "L S B seven point one megahertz")" = 2 ]' || fail "F was not said"
words=$(grep -vx -e delay "$PELORA_CLIP_LOG" | tr '\n' ' ')
[ -z "$words" ] || fail "word clips were played beside the service: $words"

# The server gone: the next phrase is said with the clips after the fault.
kill "$SPD_PID"
wait "$SPD_PID" 2>/dev/null
send_keys F2
wait_for 10 clip_log_has spdfail || fail "the lost service was not said"
wait_for 10 clip_log_has at || fail "the phrase the service lost was not said with the clips"
grep -q "speech service cannot speak" "$E2E_DIR/pelora.out" || fail "no line on standard error: $(cat "$E2E_DIR/pelora.out")"
send_keys F2
wait_for 10 sim_log_has "RA00;" || fail "F2 sent no RA00"
wait_for 10 eval '[ "$(grep -cx off "$PELORA_CLIP_LOG")" -ge 1 ]' || fail "F2 again was not said with the clips"
[ "$(grep -cx spdfail "$PELORA_CLIP_LOG")" = 1 ] || fail "the lost service was said more than once"
kill -0 "$PELORA_PID" || fail "the panel ended when the service went"
echo "voice=system: $(said_lines | wc -l) sentences said through speech-dispatcher, then the clips"
