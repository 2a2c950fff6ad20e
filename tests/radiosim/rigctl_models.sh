#!/usr/bin/env bash
# Hamlib's rigctld (Debian's 4.5.4) drives build/radiosim as one Kenwood
# model, through that model's own Hamlib driver: frequency, mode, VFO,
# split, PTT, the levels AF, RF, SQL, RFPOWER, MICGAIN, KEYSPD, STRENGTH,
# SWR, ALC, PREAMP and ATT, the functions NB, NR, COMP, VOX and ANF,
# get_info and dump_state. Every check the driver supports must pass; what
# the installed Hamlib itself cannot do is listed per model below with the
# reason, and must still fail (so the list stays true).
# Usage: rigctl_models.sh PATH-TO-RADIOSIM HAMLIB-MODEL KENWOOD-ID
# Exits 77 (skipped) only when rigctld is not installed.
set -u

radiosim=${1:?usage: rigctl_models.sh PATH-TO-RADIOSIM HAMLIB-MODEL KENWOOD-ID}
hamlib_model=${2:?hamlib model}
kenwood_id=${3:?kenwood id}
if ! command -v rigctld >/dev/null 2>&1; then
  echo "rigctld is not installed: skipped"
  exit 77
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/radiosim-rigctl-XXXXXX")
pids=()
failures=0
stop_all() {
  exec 9>&- 2>/dev/null
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null; done
}
trap 'stop_all; rm -rf "$work"' EXIT

fail() {
  echo "FAIL ($hamlib_model): $*"
  failures=$((failures + 1))
}

# Polls a shell condition every 50 ms for at most 10 s.
wait_for() {
  local tries=0
  while ! eval "$1"; do
    tries=$((tries + 1))
    [ "$tries" -gt 200 ] && return 1
    sleep 0.05
  done
}

# ---- what each model reads, and what its Hamlib 4.5.4 driver cannot do
#   s9, s0: S-meter readings of S9 and S0 on the model's scale; s0_db: what
#   the driver's table makes of S0
#   db: the driver's preamplifier and attenuator steps
#   swr2: the SWR meter reading of 2.0:1; alc, alc_level: an ALC reading and
#   what Hamlib makes of it
#   modes: modes set and read back
#   cannot: "check|reason" lines
case "$hamlib_model" in
  2031 | 2037)  # TS-590S, TS-590SG
    s9=15 s0=0 s0_db=-54 db=12 swr2=12 alc=15 alc_level=
    modes="LSB USB CW CWR AM FM RTTY PKTLSB PKTUSB PKTFM"
    cannot="get_level SQL|the driver's level read has no squelch form (kenwood.c answers Invalid parameter)
get_level SWR|the driver reads the SWR with RM1; as a query; the radio takes RM1; as a meter choice and answers the meters to RM; (later Hamlib reads RM;)
get_level ALC|likewise with RM3;
set_func ANF|the driver lists no ANF function for the TS-590S/SG
get_func ANF|likewise"
    [ "$hamlib_model" = 2037 ] && s0_db=-60 && cannot="get_level SQL|the driver's level read has no squelch form (kenwood.c answers Invalid parameter)
get_level SWR|the TS-590SG driver uses kenwood.c's level read, which has no SWR form
get_level ALC|likewise, no ALC form
get_level ATT|kenwood.c's attenuator read takes the answer RA0100 whole, as attenuator step 100
set_func ANF|the driver lists no ANF function for the TS-590S/SG
get_func ANF|likewise"
    ;;
  2014)  # TS-2000
    s9=15 s0=0 s0_db=-54 db=20 swr2=12 alc=15 alc_level=
    modes="LSB USB CW CWR AM FM RTTY"
    cannot="get_level SWR|the TS-2000 driver lists no SWR level (ts2000.c)
get_level ALC|the TS-2000 driver lists no ALC level (ts2000.c)
set_func VOX|the TS-2000 driver lists no VOX function (ts2000.c)
get_func VOX|likewise"
    ;;
  2028)  # TS-480
    s9=11 s0=0 s0_db=-60 db=12 swr2=8 alc=8 alc_level=2.000000
    modes="LSB USB CW CWR AM FM RTTY"
    cannot="set_func ANF|the TS-480 has no notch (its DSP has a beat canceller); the driver lists no ANF
