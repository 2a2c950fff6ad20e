// TCP listener and connections for the control port.
#include "platform/posix/tcp_socket.h"

#include <cerrno>
#include <cstring>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/posix/network_activity.h"
#include "platform/posix/wait_set.h"

namespace pelora {
namespace {

// Connections waiting to be accepted; more are refused by the system.
constexpr int kListenQueue = 4;

bool activity = false;

// Readiness lasts until the panel has served the socket: every wait until
// then ends at once, unless the panel pauses reading.
bool wake_for_network(short) {
    note_network_activity();
    return true;
}

std::string address_text(const sockaddr_storage& addr) {
    char host[INET6_ADDRSTRLEN] = "?";
    int port = 0;
    if (addr.ss_family == AF_INET) {
        const auto& in = reinterpret_cast<const sockaddr_in&>(addr);
        inet_ntop(AF_INET, &in.sin_addr, host, sizeof host);
        port = ntohs(in.sin_port);
        return std::string(host) + ":" + std::to_string(port);
    }
    if (addr.ss_family == AF_INET6) {
        const auto& in6 = reinterpret_cast<const sockaddr_in6&>(addr);
        inet_ntop(AF_INET6, &in6.sin6_addr, host, sizeof host);
        port = ntohs(in6.sin6_port);
        return "[" + std::string(host) + "]:" + std::to_string(port);
    }
    return host;
}

}  // namespace

void note_network_activity() { activity = true; }

bool take_network_activity() {
    bool was = activity;
    activity = false;
    return was;
}

// ---------------------------------------------------------------- connection

PosixTcpConnection::PosixTcpConnection(int fd, std::string peer) : fd_(fd), peer_(std::move(peer)) {
    update_watch();
}

void PosixTcpConnection::update_watch() {
    if (fd_ < 0) return;
    short events = static_cast<short>((paused_ ? 0 : POLLIN) | (wants_write_ ? POLLOUT : 0));
    // With nothing asked for, even a hang-up waits until reading resumes.
    if (events == 0)
        main_wait_set().remove(fd_);
    else
        main_wait_set().add(fd_, events, wake_for_network);
}

void PosixTcpConnection::pause_reading(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    update_watch();
}

std::string PosixTcpConnection::read(int max_bytes) {
    if (fd_ < 0 || max_bytes <= 0) return "";
    std::string bytes(static_cast<std::size_t>(max_bytes), '\0');
    ssize_t n;
    do {
        n = ::recv(fd_, bytes.data(), bytes.size(), 0);
    } while (n < 0 && errno == EINTR);
    if (n > 0) {
        bytes.resize(static_cast<std::size_t>(n));
        return bytes;
    }
    // 0: the peer has closed; an error other than "nothing yet": failed.
    if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) close();
    return "";
}

int PosixTcpConnection::write(std::string_view bytes) {
    if (fd_ < 0) return -1;
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL: a peer that has gone is an error here, not a
        // SIGPIPE that would end the panel.
        ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        close();
        return -1;
    }
    bool wants = sent < bytes.size();
    if (wants != wants_write_) {
        wants_write_ = wants;
        update_watch();
    }
    return static_cast<int>(sent);
}

void PosixTcpConnection::close() {
    if (fd_ < 0) return;
    main_wait_set().remove(fd_);
    ::close(fd_);
    fd_ = -1;
}

// ---------------------------------------------------------------- listener

bool PosixTcpListener::listen(const std::string& address, int port, std::string& error) {
    close();
    std::string where = address + " port " + std::to_string(port);
    if (port < 0 || port > 65535) {
        error = where + ": no such TCP port";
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
    int fd = ::socket(found->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error = where + ": " + std::strerror(errno);
        freeaddrinfo(found);
        return false;
    }
    int on = 1;
    // A restart may bind while connections of the last run linger.
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    // An IPv6 address means that address only, never IPv4 as well; an
    // IPv4 address written as IPv6 (::ffff:127.0.0.1) is that IPv4 address.
    if (found->ai_family == AF_INET6) {
        const auto* in6 = reinterpret_cast<const sockaddr_in6*>(found->ai_addr);
        int v6_only = IN6_IS_ADDR_V4MAPPED(&in6->sin6_addr) ? 0 : 1;
        setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &v6_only, sizeof v6_only);
    }
    bool ok = ::bind(fd, found->ai_addr, found->ai_addrlen) == 0 && ::listen(fd, kListenQueue) == 0;
    freeaddrinfo(found);
    if (!ok) {
        error = where + ": " + std::strerror(errno);
        ::close(fd);
        return false;
    }
    sockaddr_storage bound{};
    socklen_t length = sizeof bound;
    getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length);
    port_ = bound.ss_family == AF_INET6 ? ntohs(reinterpret_cast<sockaddr_in6&>(bound).sin6_port)
                                        : ntohs(reinterpret_cast<sockaddr_in&>(bound).sin_port);
    fd_ = fd;
    main_wait_set().add(fd_, POLLIN, wake_for_network);
    return true;
}

std::unique_ptr<TcpConnection> PosixTcpListener::accept() {
    if (fd_ < 0) return nullptr;
    sockaddr_storage peer{};
    socklen_t length = sizeof peer;
    int fd;
    do {
        fd = ::accept4(fd_, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return nullptr;
    return std::make_unique<PosixTcpConnection>(fd, address_text(peer));
}

void PosixTcpListener::close() {
    if (fd_ < 0) return;
    main_wait_set().remove(fd_);
    ::close(fd_);
    fd_ = -1;
    port_ = 0;
}

std::unique_ptr<TcpListener> make_tcp_listener() { return std::make_unique<PosixTcpListener>(); }

}  // namespace pelora
