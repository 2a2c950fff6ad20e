#!/usr/bin/env bash
# The session ends under the panel: the terminal or session closes (SIGHUP),
# the display goes away (the X server dies), the system asks it to stop
# (SIGTERM), or the display dies while the panel is closing its window. Each
# is a close request: the panel says why, stores the band record of the
# session, saves the memory file, sends its power command and ends with exit
# code 0.
source "$(dirname "$0")/../support/e2e.sh"
source "$(dirname "$0")/faults.sh"

make_quick_clips
start_radio

# run_until_ended HOW WORD: starts the panel with power switching, moves
# the radio to 7.074 MHz, ends the session HOW, and checks the shutdown
# (WORD: the clip that says why).
run_until_ended() {
    local how=$1 word=$2
    rm -f "$E2E_DIR/savmem.dat" "$E2E_DIR/clips.log" "$E2E_DIR/debug.dat" "$E2E_DIR/displayfd"
    : >"$E2E_DIR/sim.log"
    write_config 1 1
    start_xvfb
    local xvfb=${E2E_PIDS[-1]}
    start_pelora
    wait_for 20 has_window || fail "$how: no window"
    wait_for 20 clip_log_has connected || fail "$how: no first contact"
    radio_control "dial 7074000"
    wait_for 10 grep -q "^RX=FA00007074000;" "$E2E_DIR/debug.dat" || fail "$how: the dial turn was not read"
    case "$how" in
        hangup) kill -HUP "$PELORA_PID" ;;
        display) kill -KILL "$xvfb" ;;
        terminate) kill -TERM "$PELORA_PID" ;;
        closing)
            kill -TERM "$PELORA_PID"
            kill -KILL "$xvfb"
            ;;
    esac
    wait_exit "$PELORA_PID" 30 || fail "$how: the panel did not end"
    [ "$EXIT_CODE" = 0 ] || fail "$how: exit code $EXIT_CODE ($(tail -n 3 "$E2E_DIR/pelora.out"))"
    memory_file_whole "$E2E_DIR/savmem.dat" || fail "$how: savmem.dat is not whole"
    [ "$(band_record 4 "$E2E_DIR/savmem.dat")" = "01A00007074000B00007100000999" ] ||
        fail "$how: the session's band record was not saved: $(band_record 4 "$E2E_DIR/savmem.dat")"
    wait_for 5 sim_log_has "PS9;" || fail "$how: no power command at the end"
    if [ -n "$word" ]; then
        clip_log_has "$word" || fail "$how: \"$word\" was not said"
        grep -q "^pelora: " "$E2E_DIR/pelora.out" || fail "$how: nothing on standard error"
    fi
    [ "$how" = display ] || [ "$how" = closing ] || kill "$xvfb"
    echo "$how: shut down, saved, PS9 sent, exit 0"
}

run_until_ended hangup hangup
run_until_ended display displost
run_until_ended terminate ""
run_until_ended closing ""
echo "PASS"
