// The network port's TCP connection on POSIX sockets: non-blocking,
// close-on-exec, no SIGPIPE; a name that is not a numeric address is
// looked up by getaddrinfo on a thread of its own, which is left to finish
// by itself when the lookup takes too long.
#include "platform/client_socket.h"

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace pelora {
namespace {

using steady = std::chrono::steady_clock;

// Holds a copy of one lookup result, so the list from getaddrinfo can be freed at once.
// sockaddr_storage has room for IPv4 and IPv6 alike.
struct Address {
    sockaddr_storage addr{};
    socklen_t length = 0;
    int family = 0;
};

// A lookup shared with its thread, which may outlive the socket.
struct Lookup {
    // Guards the three results below. The lookup thread fills them under it and sets done, and
    // resolve() reads them under it.
    std::mutex mutex;
    std::condition_variable done_signal;
    bool done = false;
    int error = 0;
    std::vector<Address> addresses;
};

// Returns 0 only when out holds at least one address, otherwise an EAI_ code. It serves both
// paths: connect() calls it with AI_NUMERICHOST, which never asks a name server and so cannot
// stall the caller, and the lookup thread calls it with no extra flags.
int lookup(const std::string& host, int port, int flags, std::vector<Address>& out) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    // Without a socket type getaddrinfo would list the same address once for each type.
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = flags | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    int error = getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found);
    if (error != 0) return error;
    for (addrinfo* a = found; a; a = a->ai_next) {
        Address address;
        std::memcpy(&address.addr, a->ai_addr, a->ai_addrlen);
        address.length = a->ai_addrlen;
        address.family = a->ai_family;
        out.push_back(address);
    }
    freeaddrinfo(found);
    return out.empty() ? EAI_NONAME : 0;
}

PortFault connect_fault(int error) {
    return error == ECONNREFUSED ? PortFault::refused : PortFault::unreachable;
}

class PosixClientSocket : public ClientSocket {
public:
    ~PosixClientSocket() override { close(); }

    // Only starts the attempt and drops any earlier one. No socket exists until progress() is
    // called, and the outcome is learnt from its return value.
    void connect(const std::string& host, int port) override {
        close();
        host_ = host;
        fault_ = PortFault::none;
        fault_text_.clear();
        addresses_.clear();
        next_ = 0;
        closed_ = false;
        started_ = steady::now();
        // A numeric address needs no lookup; a name gets a thread.
        if (lookup(host, port, AI_NUMERICHOST, addresses_) == 0) {
            state_ = State::connecting;
            return;
        }
        addresses_.clear();
        lookup_ = std::make_shared<Lookup>();
        // The thread gets copies of the host, the port and the shared pointer but not of this, so
        // the object may be closed or destroyed while getaddrinfo still blocks.
        std::thread([l = lookup_, host, port] {
            std::vector<Address> found;
            int error = pelora::lookup(host, port, 0, found);
            std::lock_guard<std::mutex> lock(l->mutex);
            l->error = error;
            l->addresses = std::move(found);
            l->done = true;
            l->done_signal.notify_all();
        }).detach();
        state_ = State::resolving;
    }

    Step progress(int wait_ms) override {
        // One deadline serves both steps. With wait_ms 100 and a name that resolves after 30 ms,
        // the same call goes on to connect with about 70 ms left.
        auto until = steady::now() + std::chrono::milliseconds(wait_ms);
        if (state_ == State::resolving) resolve(until);
        if (state_ == State::connecting) connect_next(until);
        return state_ == State::connected ? Step::connected : state_ == State::failed ? Step::failed : Step::working;
    }

    PortFault fault() const override { return fault_; }
    std::string fault_text() const override { return fault_text_; }

    // An empty result means either that nothing has arrived yet or that the connection has ended;
    // closed() tells them apart.
    std::string receive(int max_bytes) override {
        if (state_ != State::connected || fd_ < 0 || max_bytes <= 0) return "";
        std::string bytes(static_cast<std::size_t>(max_bytes), '\0');
        ssize_t n;
        do {
            n = ::recv(fd_, bytes.data(), bytes.size(), MSG_DONTWAIT);
        } while (n < 0 && errno == EINTR);
        if (n > 0) {
            bytes.resize(static_cast<std::size_t>(n));
            return bytes;
        }
        // A read of 0 bytes is the peer's orderly end. The descriptor stays open until close(),
        // but send() refuses from here on.
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) closed_ = true;
        return "";
    }

    // Returns how many bytes the system took, which may be fewer than given, or -1 once the
    // connection is lost. If 10 bytes are offered and the buffer has room for 6, the next call
    // reports EAGAIN and 6 is returned; the other 4 remain the caller's to send again.
    int send(std::string_view bytes) override {
        if (state_ != State::connected || fd_ < 0 || closed_) return -1;
        std::size_t sent = 0;
        while (sent < bytes.size()) {
            ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n > 0) {
                sent += static_cast<std::size_t>(n);
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
            closed_ = true;
            return -1;
        }
        return static_cast<int>(sent);
    }

    void wait_readable(int ms) override {
        if (fd_ < 0 || state_ != State::connected) {
            // Before the connection is up there is nothing to read, so the wait is spent on
            // advancing the attempt. An idle or failed socket returns at once.
            progress(ms);
            return;
        }
        pollfd p{fd_, POLLIN, 0};
        poll(&p, 1, ms);
    }

    bool closed() const override { return closed_; }

    void close() override {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        // Gives up this side's share only; a thread still looking up keeps the record alive and
        // its answer goes unread.
        lookup_.reset();
        state_ = State::idle;
    }

