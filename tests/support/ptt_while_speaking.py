#!/usr/bin/env python3
"""A network client keys the transmitter, the operator presses F, and while
the panel says the frequency the client sends "T 0" and then "f".

  ptt_while_speaking.py PORT WORKDIR ROUNDS WORDS_MS

Needs the panel under Xvfb (DISPLAY), its clip log (PELORA_CLIP_LOG) and the
simulated radio logging on the monotonic clock (radiosim --log-monotonic
--log WORKDIR/sim.log), which is Python's time.monotonic(). WORDS_MS is the
shortest time F's words take (the clips' lengths). Prints one line per
round: the milliseconds from sending "T 0" to "RX;" on the radio's line,
from sending "f" (after "RX;") to its answer, and what was left of the
shortest time the words take when that answer came.
"""
import os
import socket
import subprocess
import sys
import time

port, workdir, rounds, words_ms = int(sys.argv[1]), sys.argv[2], int(sys.argv[3]), float(sys.argv[4])
clip_log = os.environ["PELORA_CLIP_LOG"]
sim_log = os.path.join(workdir, "sim.log")


def now_ms():
    return time.monotonic() * 1000


def lines(path):
    try:
        with open(path) as f:
            return f.read().splitlines()
    except FileNotFoundError:
        return []


def wait_for(condition, seconds, what):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        value = condition()
        if value:
            return value
        time.sleep(0.002)
    raise SystemExit("no %s within %d s" % (what, seconds))


def ask(conn, line):
    s, f = conn
    s.sendall(line.encode())
    return f.readline().decode()


def window():
    out = subprocess.run(["xdotool", "search", "--name", r"Kenwood TS Front Panel"],
                         capture_output=True, text=True).stdout.split()
    if not out:
        raise SystemExit("no panel window")
    return out[0]


s = socket.create_connection(("127.0.0.1", port))
s.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
conn = (s, s.makefile("rb"))
win = window()
subprocess.run(["xdotool", "windowfocus", "--sync", win], capture_output=True)

for _ in range(rounds):
    if ask(conn, "T 1\n") != "RPRT 0\n":
        raise SystemExit("T 1 was refused")
    clips = len(lines(clip_log))
    sims = len(lines(sim_log))
    subprocess.run(["xdotool", "key", "f"], check=True)
    # F's words are queued together, the megahertz last.
    wait_for(lambda: "mhz" in lines(clip_log)[clips:], 20, "frequency said")
    queued = now_ms()
    time.sleep(0.1)
    sent = now_ms()
    if ask(conn, "T 0\n") != "RPRT 0\n":
        raise SystemExit("T 0 was refused")

    def rx():
        for line in lines(sim_log)[sims:]:
            at, command = line.split()[:2]
            if command == "RX;" and float(at) >= sent - 1:
                return float(at)
        return None

    rx_at = wait_for(rx, 20, "RX; on the radio's line")
    f_sent = now_ms()
    answer = ask(conn, "f\n")
    f_answered = now_ms()
    if not answer.strip().isdigit():
        raise SystemExit("f answered %r" % answer)
    print("%.1f %.1f %.1f" % (rx_at - sent, f_answered - f_sent, queued + words_ms - f_answered), flush=True)
    # The next round starts after the words.
    time.sleep(max(0.0, (queued + words_ms - now_ms()) / 1000) + 0.3)
