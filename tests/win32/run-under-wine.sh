#!/usr/bin/env bash
# The Windows programs under Wine. Cross-builds pelora.exe, koravin.exe and
# the back end's test program into WIN32_BUILD_DIR, runs the test program,
# then the real pelora.exe under Xvfb against the native build's radiosim
# on COM3, then koravin.exe finding that radio and rewriting pelora.cfg,
# then the Windows zip from its unpacked folder (windows_zip.sh).
#   run-under-wine.sh WIN32_BUILD_DIR NATIVE_BUILD_DIR
# Exit 77 (skipped) when Wine, mingw-w64 or a tool is missing. Every wait
# is a condition polled with a bound.
set -u

WIN32_BUILD=${1:?usage: run-under-wine.sh WIN32_BUILD_DIR NATIVE_BUILD_DIR}
NATIVE_BUILD=${2:?usage: run-under-wine.sh WIN32_BUILD_DIR NATIVE_BUILD_DIR}
SOURCE=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
SCRIPT="$SOURCE/tests/win32/run-under-wine.sh"

skip() {
    echo "SKIP: $*"
    exit 77
}

WINE64=$(command -v wine64 || echo /usr/lib/wine/wine64)
WINESERVER=$(command -v wineserver || echo /usr/lib/wine/wineserver)
[ -x "$WINE64" ] && [ -x "$WINESERVER" ] || skip "Wine is not installed (wine wine64)"
command -v x86_64-w64-mingw32-g++-posix >/dev/null || skip "mingw-w64 is not installed (g++-mingw-w64-x86-64)"
for tool in cmake unshare mount; do
    command -v "$tool" >/dev/null || skip "$tool is missing"
done

# Wine gives the machine's serial devices COM names at every start, and
# /dev/ttyS0 is the kernel console here: the programs run in a mount
# namespace of their own where every such device is /dev/null.
if [ -z "${PELORA_WINE_NAMESPACE:-}" ]; then
    if [ "$(id -u)" = 0 ]; then ns=(unshare -m --propagation private); else ns=(unshare -r -m --propagation private); fi
    "${ns[@]}" true 2>/dev/null || skip "no mount namespace to keep Wine away from the serial devices"
    PELORA_WINE_NAMESPACE=1 exec "${ns[@]}" bash "$SCRIPT" "$@"
fi
for device in /dev/ttyS* /dev/ttyUSB* /dev/ttyACM*; do
    [ -e "$device" ] || continue
    mount --bind /dev/null "$device" || { echo "FAIL: could not hide $device"; exit 1; }
done

started=$SECONDS
mkdir -p "$WIN32_BUILD" || exit 1
WIN32_BUILD=$(cd "$WIN32_BUILD" && pwd)
source "$SOURCE/tests/support/e2e.sh" "$NATIVE_BUILD"
[ -x "$E2E_BUILD/radiosim" ] || fail "$E2E_BUILD/radiosim is not built"
need Xvfb xdotool sox

export WINEPREFIX="$E2E_DIR/prefix" WINEDEBUG=-all
# No Mono or Gecko installer, no menu entries in the home directory, and no
# sound drivers: the machine has no sound device, and the ALSA driver
# would only fill the logs saying so.
export WINEDLLOVERRIDES="mscoree=;mshtml=;winemenubuilder.exe=d;winealsa.drv=d;winepulse.drv=d"
wine_cleanup() {
    "$WINESERVER" -k 2>/dev/null
    e2e_cleanup
}
trap wine_cleanup EXIT
wine() { "$WINE64" "$@"; }

# --- the cross build, while Wine makes its prefix
wine wineboot -i >"$E2E_DIR/wineboot.log" 2>&1 &
wineboot_pid=$!
build_start=$SECONDS
"$SOURCE/tests/win32/cross-build.sh" "$WIN32_BUILD" >"$E2E_DIR/cross.log" 2>&1 ||
    { tail -n 30 "$E2E_DIR/cross.log"; fail "cross build"; }
echo "cross build: $((SECONDS - build_start)) s"
for exe in "$WIN32_BUILD/pelora.exe" "$WIN32_BUILD/koravin.exe" "$WIN32_BUILD/tests/win32_platform_test.exe"; do
    [ -f "$exe" ] || fail "$exe was not built"
