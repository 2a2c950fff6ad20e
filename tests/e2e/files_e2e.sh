#!/usr/bin/env bash
# The real programs and the files of their working directory. A memory file
# that is a FIFO neither holds the panel at start nor keeps its close box
# from ending it; a FIFO pelora.cfg does not hold Koravin. The panel's save
# of savmem.dat and Koravin's rewrite of pelora.cfg reach the disk before
# the rename, and the directory after it (seen with strace).
source "$(dirname "$0")/../support/e2e.sh"
CLOSER=$(realpath "${2:?x11_close tool}")
need strace sox

start_xvfb
make_quick_clips
write_config
start_radio
cd "$E2E_DIR" || fail "no working directory"

# synced_rename NAME TRACE: in strace's record, the last rename of NAME.new
# over NAME came after an fsync of NAME.new and was followed by an fsync of
# the directory.
synced_rename() {
    awk -v name="$1" '
        { sub(/^[0-9]+ +/, ""); gsub(/ +/, " ") }
        index($0, "openat(AT_FDCWD, \"" name ".new\"") == 1 { fd = $NF; synced = 0 }
        fd != "" && $0 == "fsync(" fd ") = 0" { synced = 1 }
        index($0, "rename(\"" name ".new\", \"" name "\") = 0") == 1 { renamed = synced; after = 1; dirfd = ""; ok = 0; next }
        after && /^openat\(AT_FDCWD, "\.", O_RDONLY\|O_CLOEXEC\|O_DIRECTORY\)/ { dirfd = $NF }
        after && dirfd != "" && $0 == "fsync(" dirfd ") = 0" { ok = renamed; after = 0 }
        END { exit ok ? 0 : 1 }' "$2"
}

# --- a FIFO savmem.dat: said, left as it is, and the close box still works
mkfifo savmem.dat
start_pelora
wait_for 20 has_window || fail "no window with a FIFO savmem.dat"
wait_for 20 clip_log_has connected || fail "no first contact with a FIFO savmem.dat"
clip_log_has memnr || fail "the unreadable memory file was not said"
"$CLOSER" "$(pelora_window)"
wait_exit "$PELORA_PID" 20 || fail "the panel did not end on the close request"
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE"
[ -p savmem.dat ] || fail "savmem.dat is no longer the FIFO"
grep -q '^pelora: savmem.dat is not a regular file (a FIFO)' pelora.out || fail "standard error: $(cat pelora.out)"
rm -f savmem.dat clips.log

# --- the panel's save at shutdown reaches the disk
(exec strace -f -qq -o "$E2E_DIR/panel.trace" -e trace=openat,fsync,rename "$E2E_BUILD/pelora") >pelora.out 2>&1 &
PELORA_PID=$!
E2E_PIDS+=($PELORA_PID)
wait_for 30 has_window || fail "no window under strace"
wait_for 30 clip_log_has connected || fail "no first contact under strace"
"$CLOSER" "$(pelora_window)"
wait_exit "$PELORA_PID" 30 || fail "the panel under strace did not end"
grep -q '^PELORA v2.3c   2.9f 4' savmem.dat || fail "savmem.dat not written"
synced_rename savmem.dat panel.trace || fail "savmem.dat: no fsync before and after the rename: $(grep -E 'savmem|fsync|"\."' panel.trace | tail -n 8)"

# --- Koravin: its rewrite reaches the disk; a FIFO pelora.cfg does not hold it
radio_control quit
wait_for 10 eval '! test -L "$E2E_DIR/COM3"' || fail "radiosim did not quit"
"$E2E_BUILD/radiosim" --link "$E2E_DIR/COM3" --stdin-ignore >finder-sim.out 2>&1 &
E2E_PIDS+=($!)
wait_for 10 test -L "$E2E_DIR/COM3" || fail "radiosim made no COM3 link"
rm -f clips.log
timeout 60 strace -f -qq -o "$E2E_DIR/finder.trace" -e trace=openat,fsync,rename "$E2E_BUILD/koravin" \
    </dev/null >console.out 2>console.err || fail "koravin: exit code $?"
[ "$(head -n 2 pelora.cfg)" = "$(printf 'com=3\r\nspeed=115200\r')" ] || fail "pelora.cfg: $(od -c pelora.cfg | head -n 3)"
synced_rename pelora.cfg finder.trace || fail "pelora.cfg: no fsync before and after the rename"

rm -f pelora.cfg clips.log
mkfifo pelora.cfg
timeout 60 "$E2E_BUILD/koravin" </dev/null >console.out 2>console.err
rc=$?
[ $rc = 124 ] && fail "koravin waited on a FIFO pelora.cfg"
# Found the radio, but wrote nothing: the exit code says so.
[ $rc = 1 ] || fail "koravin with a FIFO pelora.cfg: exit code $rc"
[ "$(tail -n 1 clips.log)" = cfnw ] || fail "koravin said: $(tr '\n' ' ' <clips.log)"
[ -p pelora.cfg ] || fail "pelora.cfg is no longer the FIFO"
grep -q '^koravin: pelora.cfg is not a regular file (a FIFO)' console.err || fail "standard error: $(cat console.err)"
echo "PASS"
