#!/usr/bin/env bash
# SIGKILL at random moments while a file is being saved: the panel's
# savmem.dat at its shutdown, or Koravin's rewrite of pelora.cfg. Each
# fsync is held a second (a preloaded library, which also marks where the
# save stands), and the kills take turns: one while the temporary file is
# being flushed, before the rename, the next while the directory is, after
# it; each lands at a random moment after its mark is seen. After each kill
# the file is the old one or the new one, whole: the old one where the kill
# came before the temporary file was flushed, the new one where the rename
# was done. The marks, not the timing, decide what is expected, so a busy
# machine only moves kills from one side to the other.
#   kill_saves.sh BUILD X11_CLOSE PRELOAD panel|koravin [KILLS]
source "$(dirname "$0")/../support/e2e.sh"
source "$(dirname "$0")/faults.sh"
CLOSER=$(realpath "${2:?x11_close tool}")
PRELOAD=$(realpath "${3:?fault preload library}")
which=${4:?panel or koravin}
kills=${5:-200}
need sox
# The sanitizers' runtime wants to be the first library; here it is not.
export ASAN_OPTIONS="verify_asan_link_order=0:${ASAN_OPTIONS:-}"

make_quick_clips

# The old files: LF line ends, which every save turns into CR LF.
old_memory() { sample_memory_file $'\n'; }
old_config() { printf 'com=9\nspeed=4800\npower=100\nswr=0\ntun=0\ntopband=7\nswitch=0\ndebug=0\n'; }

# slowed PROGRAM: runs it in the current directory with each fsync held
# a second, marking save.file, save.synced and save.dir; PROGRAM_PID is its
# pid.
slowed() {
    rm -f save.file save.synced save.dir
    PELORA_SLOW_FSYNC_MS=1000 PELORA_FSYNC_MARK="$PWD/save" LD_PRELOAD="$PRELOAD" "$@" >>program.out 2>&1 </dev/null &
    PROGRAM_PID=$!
}

nap() { read -r -t "$1" -u 9 || true; }

panel_window() { xdotool search --all --pid "$1" --name 'Kenwood TS Front Panel' 2>/dev/null | head -n 1; }

# prepare DIR: the old file, and the new one that a save makes of it.
prepare() {
    mkdir -p "$1"
    cd "$1" || fail "no directory $1"
    ln -s "$E2E_DIR/wave" wave
    if [ "$which" = panel ]; then
        printf 'com=3\r\nspeed=9600\r\npower=100\r\nswr=0\r\ntun=0\r\ntopband=7\r\nswitch=0\r\ndebug=0\r\n' >pelora.cfg
        ln -s /nonexistent COM3  # the only port: none that opens
        old_memory >old
        cp old savmem.dat
        "$E2E_BUILD/pelora" >>program.out 2>&1 &
        local pid=$!
        wait_for 20 eval 'w=$(panel_window '"$pid"'); [ -n "$w" ]' || fail "no window"
        "$CLOSER" "$w"
        wait_exit "$pid" 20 || fail "the panel did not end"
    else
        "$E2E_BUILD/radiosim" --link "$PWD/COM3" --stdin-ignore >sim.out 2>&1 </dev/null &
        echo $! >radiosim.pid
        wait_for 10 test -L COM3 || fail "radiosim made no COM3 link"
        old_config >old
        cp old pelora.cfg
        "$E2E_BUILD/koravin" </dev/null >>program.out 2>&1 || fail "koravin failed"
    fi
    cp "$target" new
    cmp -s old new && fail "the old and new $target are the same"
}

begin_save() {
    cp old "$target"
    rm -f "$target.new"
    if [ "$which" = panel ]; then
        slowed "$E2E_BUILD/pelora"
        wait_for 20 eval 'w=$(panel_window $PROGRAM_PID); [ -n "$w" ]' || fail "no window"
        "$CLOSER" "$w"
    else
        slowed "$E2E_BUILD/koravin"
    fi
}

# worker N COUNT: COUNT kills in its own directory; writes "old new".
worker() {
    # The test's own clean-up (Xvfb, the radio) is not the worker's.
    trap - EXIT
    prepare "$E2E_DIR/w$1"
    # A pipe nobody writes: reading it with a time-out sleeps in the shell.
    mkfifo nap.fifo
    exec 9<>nap.fifo
    local old_kept=0 new_kept=0 i stage
    for i in $(seq 1 "$2"); do
        begin_save
        # Odd kills in the temporary file's flush, even ones in the
        # directory's.
        stage=$([ $((i % 2)) = 1 ] && echo file || echo dir)
        # Polled closely and without starting processes: the moment counts.
        t=0
        while [ ! -e "save.$stage" ] && [ $t -lt 3000 ]; do
            nap 0.01
            t=$((t + 1))
        done
        [ -e "save.$stage" ] ||
            fail "worker $1, kill $i: no save reached its $stage flush (window $w: $(xdotool getwindowname "$w" 2>&1) of pid $(xdotool getwindowpid "$w" 2>&1), program $PROGRAM_PID: $(ps -o stat=,wchan= -p "$PROGRAM_PID"); $(tail -n 2 program.out | tr '\n' ' '))"
        printf -v delay '0.%03d' $((RANDOM % 300))
        nap "$delay"
        kill -KILL "$PROGRAM_PID" 2>/dev/null
        wait "$PROGRAM_PID" 2>/dev/null
        if cmp -s "$target" old; then
            [ -e save.dir ] && fail "worker $1, kill $i: the rename was done, yet $target is the old file"
            old_kept=$((old_kept + 1))
        elif cmp -s "$target" new; then
            [ -e save.synced ] || fail "worker $1, kill $i: $target is the new file before the temporary one was flushed"
            new_kept=$((new_kept + 1))
        else
            fail "worker $1, kill $i: $target is neither the old nor the new file: $(od -c "$target" | head -n 5)"
        fi
    done
    [ "$which" = koravin ] && kill "$(cat radiosim.pid)"
    echo "$old_kept $new_kept" >result
}

if [ "$which" = panel ]; then
    target=savmem.dat
    start_xvfb
else
    target=pelora.cfg
fi
# Koravin mostly waits out its probe's read time-out: more of it side by side.
workers=${WORKERS:-$([ "$which" = koravin ] && echo 8 || echo 4)}
pids=()
for n in $(seq 1 $workers); do
    (worker "$n" $(((kills + workers - 1) / workers))) &
    pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid" || fail "a worker failed"; done
read -r old_kept new_kept < <(cat "$E2E_DIR"/w*/result | awk '{o += $1; n += $2} END {print o, n}')
echo "$((old_kept + new_kept)) kills of $which during saves of $target: $old_kept left the old file," \
    "$new_kept the new one, all whole"
[ "$old_kept" -gt 0 ] && [ "$new_kept" -gt 0 ] || fail "the kills did not land on both sides of the rename"
echo "PASS"
