// TCP listener and connections for the control port on Winsock 2.
#include "platform/win32/win32_tcp.h"

#include <algorithm>

#include <ws2tcpip.h>

namespace pelora {
namespace {

// Connections waiting to be accepted; more are refused by the system.
constexpr int kListenQueue = 4;

// One event serves the listener and its connections, so a signal does not say which socket has
// news. It stays null until make_network_event() succeeds.
HANDLE shared_event = nullptr;

// The static initialiser runs once; later calls return the kept result, a failure included.
bool start_winsock() {
    static bool started = [] {
        WSADATA data;
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    return started;
}

// Called again after a failure, it tries once more, because the handle is still null. The event is
// manual-reset: it stays signalled until the window's wait calls ResetEvent.
HANDLE make_network_event() {
    if (!shared_event) {
        WSAEVENT ev = WSACreateEvent();
        if (ev != WSA_INVALID_EVENT) shared_event = ev;
    }
    return shared_event;
}

// System messages end in a line break, which is trimmed so the text can stand inside one line. A
// code without a message, say 12345, gives "error 12345".
std::string error_text(int code) {
    char text[256] = "";
    DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                             static_cast<DWORD>(code), 0, text, sizeof text, nullptr);
    while (n > 0 && (text[n - 1] == '\n' || text[n - 1] == '\r' || text[n - 1] == ' ')) text[--n] = '\0';
    return n > 0 ? std::string(text) : "error " + std::to_string(code);
}

std::string address_text(const sockaddr_storage& addr) {
    // The "?" remains for an address family other than IPv4 and IPv6.
    char host[INET6_ADDRSTRLEN] = "?";
    if (addr.ss_family == AF_INET) {
        const auto& in = reinterpret_cast<const sockaddr_in&>(addr);
        inet_ntop(AF_INET, &in.sin_addr, host, sizeof host);
        return std::string(host) + ":" + std::to_string(ntohs(in.sin_port));
    }
    if (addr.ss_family == AF_INET6) {
        const auto& in6 = reinterpret_cast<const sockaddr_in6&>(addr);
        inet_ntop(AF_INET6, &in6.sin6_addr, host, sizeof host);
        // Brackets keep the port's colon apart from those of the address, as in [::1]:5000.
        return "[" + std::string(host) + "]:" + std::to_string(ntohs(in6.sin6_port));
    }
    return host;
}

}  // namespace

// Does not create the event: while this is null, the window waits for messages alone.
HANDLE network_event() { return shared_event; }

// ---------------------------------------------------------------- connection

Win32TcpConnection::Win32TcpConnection(SOCKET s, std::string peer) : socket_(s), peer_(std::move(peer)) {
    // An accepted socket inherits the listener's FD_ACCEPT selection.
    if (WSAEventSelect(socket_, make_network_event(), FD_READ | FD_WRITE | FD_CLOSE) != 0) close();
}

// An empty result means either nothing has arrived yet or the connection has ended; is_open()
// tells the two apart.
std::string Win32TcpConnection::read(int max_bytes) {
    if (socket_ == INVALID_SOCKET || max_bytes <= 0) return "";
    std::string bytes(static_cast<std::size_t>(max_bytes), '\0');
    // Each recv enables FD_READ again: bytes left behind signal the event anew.
    int n = recv(socket_, bytes.data(), max_bytes, 0);
    if (n > 0) {
        bytes.resize(static_cast<std::size_t>(n));
        return bytes;
    }
    // Zero bytes is the peer's orderly end of sending. WSAEWOULDBLOCK only means no data now, so
    // the socket stays open.
    if (n == 0 || WSAGetLastError() != WSAEWOULDBLOCK) close();
    return "";
}

// Returns how many bytes Winsock took, which may be fewer than given, or 0; the caller has to
// offer the rest again. A result of -1 means the connection is closed, even if earlier chunks were
// taken.
int Win32TcpConnection::write(std::string_view bytes) {
    if (socket_ == INVALID_SOCKET) return -1;
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // send takes an int length, so long data goes in pieces of at most 1 MiB: 2.5 MiB is
        // offered as 1, 1 and 0.5.
        int chunk = static_cast<int>(std::min<std::size_t>(bytes.size() - sent, 1 << 20));
        int n = send(socket_, bytes.data() + sent, chunk, 0);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
            continue;
        }
        // Full: FD_WRITE is signalled once there is room again.
        if (n == SOCKET_ERROR && WSAGetLastError() == WSAEWOULDBLOCK) break;
        close();
        return -1;
    }
    return static_cast<int>(sent);
}

