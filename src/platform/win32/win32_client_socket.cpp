// The network port's TCP connection on Winsock 2, as the POSIX one: a
// non-blocking socket; a name that is not a numeric address is looked up
// on a thread of its own, left to finish by itself when it takes too long.
// A connect that fails shows in select's exception set (WSAECONNREFUSED).
#include "platform/client_socket.h"

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include <winsock2.h>
#include <ws2tcpip.h>

namespace pelora {

namespace {

using steady = std::chrono::steady_clock;

bool start_winsock() {
    static bool started = [] {
        WSADATA data;
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    return started;
}

// Turns a Winsock or getaddrinfo code into one line to show. IGNORE_INSERTS is needed because no
// arguments are passed for placeholders such as %1 in the system's text.
std::string error_text(int code) {
    char text[256] = "";
    DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                             static_cast<DWORD>(code), 0, text, sizeof text, nullptr);
    // System messages end in a full stop and a line break, so "Host unknown.\r\n" is cut to "Host
    // unknown". A code the system has no text for gives "Winsock error" and its number instead.
    while (n > 0 && (text[n - 1] == '\n' || text[n - 1] == '\r' || text[n - 1] == ' ' || text[n - 1] == '.'))
        text[--n] = '\0';
    return n > 0 ? std::string(text) : "Winsock error " + std::to_string(code);
}

struct Address {
    sockaddr_storage addr{};
    int length = 0;
    int family = 0;
};

// A lookup shared with its thread, which may outlive the socket.
struct Lookup {
    std::mutex mutex;
    std::condition_variable done_signal;
    bool done = false;
    int error = 0;
    std::vector<Address> addresses;
};

// Adds the addresses found to out and returns 0, or returns an error code and leaves out as it
// was. On Windows getaddrinfo's codes are Winsock codes, so error_text can word them.
int lookup(const std::string& host, int port, int flags, std::vector<Address>& out) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    // Without a socket type getaddrinfo may list one address several times, once for each type.
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = flags | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    int error = getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found);
    if (error != 0) return error;
    for (addrinfo* a = found; a; a = a->ai_next) {
        Address address;
        std::memcpy(&address.addr, a->ai_addr, a->ai_addrlen);
        address.length = static_cast<int>(a->ai_addrlen);
        address.family = a->ai_family;
        out.push_back(address);
    }
    freeaddrinfo(found);
    return out.empty() ? WSAHOST_NOT_FOUND : 0;
}

PortFault connect_fault(int error) { return error == WSAECONNREFUSED ? PortFault::refused : PortFault::unreachable; }

class WinClientSocket : public ClientSocket {
public:
    WinClientSocket() { start_winsock(); }
    ~WinClientSocket() override { close(); }