done
wait "$wineboot_pid" || { cat "$E2E_DIR/wineboot.log"; fail "wineboot"; }

# COM3: the panel's radio; COM5: the test program's. Wine makes the
# dosdevices links from these at its next start.
wine reg add 'HKLM\Software\Wine\Ports' /v COM3 /t REG_SZ /d "$E2E_DIR/COM3" /f >/dev/null 2>&1 || fail "reg add COM3"
wine reg add 'HKLM\Software\Wine\Ports' /v COM5 /t REG_SZ /d "$E2E_DIR/COM5" /f >/dev/null 2>&1 || fail "reg add COM5"
"$WINESERVER" -w

start_xvfb
make_quick_clips

# --- the back end's test program. Windows that no window manager looks
# after: otherwise Wine waits two seconds for one at every DestroyWindow.
unit_start=$SECONDS
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
"$E2E_BUILD/radiosim" --link "$E2E_DIR/COM5" --log "$E2E_DIR/sim5.log" --stdin-ignore >"$E2E_DIR/sim5.out" 2>&1 &
UNIT_RADIO_PID=$!
E2E_PIDS+=($UNIT_RADIO_PID)
wait_for 10 test -L "$E2E_DIR/COM5" || fail "radiosim made no COM5 link"
(cd "$E2E_DIR" && PELORA_TEST_COM=5 timeout 300 "$WINE64" "$WIN32_BUILD/tests/win32_platform_test.exe") \
    >"$E2E_DIR/unit.out" 2>&1
rc=$?
grep -E '^\[  (FAILED|SKIPPED) |^\[  PASSED|^\[=+\] [0-9]+ tests' "$E2E_DIR/unit.out"
[ $rc = 0 ] || { grep -A 12 ': Failure' "$E2E_DIR/unit.out"; tail -n 60 "$E2E_DIR/unit.out"; fail "win32_platform_test.exe exit code $rc"; }
wine reg delete 'HKCU\Software\Wine\X11 Driver' /v Managed /f >/dev/null 2>&1
kill "$UNIT_RADIO_PID" 2>/dev/null
echo "test program: $((SECONDS - unit_start)) s"

# --- pelora.exe against the simulated radio
panel_start=$SECONDS
rm -f "$PELORA_CLIP_LOG"
write_config 1 0
rigctl_port=$(free_tcp_port 2>/dev/null)
[ -n "$rigctl_port" ] && printf 'rigctl=%s\r\n' "$rigctl_port" >>"$E2E_DIR/pelora.cfg"
start_radio
(cd "$E2E_DIR" && exec "$WINE64" "$WIN32_BUILD/pelora.exe") >"$E2E_DIR/pelora.out" 2>&1 &
PELORA_PID=$!
E2E_PIDS+=($PELORA_PID)
wait_for 60 has_window || fail "no window with the panel's caption"
wait_for 60 clip_log_has connected || fail "no first contact"
contact=$(tr '\n' ' ' <"$PELORA_CLIP_LOG" | sed 's/delay //g')
[ "$contact" = "pel 2 point 9 lsb.wav 7 point 1 mhz connected " ] || fail "first contact said: $contact"
# The start-up tune and mode, then the first-contact reads.
first=$(sim_commands | head -n 2 | tr '\n' ' ')
[ "$first" = "FA00007100000; MD1; " ] || fail "start-up commands: $first"
sim_commands | grep -qx 'ID;' || fail "the radio was not identified"

# The 50 ms timer: polls keep coming.
sleep 0.5
before=$(sim_count)
sleep 2
rate=$((($(sim_count) - before) / 2))
echo "poll rate under Wine: $rate queries per second"
[ "$rate" -ge 10 ] || fail "the panel polls $rate queries a second"

