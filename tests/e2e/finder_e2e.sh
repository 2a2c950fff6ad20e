#!/bin/bash
# Koravin end to end: the real program, in a scratch working directory whose
# only serial port is COM5, a link to build/radiosim's pseudo-terminal that
# answers at 19200 baud only. Checks the console text, the rewritten
# pelora.cfg and the clips asked for. Usage: finder_e2e.sh BUILD_DIR
set -u

build=$(cd "${1:?usage: finder_e2e.sh BUILD_DIR}" && pwd) || exit 1
tmp=$(mktemp -d)
run="$tmp/run"
sim_pid=
started=$(date +%s%N)

cleanup() {
    if [ -n "$sim_pid" ]; then
        kill "$sim_pid" 2>/dev/null
        wait "$sim_pid" 2>/dev/null
    fi
    rm -rf "$tmp"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    for f in console.out console.err clips.log radio.log sim.out; do
        [ -f "$tmp/$f" ] && { echo "--- $f" >&2; cat -A "$tmp/$f" >&2; }
    done
    exit 1
}

crlf() { printf '%s\r\n' "$@"; }

for program in koravin radiosim; do
    [ -x "$build/$program" ] || fail "$build/$program is not built"
done
command -v sox >/dev/null || fail "sox is needed to make the pause clip"

mkdir -p "$run/wave"
cd "$run" || fail "no working directory"
sox -n -r 22050 -c 1 -b 16 wave/delay.wav trim 0 0.05 || fail "sox could not make wave/delay.wav"
settings=("power=100" "swr=0" "tun=0" "topband=7" "switch=0" "debug=0")
crlf "com=1" "speed=1200" "${settings[@]}" > pelora.cfg
# A second port entry that leads nowhere: the directory keeps its own port
# list even if the simulator's link went away, so the scan can never fall
# back to the machine's serial devices (/dev/ttyS0 is the kernel console).
ln -s "$tmp/absent" COM9

"$build/radiosim" --baud 19200 --link "$run/COM5" --log "$tmp/radio.log" --stdin-ignore \
    > "$tmp/sim.out" 2>&1 &
sim_pid=$!
timeout 10 bash -c "until [ -L '$run/COM5' ]; do sleep 0.02; done" ||
    fail "radiosim made no COM5 link within 10 s"

# The port's own speed before the scan: Koravin must leave it so.
stty -F "$run/COM5" 4800 || fail "stty could not set the pty's speed"

PELORA_CLIP_LOG="$tmp/clips.log" SDL_AUDIODRIVER=dummy \
    timeout 60 "$build/koravin" < /dev/null > "$tmp/console.out" 2> "$tmp/console.err"
rc=$?
[ "$rc" -eq 124 ] && fail "koravin did not finish within 60 s"
[ "$rc" -eq 0 ] || fail "koravin exit code $rc"

[ "$(cat "$tmp/console.out")" = "$(crlf "*** Koravin V1.0d ***" "Com: 5 " "Radio found on COM5 at 19200 baud." \
    "pelora.cfg updated: com=5, speed=19200.")" ] || fail "console output"
speed=$(stty -F "$run/COM5" speed)
[ "$speed" = 4800 ] || fail "the probed port was left at $speed baud"

# The file keeps its name and lines 3 to 8; nothing else is left behind.
[ "$(cat pelora.cfg)" = "$(crlf "com=5" "speed=19200" "${settings[@]}")" ] ||
    fail "pelora.cfg not rewritten as expected"
[ "$(ls -A | tr '\n' ' ')" = "COM5 COM9 pelora.cfg wave " ] ||
    fail "unexpected entries in the working directory: $(ls -A | tr '\n' ' ')"

# Four probes on port 5 (115200, 57600 and 38400 unanswered, then 19200),
# each with two pauses, then the result.
expected_clips=(korv 1 point 0 kors fcps
    delay delay delay delay delay delay delay delay
    radiofound 5 speed 1 9 2 0 0 baud delay delay cfuep)
[ "$(cat "$tmp/clips.log")" = "$(printf '%s\n' "${expected_clips[@]}")" ] ||
    fail "clips asked for"

# The radio heard ";;;" and "FA;" at each of the four speeds.
[ "$(awk '{print $2}' "$tmp/radio.log" | tr -d '\n')" = "$(printf ';;;FA;%.0s' 1 2 3 4)" ] ||
    fail "probes the radio received"

echo "finder e2e passed in $(( ($(date +%s%N) - started) / 1000000 )) ms"
