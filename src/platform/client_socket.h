// A TCP connection this program makes to another machine (a serial
// bridge), for the network port. Nothing waits longer than asked: the
// connection is made step by step, the host name looked up on a thread of
// its own so that a slow name server holds nobody, each address tried in
// turn, the lookup and the connect each bounded. Back ends:
// posix/client_socket.cpp, win32/win32_client_socket.cpp.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace pelora {

// How long a name may take to resolve, and a connect to be answered, in
// all its addresses.
inline constexpr int kResolveLimitMs = 5000;
inline constexpr int kConnectLimitMs = 5000;

class ClientSocket {
public:
    enum class Step { working, connected, failed };

    virtual ~ClientSocket() = default;
    // Starts connecting to host (a name, IPv4 or IPv6 address) and TCP port;
    // an earlier connection is closed first.
    virtual void connect(const std::string& host, int port) = 0;
    // Takes the connection as far as it goes within wait_ms (0: without
    // waiting). connected once it is made, failed when it cannot be:
    // fault() then says why (host_not_found, refused, unreachable) and
    // fault_text() in the system's words.
    virtual Step progress(int wait_ms) = 0;
    virtual PortFault fault() const = 0;
    virtual std::string fault_text() const = 0;
    // At most max_bytes of what has arrived; "" when nothing has. When the
    // peer has closed or the connection failed, "" and closed() turns true.
    virtual std::string receive(int max_bytes) = 0;
    // Hands the system as much as it takes now and returns how many bytes;
    // -1 when the connection has failed (closed() turns true).
    virtual int send(std::string_view bytes) = 0;
    // Waits at most ms for bytes (or a hang-up) to arrive.
    virtual void wait_readable(int ms) = 0;
    virtual bool closed() const = 0;
    virtual void close() = 0;
};

std::unique_ptr<ClientSocket> make_client_socket();

}  // namespace pelora