# The network control port on Winsock, with Hamlib's rigctl as the client.
if [ -n "$rigctl_port" ] && command -v rigctl >/dev/null; then
    rig() { timeout 20 rigctl -m 2 -r "127.0.0.1:$rigctl_port" "$@" 2>/dev/null; }
    [ "$(rig f)" = 7100000 ] || fail "rigctl f under Wine read: $(rig f)"
    [ "$(rig F 7074000 f)" = 7074000 ] || fail "rigctl F under Wine"
    wait_for 10 sim_log_has "FA00007074000;" || fail "F under Wine sent no FA00007074000;"
    echo "network control port under Wine: f and F answered"
fi

# Keys typed into the window reach the panel as Windows key codes.
send_keys F1
wait_for 10 sim_log_has "PA1;" || fail "F1 sent no PA1"
send_keys m
wait_for 10 sim_log_has "MD2;" || fail "M sent no MD2"
wait_for 10 clip_log_has usb.wav || fail "M did not say usb"

# The radio's port pulled away and brought back: contact is said lost, and
# the port is opened again and the radio announced when it returns.
lost_before=$(grep -cx connlost "$PELORA_CLIP_LOG")
connected_before=$(grep -cx connected "$PELORA_CLIP_LOG")
radio_control quit
wait_for 10 eval '! test -L "$E2E_DIR/COM3"' || fail "radiosim did not quit"
wait_for 20 eval '[ "$(grep -cx connlost "$PELORA_CLIP_LOG")" -gt '"$lost_before"' ]' ||
    fail "pelora.exe did not say the connection was lost"
start_radio
wait_for 30 eval '[ "$(grep -cx connected "$PELORA_CLIP_LOG")" -gt '"$connected_before"' ]' ||
    fail "pelora.exe did not connect again after the port came back"

if command -v import >/dev/null && command -v convert >/dev/null; then
    screenshot "$E2E_DIR/window.png"
    n=$(colours "$E2E_DIR/window.png")
    [ "${n:-0}" -gt 1 ] || fail "the window is blank ($n colours)"
fi
echo "window: $(xdotool getwindowgeometry "$(pelora_window)" | tr '\n' ' ')"

# The close box's request ends the run in order, exit code 0.
if [ -x "$E2E_BUILD/x11_close" ]; then
    "$E2E_BUILD/x11_close" "$(pelora_window)"
else
    send_keys alt+F4
fi
wait_exit "$PELORA_PID" 30 || fail "pelora.exe did not end on the close request"
[ "$EXIT_CODE" = 0 ] || fail "pelora.exe exit code $EXIT_CODE"
# The band the radio last reported: 20 m since the new radio came back.
grep -q '^PELORA v2.3c   2.9f 6' "$E2E_DIR/savmem.dat" || fail "memory file not written at exit"
tail -n 1 "$PELORA_CLIP_LOG" | grep -qx delay || fail "no pause at exit"
# Files are written byte for byte: CR LF, never the C library's CR CR LF.
[ "$(sed -n 2p "$E2E_DIR/debug.dat")" = $'Comport= 3  Speed= 9600 Baud\r' ] || fail "debug.dat line 2: $(sed -n 2p "$E2E_DIR/debug.dat" | od -c | head -n 2)"
grep -q $'\r\r' "$E2E_DIR/debug.dat" && fail "debug.dat has CR CR"
grep -qx 'TX=PA1;'$'\r' "$E2E_DIR/debug.dat" || fail "debug.dat has no TX=PA1; line"
echo "panel: $((SECONDS - panel_start)) s"

# --- koravin.exe finds the radio on COM3 at the one speed it answers
finder_start=$SECONDS
radio_control quit
wait_for 10 eval '! test -L "$E2E_DIR/COM3"' || fail "radiosim did not quit"
"$E2E_BUILD/radiosim" --baud 38400 --link "$E2E_DIR/COM3" --log "$E2E_DIR/finder-sim.log" --stdin-ignore \
    >"$E2E_DIR/finder-sim.out" 2>&1 &
FINDER_RADIO_PID=$!
E2E_PIDS+=($FINDER_RADIO_PID)
wait_for 10 test -L "$E2E_DIR/COM3" || fail "radiosim made no COM3 link"
# Any other port Wine knows leads to /dev/null here, never to a device.
for link in "$WINEPREFIX"/dosdevices/com*; do
    case "${link##*/}" in com3|com5) continue ;; esac
    [ "$(stat -L -c '%t:%T' "$link" 2>/dev/null)" = "1:3" ] || [ ! -e "$link" ] ||
        fail "${link##*/} leads to a real device: $(readlink "$link")"
