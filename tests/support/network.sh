# Shared steps of the network port's end-to-end tests, sourced after e2e.sh:
# Debian's ser2net exporting the simulated radio's pty, and the far ends of
# net_peer.py (a relay that delays every byte, an echo server, a silent
# listener). Everything listens on 127.0.0.1 only; every wait is bounded.

listening() { ss -Hltn "sport = :$1" 2>/dev/null | grep -q LISTEN; }

# start_ser2net: ser2net exporting the radio's pty (RADIO_LINK, as the
# bridge's machine would have it) at 9600 8N2 as a raw port
# (RAW_PORT) and as telnet with RFC 2217 (RFC_PORT), and a device that is
# not there (GONE_PORT, RFC 2217), the ports kept when it is started again. Its own configuration only: the system's would export
# /dev/ttyS0, the kernel console here. chardelay off: it would hold every
# answer up to 20 ms.
start_ser2net() {
    need ser2net ss
    : "${RADIO_LINK:?the pty of the radio}"
    [ -n "${RAW_PORT:-}" ] || RAW_PORT=$(free_tcp_port)
    [ -n "${RFC_PORT:-}" ] || RFC_PORT=$(free_tcp_port)
    [ -n "${GONE_PORT:-}" ] || GONE_PORT=$(free_tcp_port)
    cat >"$E2E_DIR/ser2net.yaml" <<YAML
%YAML 1.1
---
connection: &raw
    accepter: tcp,127.0.0.1,$RAW_PORT
    connector: serialdev,$RADIO_LINK,9600n82,local
    options:
        chardelay: false
connection: &rfc
    accepter: telnet(rfc2217),tcp,127.0.0.1,$RFC_PORT
    connector: serialdev,$RADIO_LINK,9600n82,local
    options:
        chardelay: false
connection: &gone
    accepter: telnet(rfc2217),tcp,127.0.0.1,$GONE_PORT
    connector: serialdev,$E2E_DIR/no-device,9600n82,local
YAML
    ser2net -d -u -c "$E2E_DIR/ser2net.yaml" -P "$E2E_DIR/ser2net.pid" >>"$E2E_DIR/ser2net.out" 2>&1 &
    SER2NET_PID=$!
    E2E_PIDS+=($SER2NET_PID)
    # A port still held by the last run leaves ser2net running without it.
    wait_for 10 eval 'listening $RAW_PORT && listening $RFC_PORT && listening $GONE_PORT' || fail "ser2net is not listening"
}

# stop_ser2net [KILL]: TERM, and KILL when it has not ended within 5 s.
stop_ser2net() {
    kill "-${1:-TERM}" "$SER2NET_PID" 2>/dev/null
    wait_for 5 eval '! kill -0 $SER2NET_PID 2>/dev/null' || kill -KILL "$SER2NET_PID" 2>/dev/null
    wait "$SER2NET_PID" 2>/dev/null
}

# start_peer KIND ARGS...: a net_peer.py far end; PEER_PORT is its port.
start_peer() {
    need python3
    local out="$E2E_DIR/peer.$RANDOM"
    python3 "$E2E_SOURCE/tests/support/net_peer.py" "$@" >"$out" 2>&1 &
    PEER_PID=$!
    E2E_PIDS+=($PEER_PID)
    wait_for 10 grep -q '^port ' "$out" || fail "net_peer.py $* did not start: $(cat "$out")"
    PEER_PORT=$(awk '/^port / {print $2; exit}' "$out")
}

# set_line1 TEXT: line 1 of pelora.cfg.
set_line1() { sed -i "1s|.*|com=$1\r|" "$E2E_DIR/pelora.cfg"; }
