#!/usr/bin/env python3
"""Replays client sequences against rigctld and the panel and compares the
answers line by line.

  side_by_side.py RIGCTLD_PORT PANEL_PORT TABLE_FILE RIGCTLD_RADIO_CONTROL_FILE

Sequences through Hamlib's client are run with `rigctl -m 2 set_cache 0`,
one process per sequence, and compared by the lines rigctl prints (each
value it got back); raw sequences are sent line by line over TCP and
compared by the bytes answered to each line.
"""
import re
import socket
import subprocess
import sys
import time

rigctld_port, panel_port, table_file, rig_control = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3], sys.argv[4]

# Both radios first go to the same state: the panel's through its control
# port, rigctld's radio through the simulator's front panel (rigctld 4.5.4
# switches the radio's data mode off, DA0, only when it has read it on, so
# "M USB" after another client's PKTUSB can leave the radio in PKTUSB).
PREPARE = "F 14074000 M USB 2400 S 0 VFOA"
FRONT = "front FA00014074000;MD2;DA0;SH07;FR0;FT0;\n"

# Through Hamlib's client: the sequences each program's calls make
# (rigctld-facts, client sequences), the cache off so every read reaches the daemon.
THROUGH_HAMLIB = [
    ("WSJT-X start and poll", "v v m f F 14074055 f F 14074000 v s f m t v s f m t"),
    ("WSJT-X transmit, Split None", "F 14074000 m M PKTUSB -1 F 14074000 M PKTUSB -1 T 3 v s f m t l RFPOWER T 0 v s f m t"),
    ("WSJT-X Split Rig", "v S 1 VFOB I 14075000 X PKTUSB -1 S 1 VFOB T 3 v s f t l RFPOWER T 0 v s f f m t v m x X USB -1 v S 0 VFOA"),
    ("WSJT-X Split Fake It", "F 14075000 m T 3 v s f m t T 0 F 14074000 m"),
    ("JTDX poll", "v s f m t l STRENGTH v s f m t l STRENGTH"),
    ("fldigi", "f T 0 f m f m F 14071500 m M PKTUSB 2200 T 3 T 0 f m"),
    ("gpredict through Hamlib", "t f F 14074000 f i I 14076000 i"),
]

# Raw lines over TCP, as the programs send them.
RAW = [
    ("CQRLOG", ["+\\chk_vfo", "+f +m +v", "+\\set_freq 14074000", "+\\set_mode USB 2400", "+f +m +v",
                "+\\set_ptt 1", "+\\set_ptt 0", "+\\set_vfo VFOA", "+f +m +v", "+\\set_powerstat 1",
                "L KEYSPD 20", "+l KEYSPD", "+\\stop_morse"]),
    ("gpredict", ["t", "f", "F   14074000", "f", "S 1 VFOB", "I   14076000", "i", "s", "f",
                  "S 0 VFOA", "T 1", "T 0", "q"]),
    ("several on one line", ["f m v", "fmv", "+f +m +v", "+fmv", "f +m v", "F 14074000 +f", "T 0 t", "s t",
                             "\\get_freq \\get_mode", "#f", "5", "\\bogus"]),
]

# Differences on purpose, and rigctld 4.5.4's own faults: a test of
# (sequence, command, rigctld's answer, the panel's answer), its tag in the
# table, and the reason.
def width_only(theirs, ours):
    """Only the SSB widths differ: rigctld's 2200 (or 0) where the panel says 2400."""
    ssb_width = re.compile(r"((?:PKT)?[UL]SB(?:\||\\n|\\nPassband: |\\nTX Passband: ))(?:2200|0)\b")
    return theirs != ours and ssb_width.sub(lambda m: m.group(1) + "2400", theirs) == ours


EXPECTED = [
    (lambda seq, c, a, b: width_only(a, b), "width",
     "SSB width: rigctld 4.5.4 reads no width from the TS-590S and reports its normal SSB width, 2200 "
     "(or the width a client set, while it remembers it, and 0 for -1, no change); the panel reports the high cut of the radio's "
     "filter (SH07 = 2400)"),
    (lambda seq, c, a, b: c == "l STRENGTH" and (a, b) == ("-54", "-60"), "S0",
     "S0: Hamlib 4.5.4's TS-590S table puts S0 at -54 dB; the panel's table, as Hamlib's TS-590SG, "
     "nine S-units of 6 dB below S9 (-60)"),
    (lambda seq, c, a, b: seq == "gpredict through Hamlib" and c == "i" and (a, b) == ("14076000", "14074000"),
     "I simplex",
     "I with split off: both write VFO B (rigctld switching split on and off around it), but rigctld's i "
     "then reads VFO B back, where the panel's i answers the frequency in use while split is off (as "
     "rigctld's i does right after S 0 VFOA)"),
    (lambda seq, c, a, b: c == "+\\stop_morse" and "RPRT -11" in a and "RPRT 0" in b, "stop_morse",
     "stop_morse: rigctld 4.5.4's Kenwood driver has none; the panel stops the radio's keyer (KY0;)"),
]
# rigctld 4.5.4's own timing, seen in some runs only: its VFO read lapses
# at a moment of its choosing, and when the radio's status (IF) is read
# while it transmits split, the radio reports VFO B, the transmitting one
# (rig.log: IF between TX1 and RX); rigctld then answers VFO B and VFO B's
# frequency until it reads again. The panel's answers are still checked
# exactly. Listed here, these may or may not happen.
MAY_DIFFER = [
    (lambda seq, c, a, b: seq == "WSJT-X Split Rig" and (c, a, b) in (("v", "VFOB", "VFOA"),
                                                                     ("f", "14075000", "14074000")),
     "VFO B read while transmitting",
     "rigctld 4.5.4 reads the VFO (IF) when its own cache of it lapses; read during a split "
     "transmission it is VFO B, and rigctld keeps answering VFO B and its frequency; the panel answers "
     "VFO A, the receive VFO"),
]
NOT_REPLAYED = [
    "l SWR (WSJT-X while transmitting): rigctld 4.5.4 asks the TS-590S RM1; as a query and times out "
    "(RPRT -5 after retries; rigctl then reopens the connection); the panel reads the meters from RM;",
    "l RFPOWER: rigctld 4.5.4 sets the radio's power to 0 and 255 for a moment to learn its range; the "
    "panel reads PC; over the configured maximum",
    "a keying client that leaves: rigctld keeps transmitting; the panel sends RX;",
    "F outside the model's ranges (F 145500000 on a TS-590S): rigctld answers RPRT 0 and the radio "
    "refuses; the panel answers RPRT -1 and sends nothing",
]