get_func ANF|likewise"
    ;;
  2041)  # TS-890S
    s9=35 s0=0 s0_db=-54 db=12 swr2=23 alc=35 alc_level=1.000000
    modes="LSB USB CW CWR AM FM RTTY PKTLSB PKTUSB PKTFM PKTAM"
    cannot="set_level MICGAIN|the TS-890S driver lists no MICGAIN level (ts890s.c)
get_level MICGAIN|likewise
set_level PREAMP|the TS-890S driver lists no PREAMP level (ts890s.c)
get_level PREAMP|likewise
set_level ATT|the TS-890S driver lists no ATT level (ts890s.c)
get_level ATT|likewise
get_func COMP|the driver reads the processor with PR; the radio's read is PR0; (its set, PR0 + digit, the driver sends right)
set_func ANF|the TS-890S driver lists no ANF function (ts890s.c)
get_func ANF|likewise"
    ;;
  *) echo "unknown Hamlib model $hamlib_model"; exit 2 ;;
esac

# ---- the simulated radio and rigctld
: >"$work/control"
"$radiosim" --link "$work/rig" --id "$kenwood_id" --log "$work/log" --control "$work/control" \
  >"$work/out" 2>"$work/err" &
pids+=($!)
wait_for "[ -e '$work/rig' ]" || { fail "no link"; exit 1; }

# Appends control lines, then waits until the simulator has read them all.
control() {
  local before
  for line in "$@"; do echo "$line" >>"$work/control"; done
  before=$(grep -c '^status:' "$work/out" 2>/dev/null)
  echo status >>"$work/control"
  wait_for "[ \$(grep -c '^status:' '$work/out') -gt $before ]" || fail "control lines not taken: $*"
}
control "front AG0100;RG200;KS022;" "smeter $s9"
[ "$kenwood_id" = 024 ] && control "front AG100;"

port=""
for try in 1 2 3 4 5; do
  candidate=$((20000 + RANDOM % 20000))
  rigctld -m "$hamlib_model" -r "$work/rig" -s 115200 -T 127.0.0.1 -t "$candidate" \
    >"$work/rigctld.out" 2>&1 &
  pids+=($!)
  if wait_for "exec 9<>/dev/tcp/127.0.0.1/$candidate" 2>/dev/null; then port=$candidate; break; fi
done
[ -n "$port" ] || { fail "rigctld did not start"; cat "$work/rigctld.out"; exit 1; }

# ask COMMAND...: one command in rigctld's extended protocol; sets ANSWER to
# its value lines joined by "|" and RESULT to its RPRT code.
ask() {
  local line
  ANSWER="" RESULT=""
  printf '+\\%s\n' "$*" >&9
  read -r -t 60 line <&9 || { RESULT=timeout; return; }
  while read -r -t 60 line <&9; do
    case "$line" in
      RPRT*) RESULT=${line#RPRT }; return ;;
      *) ANSWER="${ANSWER:+$ANSWER|}${line#*: }" ;;
    esac
  done
  RESULT=timeout
}

cannot_reason() {
  echo "$cannot" | while IFS='|' read -r check reason; do
    [ "$check" = "$*" ] && { echo "$reason"; break; }
  done
}