done

settings=(power=100 swr=0 tun=0 topband=7 switch=0 debug=0)
crlf() { printf '%s\r\n' "$@"; }
# The COM names Wine gave the machine's serial devices open /dev/null here:
# Koravin passes them over as no serial port, which it prints and says.
# Which names those are depends on the machine, so they are left out of
# what is compared (COM3 is the radio's).
without_other_ports() { grep -av -E '^Com: ([0-24-9]|[0-9]{2,}) skipped: COM[0-9]+ is not a serial port\.'$'\r''?$'; }
clips_without_other_ports() { tr '\n' ' ' | sed -E 's/ports? ([0-9] )+(to ([0-9] )+)?notport //g'; }
crlf com=1 speed=1200 "${settings[@]}" >"$E2E_DIR/pelora.cfg"
rm -f "$PELORA_CLIP_LOG"
(cd "$E2E_DIR" && timeout 120 "$WINE64" "$WIN32_BUILD/koravin.exe") </dev/null >"$E2E_DIR/console.out" 2>"$E2E_DIR/console.err"
rc=$?
[ $rc = 0 ] || fail "koravin.exe exit code $rc"
[ "$(without_other_ports <"$E2E_DIR/console.out")" = "$(crlf "*** Koravin V1.0d ***" "Com: 3 " "Radio found on COM3 at 38400 baud." \
    "pelora.cfg updated: com=3, speed=38400.")" ] ||
    fail "console output: $(od -c "$E2E_DIR/console.out" | head -n 5)"
[ "$(cat "$E2E_DIR/pelora.cfg")" = "$(crlf com=3 speed=38400 "${settings[@]}")" ] ||
    fail "pelora.cfg: $(od -c "$E2E_DIR/pelora.cfg" | head -n 5)"
expected=(korv 1 point 0 kors fcps delay delay delay delay delay delay
    radiofound 3 speed 3 8 4 0 0 baud delay delay cfuep)
[ "$(clips_without_other_ports <"$PELORA_CLIP_LOG")" = "$(printf '%s ' "${expected[@]}")" ] ||
    fail "koravin said: $(tr '\n' ' ' <"$PELORA_CLIP_LOG")"
[ "$(awk '{print $2}' "$E2E_DIR/finder-sim.log" | tr -d '\n')" = ";;;FA;;;;FA;;;;FA;" ] ||
    fail "probes the radio received: $(awk '{print $2}' "$E2E_DIR/finder-sim.log" | tr '\n' ' ')"

# In a console window, "q" stops the scan at the next check. The radio
# answers at no speed of the list, so the scan would spend about twelve
# seconds on COM3 alone.
kill "$FINDER_RADIO_PID" 2>/dev/null
wait_for 10 eval '! test -L "$E2E_DIR/COM3"' || fail "radiosim did not end"
"$E2E_BUILD/radiosim" --baud 300 --link "$E2E_DIR/COM3" --log "$E2E_DIR/deaf-sim.log" --stdin-ignore \
    >"$E2E_DIR/deaf-sim.out" 2>&1 &