def expected(sequence, command, theirs, ours):
    """The tag of the listed difference, or None."""
    for test, tag, _ in EXPECTED + MAY_DIFFER:
        if test(sequence, command, theirs, ours):
            return tag
    return None


def rigctl(port, args):
    out = subprocess.run(["rigctl", "-m", "2", "-r", "127.0.0.1:%d" % port, "set_cache", "0"] + args.split(),
                         capture_output=True, text=True, timeout=120)
    return [line for line in out.stdout.splitlines()]


def commands_of(args):
    """rigctl's arguments as commands with their arguments, in order."""
    words = args.split()
    takes = {"F": 1, "M": 2, "I": 1, "X": 2, "S": 2, "T": 1, "l": 1, "L": 2, "V": 1}
    commands, i = [], 0
    while i < len(words):
        n = takes.get(words[i], 0)
        commands.append(" ".join(words[i:i + 1 + n]))
        i += 1 + n
    return commands


# Values each get prints: rigctl prints one line per value.
VALUES = {"f": 1, "m": 2, "v": 1, "s": 2, "t": 1, "i": 1, "x": 2, "l": 1}


def split_answers(commands, printed):
    """rigctl's printed lines, given back to the commands that printed them."""
    answers, i = [], 0
    for c in commands:
        n = VALUES.get(c.split()[0], 0)
        answers.append(printed[i:i + n])
        i += n
    return answers


def raw(port, lines):
    s = socket.create_connection(("127.0.0.1", port))
    s.settimeout(0.3)
    answers = []
    for line in lines:
        s.sendall((line + "\n").encode())
        got, quiet_until = b"", time.monotonic() + 5
        # An answer ends when nothing more comes for 300 ms (rigctld's slow
        # sets take a second: wait up to 5 s for the first byte).
        while True:
            try:
                chunk = s.recv(65536)
            except socket.timeout:
                if got or time.monotonic() > quiet_until:
                    break
                continue
            if not chunk:
                break
            got += chunk
        answers.append(got.decode(errors="replace"))
    s.close()
    return answers


def prepare(port):
    """Both radios to the same state; rigctld keeps its own reads for half a
    second, so wait (bounded) until it reads the new mode."""
    if port == rigctld_port:
        with open(rig_control, "a") as control:
            control.write(FRONT)
    else:
        rigctl(port, PREPARE)
    end = time.monotonic() + 10
    while raw(port, ["m"])[0] not in ("USB\n2400\n", "USB\n2200\n"):
        if time.monotonic() > end:
            raise SystemExit("port %d: the radio did not come to USB" % port)
        time.sleep(0.1)


rows, unexpected, seen = [], [], set()
for port in (rigctld_port, panel_port):
    prepare(port)
for name, args in THROUGH_HAMLIB:
    theirs = rigctl(rigctld_port, args)
    ours = rigctl(panel_port, args)
    commands = commands_of(args)
    for c, a, b in zip(commands, split_answers(commands, theirs), split_answers(commands, ours)):
        rows.append((name, c, "|".join(a), "|".join(b)))
for port in (rigctld_port, panel_port):
    prepare(port)
for name, lines in RAW:
    theirs = raw(rigctld_port, lines)
    ours = raw(panel_port, lines)
    for c, a, b in zip(lines, theirs, ours):
        rows.append((name, c, repr(a)[1:-1], repr(b)[1:-1]))

with open(table_file, "w") as table:
    table.write("| sequence | command | rigctld 4.5.4 | panel | |\n|---|---|---|---|---|\n")
    for name, c, a, b in rows:
        reason = ""
        if a != b:
            reason = expected(name, c, a, b)
            if reason is None:
                unexpected.append((name, c, a, b))
                reason = "DIFFERS"
            else:
                seen.add(reason)
        table.write("| %s | `%s` | `%s` | `%s` | %s |\n" % (name, c, a, b, reason))
    table.write("\nDifferences on purpose and rigctld's own faults, seen above:\n")
    for _, tag, reason in EXPECTED:
        table.write("- %s: %s%s\n" % (tag, reason, "" if tag in seen else " (NOT SEEN in this run)"))
    for _, tag, reason in MAY_DIFFER:
        table.write("- %s (rigctld's timing, in some runs): %s%s\n" % (tag, reason, "" if tag in seen else " (not in this run)"))
    table.write("\nNot replayed here (rigctld's faults would upset the comparison), with the reason:\n")
    for reason in NOT_REPLAYED:
        table.write("- %s\n" % reason)
print(open(table_file).read())
for row in unexpected:
    print("DIFFERS: %s: %s: rigctld %r, panel %r" % row)
# A listed difference that no longer happens is taken off the list.
stale = [reason for _, tag, reason in EXPECTED if tag not in seen]
for reason in stale:
    print("LISTED BUT NOT SEEN: " + reason)
sys.exit(1 if unexpected or stale else 0)