private:
    enum class State { idle, resolving, connecting, connected, failed };

    void fail(PortFault reason, std::string text) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        lookup_.reset();
        state_ = State::failed;
        fault_ = reason;
        fault_text_ = std::move(text);
    }

    void resolve(steady::time_point until) {
        std::unique_lock<std::mutex> lock(lookup_->mutex);
        lookup_->done_signal.wait_until(lock, until, [&] { return lookup_->done; });
        if (!lookup_->done) {
            // Tested after the wait, so an answer arriving during the last wait still counts.
            // fail() drops lookup_ while the lock is held, which works because an unfinished
            // thread still owns the record and its mutex.
            if (steady::now() - started_ >= std::chrono::milliseconds(kResolveLimitMs))
                fail(PortFault::host_not_found, "no answer from the name service within " +
                                                    std::to_string(kResolveLimitMs / 1000) + " s");
            return;
        }
        int error = lookup_->error;
        addresses_ = std::move(lookup_->addresses);
        // Unlocked before the reset: the thread may have ended, and then the reset destroys the
        // mutex, which must not be locked.
        lock.unlock();
        lookup_.reset();
        if (error != 0) {
            fail(PortFault::host_not_found, error == EAI_SYSTEM ? std::strerror(errno) : gai_strerror(error));
            return;
        }
        state_ = State::connecting;
        // The connect limit starts afresh here, so time spent on the lookup is not charged to it.
        started_ = steady::now();
    }

    // Tries the addresses in turn until one takes the connection.
    void connect_next(steady::time_point until) {
        while (state_ == State::connecting) {
            // An open descriptor on entry is an attempt left pending by an earlier call; it is
            // polled again rather than restarted.
            if (fd_ < 0) {
                if (next_ >= addresses_.size()) {
                    fail(connect_fault(last_error_), std::strerror(last_error_));
                    return;
                }
                const Address& a = addresses_[next_++];
                fd_ = ::socket(a.family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
                if (fd_ < 0) {
                    last_error_ = errno;
                    continue;
                }
                if (::connect(fd_, reinterpret_cast<const sockaddr*>(&a.addr), a.length) == 0) {
                    made();
                    return;
                }
                // EINPROGRESS is the usual answer of a non-blocking connect; the poll below waits
                // for its end.
                if (errno != EINPROGRESS) {
                    give_up_address(errno);
                    continue;
                }
            }
            pollfd p{fd_, POLLOUT, 0};
            int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(until - steady::now()).count());
            // A deadline already past becomes 0, a plain check, since a negative timeout would
            // make poll wait without end.
            int ready = poll(&p, 1, left > 0 ? left : 0);
            if (ready == 0) {
                // started_ is not renewed between addresses, so the limit covers the whole list.
                if (steady::now() - started_ >= std::chrono::milliseconds(kConnectLimitMs))
                    fail(PortFault::unreachable, "no answer within " + std::to_string(kConnectLimitMs / 1000) + " s");
                return;
            }
            // A failed connect makes the socket writable too, so only SO_ERROR tells success from
            // failure.
            int error = 0;
            socklen_t length = sizeof error;
            if (ready < 0 || getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &length) != 0) error = errno;
            if (error == 0) {
                made();
                return;
            }
            give_up_address(error);
        }
    }

    void give_up_address(int error) {
        last_error_ = error;
        ::close(fd_);
        fd_ = -1;
    }

    void made() {
        int on = 1;
        // Commands are a few bytes each: each goes out at once.
        setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        state_ = State::connected;
    }

    std::string host_;
    int fd_ = -1;
    State state_ = State::idle;
    PortFault fault_ = PortFault::none;
    std::string fault_text_;
    std::vector<Address> addresses_;
    // Index of the address to try next, one past the one fd_ is trying.
    std::size_t next_ = 0;
    int last_error_ = ECONNREFUSED;
    bool closed_ = false;
    steady::time_point started_{};
    // Set only while the state is resolving.
    std::shared_ptr<Lookup> lookup_;
};

}  // namespace

std::unique_ptr<ClientSocket> make_client_socket() { return std::make_unique<PosixClientSocket>(); }

}  // namespace pelora