void Win32TcpConnection::close() {
    if (socket_ == INVALID_SOCKET) return;
    closesocket(socket_);
    socket_ = INVALID_SOCKET;
}

// ---------------------------------------------------------------- listener

bool Win32TcpListener::listen(const std::string& address, int port, std::string& error) {
    // An earlier listener ends first, so a failed call leaves nothing listening.
    close();
    std::string where = address + " port " + std::to_string(port);
    if (port < 0 || port > 65535) {
        error = where + ": no such TCP port";
        return false;
    }
    // Winsock must be running before the event is made, and the event must exist before
    // WSAEventSelect below.
    if (!start_winsock() || !make_network_event()) {
        error = where + ": Winsock could not be started";
        return false;
    }
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV | AI_PASSIVE;
    addrinfo* found = nullptr;
    std::string service = std::to_string(port);
    if (getaddrinfo(address.c_str(), service.c_str(), &hints, &found) != 0 || !found) {
        error = where + ": not a numeric IPv4 or IPv6 address";
        return false;
    }
    SOCKET s = socket(found->ai_family, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET) {
        error = where + ": " + error_text(WSAGetLastError());
        freeaddrinfo(found);
        return false;
    }
    // A child process must not inherit the socket, or it could hold the port after close().
    SetHandleInformation(reinterpret_cast<HANDLE>(s), HANDLE_FLAG_INHERIT, 0);
    BOOL on = TRUE;
    // SO_REUSEADDR on Windows would let another program take the port
    // over; this asks for the opposite.
    setsockopt(s, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&on), sizeof on);
    // An IPv6 address means that address only, never IPv4 as well; an
    // IPv4 address written as IPv6 (::ffff:127.0.0.1) is that IPv4 address.
    if (found->ai_family == AF_INET6) {
        const auto* in6 = reinterpret_cast<const sockaddr_in6*>(found->ai_addr);
        DWORD v6_only = IN6_IS_ADDR_V4MAPPED(&in6->sin6_addr) ? 0 : 1;
        setsockopt(s, IPPROTO_IPV6, IPV6_V6ONLY, reinterpret_cast<const char*>(&v6_only), sizeof v6_only);
    }
    // The chain stops at the first failure, so the error code belongs to that step. It is fetched
    // before the clean-up calls, which could overwrite it.
    bool ok = bind(s, found->ai_addr, static_cast<int>(found->ai_addrlen)) == 0 &&
              ::listen(s, kListenQueue) == 0 &&
              WSAEventSelect(s, network_event(), FD_ACCEPT) == 0;
    int code = ok ? 0 : WSAGetLastError();
    freeaddrinfo(found);
    if (!ok) {
        error = where + ": " + error_text(code);
        closesocket(s);
        return false;
    }
    sockaddr_storage bound{};
    int length = sizeof bound;
    // Port 0 lets the system choose a free port; asking the bound socket puts the real number in
    // port_.
    getsockname(s, reinterpret_cast<sockaddr*>(&bound), &length);
    port_ = bound.ss_family == AF_INET6 ? ntohs(reinterpret_cast<sockaddr_in6&>(bound).sin6_port)
                                        : ntohs(reinterpret_cast<sockaddr_in&>(bound).sin_port);
    socket_ = s;
    return true;
}

// Takes at most one connection per call. Null means none was waiting or it could not be set up.
std::unique_ptr<TcpConnection> Win32TcpListener::accept() {
    if (socket_ == INVALID_SOCKET) return nullptr;
    sockaddr_storage peer{};
    int length = sizeof peer;
    SOCKET s = ::accept(socket_, reinterpret_cast<sockaddr*>(&peer), &length);
    if (s == INVALID_SOCKET) return nullptr;
    SetHandleInformation(reinterpret_cast<HANDLE>(s), HANDLE_FLAG_INHERIT, 0);
    auto connection = std::make_unique<Win32TcpConnection>(s, address_text(peer));
    // The constructor closes the socket itself when it cannot tie it to the event.
    if (!connection->is_open()) return nullptr;
    return connection;
}

// Connections already accepted own their sockets and stay open.
void Win32TcpListener::close() {
    if (socket_ == INVALID_SOCKET) return;
    closesocket(socket_);
    socket_ = INVALID_SOCKET;
    port_ = 0;
}

std::unique_ptr<TcpListener> make_tcp_listener() { return std::make_unique<Win32TcpListener>(); }

}  // namespace pelora
