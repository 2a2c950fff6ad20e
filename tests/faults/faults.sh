# Shared checks of the fault runs, sourced after tests/support/e2e.sh: what
# every fault run asserts of the panel that lived through it.

# cpu_ticks PID: user and system clock ticks the process has used.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null || echo 0; }

# cpu_percent PID SECONDS: the process's CPU use over the next SECONDS, in
# percent of one core.
cpu_percent() {
    local pid=$1 seconds=$2 hz before after
    hz=$(getconf CLK_TCK)
    before=$(cpu_ticks "$pid")
    sleep "$seconds"
    after=$(cpu_ticks "$pid")
    echo $(((after - before) * 100 / (hz * seconds)))
}

# no_busy_loop PID: fails when the panel uses 40 % of a core or more over
# three seconds: the fault left it spinning.
no_busy_loop() {
    local used
    used=$(cpu_percent "$1" 3)
    echo "CPU over 3 s: $used % of a core"
    [ "$used" -lt 40 ] || fail "the panel uses $used % of a core"
}

alive() { kill -0 "$1" 2>/dev/null && [ "$(ps -o stat= -p "$1" | cut -c1)" != Z ]; }

# speech_settles SECONDS: waits until no clip has been played for a second
# (the panel has worked through what it was given).
speech_settles() {
    local last=-1 same_since=$SECONDS now
    local end=$((SECONDS + $1))
    while [ $SECONDS -lt $end ]; do
        now=$(clip_count)
        if [ "$now" != "$last" ]; then
            last=$now
            same_since=$SECONDS
        elif [ $((SECONDS - same_since)) -ge 2 ]; then
            return 0
        fi
        sleep 0.2
    done
    return 1
}

# falls_quiet SECONDS: waits until the panel falls quiet after random keys.
# They may leave it in the mic-gain meter, which says the ALC level every
# half second until a key other than the arrows ends it: while the panel
# still speaks, Escape now and then (a key of the key map) ends that once
# the keys waiting are worked through.
falls_quiet() {
    local end=$((SECONDS + $1))
    while [ $SECONDS -lt $end ]; do
        speech_settles 10 && return 0
        send_keys Escape
    done
    return 1
}

# answers_keys: once the panel is quiet, O is answered with speech (the
# options, or "ton" while the tune key holds the panel).
answers_keys() {
    local before
    speech_settles 120 || fail "the panel never fell quiet"
    before=$(clip_count)
    send_keys o
    wait_for 20 eval '[ -n "$(clips_since $((before + 1)) | grep -vx delay)" ]' || fail "O was not answered"
}

# memory_file_whole FILE: the header and 113 records, CR LF ended.
memory_file_whole() {
    local file=$1
    [ -f "$file" ] || return 1
    [ "$(head -c 12 "$file")" = "PELORA v2.3c" ] || return 1
    [ "$(tr -cd '\n' <"$file" | wc -c)" -ge 114 ] || return 1
    [ "$(head -n 114 "$file" | grep -c $'\r$')" = 114 ]
}

# band_record N FILE: the record of band N (line N + 1) of a memory file.
band_record() { sed -n "$(($1 + 1))p" "$2" | tr -d '\r'; }

# Keysyms of the whole key map for xdotool, Q left out (it quits): letters,
# digits, Enter, the arrows, page keys, F1-F12 (F10 is the system's), the
# plus, minus, full stop and bracket keys, Escape and Space.
KEYMAP_KEYS=(a b c d e f g h i j k l m n o p r s t u v w x y z 0 1 2 3 4 5 6 7 8 9
    Return Up Down Left Right Prior Next F1 F2 F3 F4 F5 F6 F7 F8 F9 F11 F12
    equal minus period bracketleft bracketright Escape space)

# random_keys N: N keysyms drawn from the key map.
random_keys() {
    local i
    for ((i = 0; i < $1; i++)); do echo "${KEYMAP_KEYS[RANDOM % ${#KEYMAP_KEYS[@]}]}"; done
}

# rss_kb PID, fds PID, threads PID: the process's resident memory in KiB,
# open descriptors and threads.
rss_kb() { awk '/^VmRSS:/ {print $2}' "/proc/$1/status" 2>/dev/null || echo 0; }
fds() { ls "/proc/$1/fd" 2>/dev/null | wc -l; }
threads() { awk '/^Threads:/ {print $2}' "/proc/$1/status" 2>/dev/null || echo 0; }

# A panel against the simulated radio, connected and answering keys.
start_connected_panel() {
    start_xvfb
    make_quick_clips
    write_config "${1:-1}" "${2:-0}"
    start_radio "${@:3}"
    start_pelora
    wait_for 20 has_window || fail "no window"
    wait_for 30 clip_log_has connected || fail "no first contact"
}

# survived: the panel still runs, does not spin, and answers a key.
survived() {
    alive "$PELORA_PID" || fail "the panel ended: $(tail -n 5 "$E2E_DIR/pelora.out")"
    no_busy_loop "$PELORA_PID"
    answers_keys
}

# closes_cleanly: the close box ends the panel with exit code 0 and a whole
# memory file.
closes_cleanly() {
    "$E2E_BUILD/x11_close" "$(pelora_window)" || send_keys q
    wait_exit "$PELORA_PID" 30 || fail "the panel did not end"
    [ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE"
    memory_file_whole "$E2E_DIR/savmem.dat" || fail "savmem.dat is not whole"
}

# radio_state: the simulated radio's settings (power, model, VFOs, mode)
# from its status line.
radio_state() {
    local before
    before=$(grep -c '^status:' "$E2E_DIR/sim.out")
    radio_control status
    wait_for 5 eval '[ "$(grep -c "^status:" "$E2E_DIR/sim.out")" -gt '"$before"' ]' || fail "radiosim gave no status"
    grep '^status:' "$E2E_DIR/sim.out" | tail -n 1 | sed 's/^status: hangup [a-z]*, //; s/, answers waiting.*//'
}

# sample_memory_file [LINE_END]: a whole memory file (band 6, one channel
# used), with CR LF line ends unless another is given.
sample_memory_file() {
    local end=${1:-$'\r\n'} line
    {
        echo "PELORA v2.3c   2.9f 6"
        for line in 01A00001900000B00001900000999 01A00003600000B00003600000999 02A00005400000B00005400000999 \
            01A00007100000B00007100000999 03A00010100000B00010100000999 02A00014200000B00014200000999 \
            02A00018100000B00018100000999 02A00021200000B00021200000999 02A00024890000B00024890000999 \
            02A00028500000B00028500000999 02A00050150000B00050150000999 05A00145000000B00145000000999 \
            05A00432000000B00432000000999 0206A00014074000B00014074000999; do
            echo "$line"
        done
        for _ in $(seq 2 100); do echo 9; done
    } | while IFS= read -r line; do printf '%s%s' "$line" "$end"; done
}