DEAF_RADIO_PID=$!
E2E_PIDS+=($DEAF_RADIO_PID)
wait_for 10 test -L "$E2E_DIR/COM3" || fail "radiosim made no COM3 link"
rm -f "$PELORA_CLIP_LOG"
cp "$E2E_DIR/pelora.cfg" "$E2E_DIR/found.cfg"
(cd "$E2E_DIR" && exec "$WINE64" wineconsole "$WIN32_BUILD/koravin.exe") >"$E2E_DIR/wineconsole.out" 2>&1 &
KORAVIN_PID=$!
E2E_PIDS+=($KORAVIN_PID)
probes() { awk '$2 == "FA;" { n++ } END { print n + 0 }' "$E2E_DIR/deaf-sim.log" 2>/dev/null || echo 0; }
wait_for 30 eval '[ "$(probes)" -ge 1 ]' || fail "koravin.exe in a console sent no probe"
console_window=$(xdotool search --name 'koravin\.exe' 2>/dev/null | head -n 1)
[ -n "$console_window" ] || fail "no console window"
xdotool windowfocus --sync "$console_window" >/dev/null 2>&1 || true
xdotool key q
wait_exit "$KORAVIN_PID" 10 || fail "q did not stop the scan"
[ "$EXIT_CODE" = 1 ] || fail "koravin.exe stopped with q: exit code $EXIT_CODE"
[ "$(probes)" -lt 8 ] || fail "the scan went through every speed of COM3"
said=$(clips_without_other_ports <"$PELORA_CLIP_LOG" | sed 's/delay //g')
[ "$said" = "korv 1 point 0 kors fcps fcstop " ] || fail "after q koravin said: $said"
cmp -s "$E2E_DIR/pelora.cfg" "$E2E_DIR/found.cfg" || fail "q changed pelora.cfg"
echo "finder: $((SECONDS - finder_start)) s"
kill "$DEAF_RADIO_PID" 2>/dev/null
wait_for 10 eval '! test -L "$E2E_DIR/COM3"' || fail "radiosim did not end"

# --- the network port on Winsock, through Debian's ser2net (RFC 2217):
# koravin.exe finds the radio's speed there and pelora.exe connects, says
# the bridge's loss and connects again when it is back.
if command -v ser2net >/dev/null && command -v ss >/dev/null; then
    network_start=$SECONDS
    source "$SOURCE/tests/support/network.sh"
    RADIO_LINK=$E2E_DIR/rig
    "$E2E_BUILD/radiosim" --baud 4800 --link "$RADIO_LINK" --log "$E2E_DIR/net-sim.log" --stdin-ignore \
        >"$E2E_DIR/net-sim.out" 2>&1 &
    E2E_PIDS+=($!)
    wait_for 10 test -L "$RADIO_LINK" || fail "radiosim made no link for ser2net"
    start_ser2net
    crlf "com=rfc2217://127.0.0.1:$RFC_PORT" speed=9600 "${settings[@]}" >"$E2E_DIR/pelora.cfg"
    rm -f "$PELORA_CLIP_LOG"
    (cd "$E2E_DIR" && timeout 120 "$WINE64" "$WIN32_BUILD/koravin.exe") </dev/null >"$E2E_DIR/net-console.out" 2>&1
    rc=$?
    [ $rc = 0 ] || fail "koravin.exe on the network port: exit code $rc: $(cat "$E2E_DIR/net-console.out")"
    [ "$(cat "$E2E_DIR/pelora.cfg")" = "$(crlf "com=rfc2217://127.0.0.1:$RFC_PORT" speed=4800 "${settings[@]}")" ] ||
        fail "koravin.exe wrote: $(cat -A "$E2E_DIR/pelora.cfg")"
    echo "koravin.exe found the radio through ser2net at 4800 baud"
    rm -f "$PELORA_CLIP_LOG"
    (cd "$E2E_DIR" && exec "$WINE64" "$WIN32_BUILD/pelora.exe") >"$E2E_DIR/net-pelora.out" 2>&1 &
    PELORA_PID=$!
    E2E_PIDS+=($PELORA_PID)
    wait_for 60 clip_log_has connected || fail "pelora.exe made no first contact through ser2net"
    stop_ser2net KILL
    wait_for 10 clip_log_has connlost || fail "pelora.exe did not say the bridge's loss"
    start_ser2net
    wait_for 15 eval '[ "$(grep -cx connected "$PELORA_CLIP_LOG")" -ge 2 ]' ||
        fail "pelora.exe did not connect again through ser2net"
    [ "$(grep -cx connlost "$PELORA_CLIP_LOG")" = 1 ] || fail "connection lost said more than once"
    send_keys q
    wait_exit "$PELORA_PID" 30 || fail "pelora.exe did not end on q"
    stop_ser2net
    echo "network port under Wine: $((SECONDS - network_start)) s"
fi

# --- the Windows zip, unpacked and run from its own folder
source "$SOURCE/tests/win32/windows_zip.sh"

echo "PASS in $((SECONDS - started)) s"
