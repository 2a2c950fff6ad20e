#!/usr/bin/env bash
# Files the panel cannot write: its working directory read-only (the panel
# run as an unprivileged user), a full disk (a tiny tmpfs where mounting is
# allowed, else a preloaded write failure), a FIFO named debug.dat. The
# panel starts, says what it could not save, answers keys, ends cleanly, and
# the files that were there are as they were.
#   files.sh BUILD X11_CLOSE PRELOAD   (FAULTS_NO_TMPFS=1: the preload even
#                                       where a tmpfs could be mounted)
source "$(dirname "$0")/../support/e2e.sh"
source "$(dirname "$0")/faults.sh"
PRELOAD=$(realpath "${3:?fault preload library}")
export ASAN_OPTIONS="verify_asan_link_order=0:${ASAN_OPTIONS:-}"
need setpriv

# In a mount namespace of its own, where a tmpfs can be mounted.
if [ -z "${FILES_IN_NAMESPACE:-}" ] && unshare -m true 2>/dev/null; then
    trap - EXIT
    rm -rf "$E2E_DIR"
    exec unshare -m env FILES_IN_NAMESPACE=1 "$0" "$@"
fi

start_xvfb
make_quick_clips
chmod 755 "$E2E_DIR"
start_radio

said() { grep -cx "$1" "$PELORA_CLIP_LOG"; }

# run_in DIR [USER]: the panel in DIR, as USER when given.
run_in() {
    local dir=$1 as=${2:-}
    : >"$PELORA_CLIP_LOG"
    if [ -n "$as" ]; then
        (cd "$dir" && exec setpriv --reuid="$as" --regid="$as" --clear-groups env HOME="$E2E_DIR/home" \
            "$E2E_BUILD/pelora") >"$E2E_DIR/pelora.out" 2>&1 &
    else
        (cd "$dir" && exec "$E2E_BUILD/pelora") >"$E2E_DIR/pelora.out" 2>&1 &
    fi
    PELORA_PID=$!
    E2E_PIDS+=($PELORA_PID)
    wait_for 20 has_window || fail "$dir: no window"
    wait_for 30 clip_log_has connected || fail "$dir: no first contact"
}

# A working directory with the configuration, the clips and the port.
workdir() {
    mkdir -p "$1"
    printf 'com=3\r\nspeed=9600\r\npower=100\r\nswr=0\r\ntun=0\r\ntopband=7\r\nswitch=0\r\ndebug=%s\r\n' "${2:-0}" \
        >"$1/pelora.cfg"
    ln -sfn "$E2E_DIR/wave" "$1/wave"
    ln -sfn "$E2E_DIR/COM3" "$1/COM3"
}

saved_channel() {
    local before
    before=$(clip_count)
    send_keys c 1
    wait_for 20 eval '[ -n "$(clips_since $((before + 1)) | grep -x -e ok -e memns)" ]' || fail "C 1 was not answered"
    clips_since $((before + 1)) | grep -x -e ok -e memns | tail -n 1
}

fingerprint() { (cd "$1" && find . -printf '%p %y %s %m\n' | sort && cat savmem.dat 2>/dev/null | md5sum); }

# --- a read-only working directory, the panel run as nobody
mkdir -p "$E2E_DIR/home" && chown 65534:65534 "$E2E_DIR/home"
chmod 666 "$E2E_DIR/sim.log" 2>/dev/null
touch "$PELORA_CLIP_LOG" && chmod 666 "$PELORA_CLIP_LOG"
chmod 666 "$(readlink -f "$E2E_DIR/COM3")"
ro="$E2E_DIR/readonly"
workdir "$ro"
sample_memory_file >"$ro/savmem.dat"
chmod 555 "$ro"
before=$(fingerprint "$ro")
run_in "$ro" 65534
[ "$(saved_channel)" = memns ] || fail "read-only directory: C 1 did not say the save failed"
survived
closes_cleanly_as_is() {
    "$E2E_BUILD/x11_close" "$(pelora_window)"
    wait_exit "$PELORA_PID" 30 || fail "$1: the panel did not end"
    [ "$EXIT_CODE" = 0 ] || fail "$1: exit code $EXIT_CODE"
}
closes_cleanly_as_is "read-only directory"
[ "$(fingerprint "$ro")" = "$before" ] || fail "the read-only directory changed"
grep -q '^pelora: savmem.dat' "$E2E_DIR/pelora.out" || fail "read-only directory: nothing on standard error"
echo "read-only directory: the failed saves were said, nothing changed"

# --- a full disk
full="$E2E_DIR/full"
workdir "$full" 1
if [ -n "${FILES_IN_NAMESPACE:-}" ] && [ -z "${FAULTS_NO_TMPFS:-}" ] && mount -t tmpfs -o size=256k tmpfs "$full" 2>/dev/null; then
    workdir "$full" 1
    how="a full tmpfs"
    unset PELORA_FULL_DISK_DIR
else
    how="a preloaded write failure"
    export PELORA_FULL_DISK_DIR="$full" PELORA_FULL_DISK_WHEN="$E2E_DIR/full-now" LD_PRELOAD="$PRELOAD"
fi
run_in "$full"
send_keys F1
wait_for 10 sim_log_has "PA1;" || fail "F1 did not reach the radio"
memory_file_whole "$full/savmem.dat" || fail "no whole memory file before the disk filled"
cp "$full/savmem.dat" "$E2E_DIR/before.dat"
[ "$how" = "a full tmpfs" ] && { dd if=/dev/zero of="$full/filler" bs=4k 2>/dev/null; true; }
[ "$how" = "a full tmpfs" ] || touch "$E2E_DIR/full-now"
[ "$(saved_channel)" = memns ] || fail "full disk ($how): C 1 did not say the save failed"
survived
# On a tmpfs the log's last page was given before the disk filled: its
# writes fail once the polling has filled that page.
wait_for 30 eval '[ "$(said lognw)" -ge 1 ]' || fail "full disk: the debug log's failure was not said"
closes_cleanly_as_is "full disk"
cmp -s "$full/savmem.dat" "$E2E_DIR/before.dat" || fail "full disk: savmem.dat changed"
unset LD_PRELOAD PELORA_FULL_DISK_DIR PELORA_FULL_DISK_WHEN
echo "full disk ($how): the failed saves were said, savmem.dat kept whole"

# --- a FIFO debug.dat
fifo="$E2E_DIR/fifo"
workdir "$fifo" 1
mkfifo "$fifo/debug.dat"
run_in "$fifo"
[ "$(said lognw)" = 1 ] || fail "FIFO debug.dat: not said once"
survived
closes_cleanly_as_is "FIFO debug.dat"
[ -p "$fifo/debug.dat" ] || fail "debug.dat is no longer the FIFO"
echo "FIFO debug.dat: said, left alone, the panel ran"
echo "PASS"
