// Winsock sockets on loopback against a plain client socket made here,
// and the window's wait waking for them through the shared event. Every
// wait is bounded.
#include "platform/win32/win32_tcp.h"

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include <ws2tcpip.h>

#include <gtest/gtest.h>

#include "platform/win32/win32_window.h"

namespace pelora {
namespace {

// The other end: a blocking client socket.
class Client {
public:
    // Connects before returning. On loopback the listener's backlog completes the connection, so
    // accept() need not have been called yet. Winsock must already be running; the tests here
    // start a listener first.
    explicit Client(int port) {
        s_ = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<u_short>(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // A constructor has no result to return, so the outcome is kept for connected().
        connected_ = ::connect(s_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    }
    ~Client() { close(); }
    bool connected() const { return connected_; }
    void send(const std::string& s) {
        // A failed assertion leaves this method but not the calling test, which goes on to its
        // next check.
        ASSERT_EQ(::send(s_, s.data(), static_cast<int>(s.size()), 0), static_cast<int>(s.size()));
    }
    // Blocks until n bytes have come, since TCP may deliver one write in several pieces. The
    // result is shorter when the peer closes or an error occurs.
    std::string receive(std::size_t n) {
        std::string out;
        char buffer[65536];
        while (out.size() < n) {
            // The cap keeps bytes beyond n in the socket for a later call.
            int got = ::recv(s_, buffer, static_cast<int>(std::min(sizeof buffer, n - out.size())), 0);
            if (got <= 0) break;
            out.append(buffer, static_cast<std::size_t>(got));
        }
        return out;
    }
    void close() {
        if (s_ != INVALID_SOCKET) closesocket(s_);
        // Clearing the handle lets a test close early and the destructor call close() again
        // without effect.
        s_ = INVALID_SOCKET;
    }

private:
    SOCKET s_ = INVALID_SOCKET;
    bool connected_ = false;
};

template <typename Condition>
bool within(int ms, Condition condition) {
    // The condition runs at least once and is not called again after it succeeds. Callers rely on
    // that: theirs accept or read as a side effect and keep the result.
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        Sleep(1);
    }
    return true;
}

class TcpTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        // Port 0 lets the system choose a free port, which port() then reports to the clients.
        ASSERT_TRUE(listener.listen("127.0.0.1", 0, error)) << error;
        ASSERT_GT(listener.port(), 0);
    }
    std::unique_ptr<TcpConnection> accept_one() {
        std::unique_ptr<TcpConnection> c;
        // accept() gives null while no client is pending, so it is polled. After two seconds the
        // caller gets null.
        within(2000, [&] { return (c = listener.accept()) != nullptr; });
        return c;
    }
    std::string read_some(TcpConnection& c) {
        std::string got;
        // An empty read means either nothing yet or a closed connection; is_open() tells them
        // apart.
        within(2000, [&] { return !(got = c.read(4096)).empty() || !c.is_open(); });
        return got;
    }

    Win32TcpListener listener;
};

TEST_F(TcpTest, AcceptsReadsAndWritesWithoutWaiting) {
    EXPECT_EQ(listener.accept(), nullptr);
    Client client(listener.port());
    ASSERT_TRUE(client.connected());
    auto c = accept_one();
    ASSERT_NE(c, nullptr);
    // Only the start is compared, because the system picks the client's port number.
    EXPECT_EQ(c->peer().rfind("127.0.0.1:", 0), 0u) << c->peer();
    EXPECT_EQ(c->read(100), "");
    EXPECT_TRUE(c->is_open());
    client.send("f\n");
    EXPECT_EQ(read_some(*c), "f\n");
    EXPECT_EQ(c->write("7100000\n"), 8);
    EXPECT_EQ(client.receive(8), "7100000\n");
    client.close();
    // The read comes first in the condition because it is what discovers that the client has gone.
    EXPECT_TRUE(within(2000, [&] { return c->read(100).empty() && !c->is_open(); }));
}

TEST_F(TcpTest, AFullBufferTakesPartOfAWrite) {
    Client client(listener.port());
    auto c = accept_one();
    ASSERT_NE(c, nullptr);
    // The client reads nothing until the loop ends, so these 1 MiB blocks pile up in the socket
    // buffers until one is taken in part.
    std::string block(1 << 20, 'x');
    std::size_t taken = 0;
    int n;
    int rounds = 0;
    while ((n = c->write(block)) == static_cast<int>(block.size()) && ++rounds < 256) taken += block.size();
    // A full buffer has to give a count, possibly 0, and not a negative result.
    ASSERT_GE(n, 0);
    EXPECT_LT(static_cast<std::size_t>(n), block.size());
    // With the partial count added, the client must receive exactly what write() reported as
    // taken.
    taken += static_cast<std::size_t>(n);
    EXPECT_EQ(client.receive(taken).size(), taken);
}

TEST_F(TcpTest, ListeningNeedsAFreePortAndANumericAddress) {
    Win32TcpListener second;
    std::string error;
    EXPECT_FALSE(second.listen("127.0.0.1", listener.port(), error));
    EXPECT_FALSE(error.empty());
    // A host name is refused even though it would resolve; the address has to be in digits.
    EXPECT_FALSE(second.listen("localhost", 0, error));
    EXPECT_NE(error.find("not a numeric"), std::string::npos) << error;
    EXPECT_EQ(second.port(), 0);
}

TEST(TcpWindowWait, SocketActivityEndsTheWaitAsANetworkEvent) {
    Win32Window window;
    ASSERT_TRUE(window.open({250, 100, 950, 500, "tcp"}));
    Win32TcpListener listener;
    std::string error;
    ASSERT_TRUE(listener.listen("127.0.0.1", 0, error)) << error;
    Client client(listener.port());
    // No timer runs yet, so the pending connection is what has to end this wait.
    std::vector<WindowEvent> events = window.wait_events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().kind, EventKind::network);
    std::unique_ptr<TcpConnection> c;
    ASSERT_TRUE(within(2000, [&] { return (c = listener.accept()) != nullptr; }));
    client.send("f\n");
    std::string got;
    // Events until the bytes are there; each network wake is followed by a read.
    for (int i = 0; i < 20 && got.empty(); ++i) {
        events = window.wait_events();
        for (const WindowEvent& e : events)
            if (e.kind == EventKind::network) got += c->read(100);
    }
    EXPECT_EQ(got, "f\n");
    // Served: the next wait ends with the timer.
    window.start_timer(50);
    // The bound matters: if the served socket kept raising network events, the loop would give up
    // without a timer event and the test would fail.
    bool timer = false;
    for (int i = 0; i < 5 && !timer; ++i)
        for (const WindowEvent& e : window.wait_events()) timer |= e.kind == EventKind::timer;
    EXPECT_TRUE(timer);
    window.stop_timer();
    window.close();
}

}  // namespace
}  // namespace pelora
