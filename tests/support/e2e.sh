# Shared steps of the end-to-end tests, sourced by each script in tests/e2e.
# They run the real programs under Xvfb against build/radiosim on a
# pseudo-terminal in a temporary working directory; every wait is a
# condition polled with a bound.
set -u

E2E_BUILD=$(cd "${1:?build directory}" && pwd)
E2E_SOURCE=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
E2E_DIR=$(mktemp -d /tmp/pelora-e2e.XXXXXX)
E2E_PIDS=()
export SDL_AUDIODRIVER=dummy
export PELORA_CLIP_LOG="$E2E_DIR/clips.log"

e2e_cleanup() {
    local pid
    for pid in "${E2E_PIDS[@]}"; do kill "$pid" 2>/dev/null; done
    for pid in "${E2E_PIDS[@]}"; do wait "$pid" 2>/dev/null; done
    if [ "${E2E_KEEP:-0}" = 1 ]; then echo "kept $E2E_DIR"; else rm -rf "$E2E_DIR"; fi
}
trap e2e_cleanup EXIT

fail() {
    echo "FAIL: $*"
    echo "--- display ${DISPLAY:-none}: windows by name"
    xdotool search --name . 2>&1 | while read -r w; do echo "$w $(xdotool getwindowname "$w" 2>&1)"; done | head -n 10
    for f in "$E2E_DIR"/sim.log "$E2E_DIR"/clips.log "$E2E_DIR"/pelora.out; do
        [ -f "$f" ] && { echo "--- $f (last lines)"; tail -n 25 "$f"; }
    done
    exit 1
}

# wait_for SECONDS COMMAND...: polls the command every 50 ms until it succeeds.
wait_for() {
    local limit=$1
    shift
    local end=$((SECONDS + limit))
    until "$@"; do
        [ $SECONDS -ge $end ] && return 1
        sleep 0.05
    done
}

need() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool is missing"; exit 77; }
    done
}

# Starts Xvfb on a display number it picks itself (so tests running side
# by side never share one) and exports DISPLAY. -noreset: by default the
# server resets when its last client leaves, and a program connecting in
# that moment finds no display.
start_xvfb() {
    need Xvfb xdotool
    local fifo="$E2E_DIR/displayfd" n=""
    mkfifo "$fifo"
    Xvfb -displayfd 8 -screen 0 1280x800x24 -ardelay 300 -arinterval 100 -nolisten tcp -noreset \
        8>"$fifo" >"$E2E_DIR/xvfb.log" 2>&1 &
    E2E_PIDS+=($!)
    read -r -t 20 n <"$fifo" || fail "Xvfb did not start"
    export DISPLAY=":$n"
    wait_for 10 xdpyinfo_ok || fail "no X display on :$n"
}
xdpyinfo_ok() { xdotool getdisplaygeometry >/dev/null 2>&1; }

# A short clip set: every clip of the vocabulary as 20 ms of silence and a
# 100 ms "delay", so the panel runs quickly and the clip log shows its words.
make_quick_clips() {
    need sox
    mkdir -p "$E2E_DIR/wave"
    local name file
    sox -n -r 8000 -c 1 -b 16 "$E2E_DIR/wave/.silence.wav" trim 0 0.02
    while IFS=$'\t' read -r name _; do
        case "$name" in ''|'#'*) continue ;; esac
        file=$name
        case "$name" in *.wav) ;; *) file="$name.wav" ;; esac
        cp "$E2E_DIR/wave/.silence.wav" "$E2E_DIR/wave/$file"
    done <"$E2E_SOURCE/tools/clips/vocabulary.tsv"
    sox -n -r 8000 -c 1 -b 16 "$E2E_DIR/wave/delay.wav" trim 0 0.1
}

