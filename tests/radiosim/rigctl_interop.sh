#!/bin/sh
# Hamlib's rigctl drives the radiosim program as a TS-590S (-m 2031) and as a
# TS-2000 (-m 2014): it sets and reads back the frequency and the mode, and
# reads the keyer speed, the AF gain and the S-meter the simulator was given.
# Usage: rigctl_interop.sh PATH-TO-RADIOSIM. Exits 77 (skipped) only when
# rigctl is not installed.
set -u

radiosim=${1:?usage: rigctl_interop.sh PATH-TO-RADIOSIM}
if ! command -v rigctl >/dev/null 2>&1; then
  echo "rigctl is not installed: skipped"
  exit 77
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/radiosim-rigctl-XXXXXX")
pid=""
failures=0

stop_simulator() {
  if [ -n "$pid" ]; then
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    pid=""
  fi
}
trap 'stop_simulator; rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# Polls a shell condition every 50 ms for at most 5 s.
wait_for() {
  tries=0
  while ! eval "$1"; do
    tries=$((tries + 1))
    if [ "$tries" -gt 100 ]; then
      return 1
    fi
    sleep 0.05
  done
}

# Appends control lines, then waits until the simulator has read them all:
# "status" is answered on its standard output after the lines before it.
control() {
  for line in "$@"; do
    echo "$line" >>"$work/control"
  done
  before=$(grep -c '^status:' "$work/out" 2>/dev/null)
  echo status >>"$work/control"
  wait_for "[ \$(grep -c '^status:' '$work/out') -gt $before ]" || fail "control lines not taken: $*"
}

# The lines rigctl printed, joined with "|".
run_rigctl() {
  timeout 120 rigctl -m "$hamlib_model" -r "$work/rig" -s 115200 "$@" 2>"$work/rigctl.err" |
    tr '\n' '|'
}

check_model() {
  hamlib_model=$1
  kenwood_id=$2
  : >"$work/control"
  : >"$work/out"
  "$radiosim" --link "$work/rig" --id "$kenwood_id" --log "$work/log" \
    --control "$work/control" >"$work/out" 2>"$work/err" &
  pid=$!
  wait_for "[ -e '$work/rig' ]" || { fail "$hamlib_model: no link"; stop_simulator; return; }

  control "front KS027;AG0128;FA00014074000;MD2;" "smeter 15"
  got=$(run_rigctl F 7074000 f M LSB 2400 m l KEYSPD l AF l STRENGTH)
  case "$got" in
    "7074000|LSB|"*"|27|0.501961|0|") ;;
    *) fail "$hamlib_model answered '$got'"; cat "$work/rigctl.err" ;;
  esac
  width=$(echo "$got" | cut -d'|' -f3)
  [ "$width" -gt 0 ] 2>/dev/null || fail "$hamlib_model: passband '$width' is not a width"

  # The sets reached the radio in its own command forms.
  grep -q ' FA00007074000;$' "$work/log" || fail "$hamlib_model: no FA00007074000; in the log"
  grep -q ' MD1;$' "$work/log" || fail "$hamlib_model: no MD1; in the log"
  control
  grep -q 'FA 7074000, .*mode 1,' "$work/out" || fail "$hamlib_model: radio state $(tail -1 "$work/out")"

  # A weaker signal reads lower than S9.
  control "smeter 0"
  weak=$(run_rigctl l STRENGTH | cut -d'|' -f1)
  [ "$weak" -lt 0 ] 2>/dev/null || fail "$hamlib_model: S0 read as '$weak' dB"

  stop_simulator
  [ ! -e "$work/rig" ] || fail "$hamlib_model: link left behind"
  if [ "$failures" -ne 0 ]; then
    echo "--- commands the simulator received:"
    cat "$work/log"
  fi
}

check_model 2031 021
check_model 2014 019

if [ "$failures" -ne 0 ]; then
  exit 1
fi
echo "rigctl interoperates with radiosim as TS-590S and TS-2000"