    // Starts an attempt and returns without waiting for the connection; progress() has to be
    // called until it reports connected or failed. An earlier connection or attempt is dropped
    // first.
    void connect(const std::string& host, int port) override {
        close();
        fault_ = PortFault::none;
        fault_text_.clear();
        addresses_.clear();
        next_ = 0;
        closed_ = false;
        started_ = steady::now();
        // AI_NUMERICHOST makes getaddrinfo refuse a name instead of asking a name service, so this
        // call is quick, and a numeric address needs no thread.
        if (lookup(host, port, AI_NUMERICHOST, addresses_) == 0) {
            state_ = State::connecting;
            return;
        }
        addresses_.clear();
        lookup_ = std::make_shared<Lookup>();
        // The thread takes copies and not this, because the socket may be closed or destroyed
        // while getaddrinfo still runs. The mutex is taken after the lookup, so a slow name
        // service does not hold resolve() past its deadline.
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

    // Both steps share one deadline, and the second test sees the state the first has set: a name
    // found after 30 of 100 ms leaves 70 ms for connecting.
    Step progress(int wait_ms) override {
        auto until = steady::now() + std::chrono::milliseconds(wait_ms);
        if (state_ == State::resolving) resolve(until);
        if (state_ == State::connecting) connect_next(until);
        return state_ == State::connected ? Step::connected : state_ == State::failed ? Step::failed : Step::working;
    }
    PortFault fault() const override { return fault_; }
    std::string fault_text() const override { return fault_text_; }

    // On a connected socket an empty string means that nothing has arrived or that the connection
    // has ended; closed() tells the two apart.
    std::string receive(int max_bytes) override {
        if (state_ != State::connected || s_ == INVALID_SOCKET || max_bytes <= 0) return "";
        std::string bytes(static_cast<std::size_t>(max_bytes), '\0');
        int n = ::recv(s_, bytes.data(), max_bytes, 0);
        if (n > 0) {
            bytes.resize(static_cast<std::size_t>(n));
            return bytes;
        }
        // recv 0 is the peer's close; a send after it may still succeed.
        if (n == 0 || WSAGetLastError() != WSAEWOULDBLOCK) closed_ = true;
        return "";
    }

    // Returns how many bytes the system took, which may be fewer than given, so the caller has to
    // keep the rest: of 10 bytes, 6 taken and then WSAEWOULDBLOCK gives 6. A broken connection
    // gives -1 even if some bytes had gone out.
    int send(std::string_view bytes) override {
        if (state_ != State::connected || s_ == INVALID_SOCKET || closed_) return -1;
        std::size_t sent = 0;
        while (sent < bytes.size()) {
            int n = ::send(s_, bytes.data() + sent, static_cast<int>(bytes.size() - sent), 0);
            if (n > 0) {
                sent += static_cast<std::size_t>(n);
                continue;
            }
            if (n < 0 && WSAGetLastError() == WSAEWOULDBLOCK) break;
            closed_ = true;
            return -1;
        }
        return static_cast<int>(sent);
    }

    void wait_readable(int ms) override {
        if (s_ == INVALID_SOCKET || state_ != State::connected) {
            progress(ms);
            return;
        }
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(s_, &readable);
        timeval t{ms / 1000, (ms % 1000) * 1000};
        // Winsock ignores the first argument. The result is dropped, since a close by the peer
        // also makes the socket readable and receive() tells it from data.
        select(0, &readable, nullptr, nullptr, &t);
    }

    bool closed() const override { return closed_; }
    void close() override {
        if (s_ != INVALID_SOCKET) closesocket(s_);
        s_ = INVALID_SOCKET;
        lookup_.reset();
        state_ = State::idle;
    }

private:
    enum class State { idle, resolving, connecting, connected, failed };

    void fail(PortFault reason, std::string text) {
        if (s_ != INVALID_SOCKET) closesocket(s_);
        s_ = INVALID_SOCKET;
        lookup_.reset();
        state_ = State::failed;
        fault_ = reason;
        fault_text_ = std::move(text);
    }

    void resolve(steady::time_point until) {
        std::unique_lock<std::mutex> lock(lookup_->mutex);
        lookup_->done_signal.wait_until(lock, until, [&] { return lookup_->done; });
        if (!lookup_->done) {
            // done is still false under the lock, so the thread has yet to store its result and
            // holds its own share; fail() can drop this one without destroying the locked mutex.
            if (steady::now() - started_ >= std::chrono::milliseconds(kResolveLimitMs))
                fail(PortFault::host_not_found, "no answer from the name service within " +
                                                    std::to_string(kResolveLimitMs / 1000) + " s");
            return;
        }
        int error = lookup_->error;
        addresses_ = std::move(lookup_->addresses);
        // Unlocked before the reset, because this may be the last share and the mutex goes with
        // it.
        lock.unlock();
        lookup_.reset();
        if (error != 0) {
            fail(PortFault::host_not_found, error_text(error));
            return;
        }
        state_ = State::connecting;
        // Restarted so that the time spent on the name does not count against kConnectLimitMs.
        started_ = steady::now();
    }

    // Tries the addresses in turn until one takes the connection.
    void connect_next(steady::time_point until) {
        while (state_ == State::connecting) {
            // A socket that is already there belongs to a connect begun in an earlier call, which
            // goes straight on to the select below.
            if (s_ == INVALID_SOCKET) {
                if (next_ >= addresses_.size()) {
                    // The last address tried decides the fault: if the first refused and the
                    // second had no route, the result is unreachable.
                    fail(connect_fault(last_error_), error_text(last_error_));
                    return;
                }
                const Address& a = addresses_[next_++];
                s_ = ::socket(a.family, SOCK_STREAM, IPPROTO_TCP);
                if (s_ == INVALID_SOCKET) {
                    last_error_ = WSAGetLastError();
                    continue;
                }
                u_long non_blocking = 1;
                // Has to come before connect, which would otherwise block past the caller's
                // deadline.
                ioctlsocket(s_, FIONBIO, &non_blocking);
                if (::connect(s_, reinterpret_cast<const sockaddr*>(&a.addr), a.length) == 0) {
                    made();
                    return;
                }
                int error = WSAGetLastError();
                if (error != WSAEWOULDBLOCK) {
                    give_up_address(error);
                    continue;
                }
            }
            fd_set writable, failed;
            FD_ZERO(&writable);
            FD_ZERO(&failed);
            FD_SET(s_, &writable);
            FD_SET(s_, &failed);
            // A deadline already passed becomes a zero timeout, so select still looks once without
            // waiting. With 1500 ms left the timeout is 1 s and 500000 microseconds.
            long left = static_cast<long>(
                std::chrono::duration_cast<std::chrono::milliseconds>(until - steady::now()).count());
            if (left < 0) left = 0;
            timeval t{left / 1000, (left % 1000) * 1000};
            int ready = select(0, nullptr, &writable, &failed, &t);
            if (ready == 0) {
                // started_ is not renewed between addresses, so the limit covers them together.
                // Below the limit the socket is kept, and the next call goes on waiting for it.
                if (steady::now() - started_ >= std::chrono::milliseconds(kConnectLimitMs))
                    fail(PortFault::unreachable, "no answer within " + std::to_string(kConnectLimitMs / 1000) + " s");
                return;
            }
            if (ready > 0 && FD_ISSET(s_, &writable)) {
                made();
                return;
            }
            // SO_ERROR holds the reason the connect failed. If it cannot be read or gives 0, the
            // address counts as refused, so last_error_ does not end up as "no error".
            int error = 0;
            int length = sizeof error;
            if (ready < 0 || getsockopt(s_, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &length) != 0 ||
                error == 0)
                error = ready < 0 ? WSAGetLastError() : WSAECONNREFUSED;
            give_up_address(error);
        }
    }

    void give_up_address(int error) {
        last_error_ = error;
        closesocket(s_);
        s_ = INVALID_SOCKET;
    }

    void made() {
        BOOL on = TRUE;
        // Commands are a few bytes each: each goes out at once.
        setsockopt(s_, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&on), sizeof on);
        state_ = State::connected;
    }

    SOCKET s_ = INVALID_SOCKET;
    State state_ = State::idle;
    PortFault fault_ = PortFault::none;
    std::string fault_text_;
    std::vector<Address> addresses_;
    std::size_t next_ = 0;
    int last_error_ = WSAECONNREFUSED;
    bool closed_ = false;
    steady::time_point started_{};
    std::shared_ptr<Lookup> lookup_;
};

}  // namespace

std::unique_ptr<ClientSocket> make_client_socket() { return std::make_unique<WinClientSocket>(); }

}  // namespace pelora