# write_config [debug] [power switching]: pelora.cfg for port 3 at 9600 baud.
write_config() {
    printf 'com=3\r\nspeed=9600\r\npower=100\r\nswr=0\r\ntun=0\r\ntopband=7\r\nswitch=%s\r\ndebug=%s\r\n' \
        "${2:-0}" "${1:-0}" >"$E2E_DIR/pelora.cfg"
}

# Starts the simulated radio on COM3 of the working directory (again, after
# it quit), or on the path in RADIO_LINK; control lines go to the FIFO
# through radio_control.
start_radio() {
    local link=${RADIO_LINK:-$E2E_DIR/COM3}
    rm -f "$E2E_DIR/control"
    mkfifo "$E2E_DIR/control"
    exec 7<>"$E2E_DIR/control"
    "$E2E_BUILD/radiosim" --link "$link" --control "$E2E_DIR/control" --log "$E2E_DIR/sim.log" "$@" \
        >"$E2E_DIR/sim.out" 2>&1 &
    E2E_PIDS+=($!)
    wait_for 10 test -L "$link" || fail "radiosim made no link $link"
}
radio_control() { echo "$*" >&7; }

# Starts build/pelora in the working directory; PELORA_PID is its pid.
start_pelora() {
    (cd "$E2E_DIR" && exec "$E2E_BUILD/pelora") >"$E2E_DIR/pelora.out" 2>&1 &
    PELORA_PID=$!
    E2E_PIDS+=($PELORA_PID)
}

# The panel with quick clips, no debug log and no power switching, against
# the simulated radio (started with the options given), until it has said
# "connected".
start_connected_panel() {
    start_xvfb
    make_quick_clips
    write_config 0 0
    start_radio "$@"
    start_pelora
    wait_for 20 has_window || fail "no window"
    wait_for 20 clip_log_has connected || fail "no first contact"
}

pelora_window() { xdotool search --name '^Pelora, Kenwood TS Front Panel 2\.9f$' 2>/dev/null | head -n 1; }
has_window() { [ -n "$(pelora_window)" ]; }

# Key presses by keysym, to the panel's window.
send_keys() {
    local w
    w=$(pelora_window)
    [ -n "$w" ] || fail "no window for keys"
    xdotool windowfocus --sync "$w" >/dev/null 2>&1 || true
    xdotool key --delay 120 "$@"
}

# A TCP port of 127.0.0.1 that nothing listens on now (tests run side by
# side: never a fixed port).
free_tcp_port() {
    python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

clip_log_has() { [ -f "$PELORA_CLIP_LOG" ] && grep -qx -- "$1" "$PELORA_CLIP_LOG"; }
sim_log_has() { [ -f "$E2E_DIR/sim.log" ] && grep -q -- " $1\$" "$E2E_DIR/sim.log"; }
sim_commands() { awk '{print $2}' "$E2E_DIR/sim.log"; }
# Lines of the clip log from line $1 on.
clips_since() { tail -n +"$1" "$PELORA_CLIP_LOG" 2>/dev/null; }
clip_count() { [ -f "$PELORA_CLIP_LOG" ] && wc -l <"$PELORA_CLIP_LOG" || echo 0; }
sim_count() { [ -f "$E2E_DIR/sim.log" ] && wc -l <"$E2E_DIR/sim.log" || echo 0; }

# screenshot FILE: the panel's window as a PNG.
screenshot() {
    need import
    import -window "$(pelora_window)" "$1" 2>/dev/null
}
# Number of distinct colours in an image: 1 means blank.
colours() { convert "$1" -format '%k' info: 2>/dev/null; }

# wait_exit PID SECONDS: waits for a child of this shell to end and sets
# EXIT_CODE; fails when it is still running after SECONDS.
wait_exit() {
    local pid=$1 limit=$2
    wait_for "$limit" eval '! kill -0 '"$pid"' 2>/dev/null || [ "$(ps -o stat= -p '"$pid"')" = Z ]' || return 1
    wait "$pid"
    EXIT_CODE=$?
}
