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

# answers_keys: F still speaks the frequency (its last word is "mhz").
answers_keys() {
    local before
    before=$(clip_count)
    send_keys f
    wait_for 30 eval '[ "$(clips_since $((before + 1)) | grep -c -x mhz)" -ge 1 ]' || fail "F was not answered"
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