# check COMMAND... [= EXPECTED]: the command must succeed (and its value be
# EXPECTED), unless it is on the model's list of what Hamlib cannot do, in
# which case it must fail.
check() {
  local args=() expected="" have_expected=0
  while [ $# -gt 0 ]; do
    if [ "$1" = "=" ]; then expected=$2; have_expected=1; break; fi
    args+=("$1"); shift
  done
  ask "${args[@]}"
  local reason
  reason=$(cannot_reason "${args[0]} ${args[1]:-}")
  [ -z "$reason" ] && reason=$(cannot_reason "${args[0]}")
  if [ -n "$reason" ]; then
    if [ "$RESULT" = 0 ]; then
      fail "${args[*]} works now; take it off the list ($reason)"
    else
      echo "cannot: ${args[*]} ($reason)"
    fi
    return
  fi
  if [ "$RESULT" != 0 ]; then
    # Hamlib waits 200 ms for a TS-2000's answer: on a machine under heavy
    # load a command may time out once; one that fails again is a fault.
    echo "retried: ${args[*]} (RPRT $RESULT)"
    sleep 1
    ask "${args[@]}"
  fi
  if [ "$RESULT" != 0 ]; then
    fail "${args[*]} answered RPRT $RESULT"
  elif [ "$have_expected" = 1 ] && [ "$ANSWER" != "$expected" ]; then
    fail "${args[*]} read '$ANSWER', expected '$expected'"
  else
    echo "ok: ${args[*]}${ANSWER:+ -> $ANSWER}"
  fi
}

sim_log_has() { grep -q " $1\$" "$work/log"; }

# Frequency, mode, VFO, split, PTT.
check set_freq 7074000
check get_freq = 7074000
sim_log_has "FA00007074000;" || fail "no FA00007074000; reached the radio"
for mode in $modes; do
  check set_mode "$mode" 0
  ask get_mode
  # Hamlib 4.5.4 names the FM and AM data modes FM-D and AM-D when it reads them.
  case "$mode" in PKTFM) read_as=FM-D ;; PKTAM) read_as=AM-D ;; *) read_as=$mode ;; esac
  [ "$RESULT" = 0 ] && [ "${ANSWER%%|*}" = "$read_as" ] || fail "mode $mode read back as '$ANSWER'"
done
check set_mode USB 0
check set_vfo VFOB
check get_vfo = VFOB
check set_vfo VFOA
check get_vfo = VFOA
check set_split_vfo 1 VFOB
check get_split_vfo = "1|VFOB"
check set_split_vfo 0 VFOA
check get_split_vfo = "0|VFOA"
check set_ptt 1
check get_ptt = 1
check set_ptt 0
check get_ptt = 0

# Levels: read first (AF as the radio's knob left it), then set and read back.
check get_level AF = 0.392157
check set_level AF 0.5
check get_level AF = 0.498039
check get_level RF
check set_level RF 0.5
# Half of RG 0-255 is 127; the TS-480's RF gain runs 0-100.
if [ "$hamlib_model" = 2028 ]; then check get_level RF = 0.500000; else check get_level RF = 0.498039; fi
check set_level SQL 0.2
check get_level SQL
check set_level RFPOWER 0.5
sim_log_has "PC050;" || fail "RFPOWER 0.5 sent no PC050;"
# For the TS-480 and TS-890S, Hamlib 4.5.4 scales the power by a maximum it
# takes from its cache of mode and frequency, which rigctld refreshes on its
# own time: the radio's PC050; above is the check; the read must succeed.
case "$hamlib_model" in
  2028 | 2041) check get_level RFPOWER ;;
  *) check get_level RFPOWER = 0.500000 ;;
esac
check set_level MICGAIN 0.5
check get_level MICGAIN = 0.500000
check set_level KEYSPD 25
check get_level KEYSPD = 25
check get_level STRENGTH = 0
control "smeter $s0"
check get_level STRENGTH = "$s0_db"
control "tx on" "swr $swr2" "alc $alc"
check get_level SWR = 2.000000
if [ -n "$alc_level" ]; then check get_level ALC = "$alc_level"; else check get_level ALC; fi
control "tx off"
check set_level PREAMP "$db"
check get_level PREAMP = "$db"
check set_level ATT "$db"
check get_level ATT = "$db"

# Functions.
for func in NB NR COMP VOX ANF; do
  check set_func "$func" 1
  check get_func "$func" = 1
  check set_func "$func" 0
  check get_func "$func" = 0
done

check get_info
check dump_state

if [ "$failures" -ne 0 ]; then
  echo "--- commands the simulator received (and the answers' count):"
  awk '{print $2}' "$work/log" | tr '\n' ' '
  echo
  exit 1
fi
echo "rigctld $hamlib_model interoperates with radiosim --id $kenwood_id"
