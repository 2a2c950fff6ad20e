// TCP sockets on loopback against a plain client socket made here, and
// the window's wait waking for them. Every wait is bounded.
#include "platform/posix/tcp_socket.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/posix/network_activity.h"
#include "platform/posix/wait_set.h"
#include "platform/sdl/sdl_window.h"

namespace pelora {
namespace {

// The other end: a blocking client socket.
class Client {
public:
    // The system completes a loopback connection as soon as the listener's queue has it, so a test
    // can make a Client and call accept() afterwards on the same thread.
    explicit Client(int port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    }
    ~Client() { close(); }
    bool connected() const { return connected_; }
    // A failed ASSERT leaves only this method, not the test that called it.
    void send(const std::string& s) { ASSERT_EQ(::send(fd_, s.data(), s.size(), 0), static_cast<ssize_t>(s.size())); }
    // Blocks until n bytes have come, or returns fewer when the peer closes or an error occurs.
    // The request is capped at what is still missing, so later bytes stay in the socket: for n =
    // 100000, after a full buffer of 65536 the next call asks for at most 34464.
    std::string receive(std::size_t n) {
        std::string out;
        char buffer[65536];
        while (out.size() < n) {
            ssize_t got = ::recv(fd_, buffer, std::min(sizeof buffer, n - out.size()), 0);
            if (got <= 0) break;
            out.append(buffer, static_cast<std::size_t>(got));
        }
        return out;
    }
    // Closing with unread data makes the system reset the connection.
    void reset() {
        linger l{1, 0};
        // Lingering switched on with a time of 0 makes close drop unsent data and send a reset in
        // place of the usual orderly end.
        setsockopt(fd_, SOL_SOCKET, SO_LINGER, &l, sizeof l);
        close();
    }
    void close() {
        if (fd_ >= 0) ::close(fd_);
        // Makes a second close harmless: the destructor runs after an explicit close(), when the
        // number may already belong to another descriptor.
        fd_ = -1;
    }

private:
    int fd_ = -1;
    bool connected_ = false;
};

// The condition is tried before the time is looked at, so it runs at least once however small ms
// is.
template <typename Condition>
bool within(int ms, Condition condition) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

class TcpSocket : public ::testing::Test {
protected:
    // Port 0 lets the system pick a free port, so Clients must ask listener.port() for the real
    // one.
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(listener.listen("127.0.0.1", 0, error)) << error;
        ASSERT_GT(listener.port(), 0);
    }
    // Polls, since accept() gives null while no connection is queued. After 2 s without one the
    // result is null, so callers check it before use.
    std::unique_ptr<TcpConnection> accept_one() {
        std::unique_ptr<TcpConnection> c;
        within(2000, [&] { return (c = listener.accept()) != nullptr; });
        return c;
    }
    std::string read_some(TcpConnection& c) {
        std::string got;
        // An empty read means either that nothing has come yet or that the peer is gone, and
        // is_open() tells the two apart. The first bytes end the loop, even if more are on the
        // way.
        within(2000, [&] { return !(got = c.read(4096)).empty() || !c.is_open(); });
        return got;
    }

    PosixTcpListener listener;
};

TEST_F(TcpSocket, AcceptsReadsAndWritesWithoutWaiting) {
    EXPECT_EQ(listener.accept(), nullptr);  // nothing waits yet
    Client client(listener.port());
    ASSERT_TRUE(client.connected());
    auto c = accept_one();
    ASSERT_NE(c, nullptr);
    // rfind from position 0 tests for a prefix. The client's port after the colon is the system's
    // choice.
    EXPECT_EQ(c->peer().rfind("127.0.0.1:", 0), 0u) << c->peer();
    EXPECT_EQ(c->read(100), "");  // nothing has arrived: no wait, still open
    EXPECT_TRUE(c->is_open());
    client.send("f\n");
    EXPECT_EQ(read_some(*c), "f\n");
    EXPECT_EQ(c->write("7100000\n"), 8);
    EXPECT_EQ(client.receive(8), "7100000\n");
}

TEST_F(TcpSocket, APeerThatClosesIsSeenAsClosed) {
    Client client(listener.port());
    auto c = accept_one();
    ASSERT_NE(c, nullptr);
    client.send("F 1407");
    client.close();
    // Bytes sent before the close are still delivered, and the end is seen only by a later read.
    EXPECT_EQ(read_some(*c), "F 1407");
    EXPECT_TRUE(within(2000, [&] { return c->read(100).empty() && !c->is_open(); }));
}

TEST_F(TcpSocket, AFullBufferTakesPartOfAWriteAndAGonePeerFailsIt) {
    Client client(listener.port());
    auto c = accept_one();
    ASSERT_NE(c, nullptr);
    std::string block(1 << 20, 'x');
    std::size_t taken = 0;
    int n;
    while ((n = c->write(block)) == static_cast<int>(block.size())) taken += block.size();
    // The loop above ends on a partial write, possibly 0, or on a negative failure, which must be
    // ruled out before n is cast to an unsigned size.
    ASSERT_GE(n, 0);
    taken += static_cast<std::size_t>(n);
    EXPECT_LT(static_cast<std::size_t>(n), block.size());
    c->pause_reading(true);
    // Clears activity noted earlier, so that the later check can only see what draining the buffer
    // causes. With reading paused and the buffer full, nothing is ready now.
    take_network_activity();
    EXPECT_FALSE(main_wait_set().poll_now().woken);
    // Room to write is watched while part of a write waits.
    EXPECT_EQ(client.receive(taken).size(), taken);
    EXPECT_TRUE(within(2000, [] { return main_wait_set().poll_now().woken; }));
    EXPECT_TRUE(take_network_activity());
    client.reset();
    // No SIGPIPE ends the test program: the write fails instead.
    EXPECT_TRUE(within(2000, [&] { return c->write(block) < 0; }));
    EXPECT_FALSE(c->is_open());
}

TEST_F(TcpSocket, ListeningNeedsAFreePortAndANumericAddress) {
    PosixTcpListener second;
    std::string error;
    EXPECT_FALSE(second.listen("127.0.0.1", listener.port(), error));
    EXPECT_NE(error.find("in use"), std::string::npos) << error;
    EXPECT_FALSE(second.listen("localhost", 0, error));
    EXPECT_NE(error.find("not a numeric"), std::string::npos) << error;
    // 70000 is above 65535, the highest TCP port.
    EXPECT_FALSE(second.listen("127.0.0.1", 70000, error));
    EXPECT_EQ(second.port(), 0);
    listener.close();
    EXPECT_EQ(listener.port(), 0);
    // The wait set is shared by the whole process, so this also needs earlier tests to have left
    // no descriptor in it.
    EXPECT_FALSE(main_wait_set().watching());
}

TEST_F(TcpSocket, BytesWakeTheWaitUnlessReadingIsPaused) {
    Client client(listener.port());
    auto c = accept_one();
    ASSERT_NE(c, nullptr);
    // Accepting may itself have been noted as activity, so it is taken away before the checks.
    take_network_activity();
    c->pause_reading(true);
    client.send("f\n");
    EXPECT_FALSE(main_wait_set().wait(-1, WaitSet::Clock::now() + std::chrono::milliseconds(50)).woken);
    EXPECT_FALSE(take_network_activity());
    c->pause_reading(false);
    // The bytes stayed in the socket during the pause, so resuming wakes the wait without anything
    // new being sent.
    EXPECT_TRUE(main_wait_set().poll_now().woken);
    EXPECT_TRUE(take_network_activity());
    EXPECT_EQ(c->read(100), "f\n");
}

TEST(TcpWindowWait, SocketActivityEndsTheWaitAsOneNetworkEvent) {
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    SdlWindow window;
    if (!window.open({250, 100, 950, 500, "tcp"})) GTEST_SKIP() << "no window: " << SDL_GetError();
    PosixTcpListener listener;
    std::string error;
    ASSERT_TRUE(listener.listen("127.0.0.1", 0, error)) << error;
    Client client(listener.port());
    std::vector<WindowEvent> events = window.wait_events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, EventKind::network);
    // Taking the connection ends the listener's readiness. Left in the queue, it would go on
    // waking the waits below.
    auto c = listener.accept();
    ASSERT_NE(c, nullptr);
    client.send("f\n");
    events = window.wait_events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, EventKind::network);
    EXPECT_EQ(c->read(100), "f\n");
    // Served: the next wait ends with the timer, not with the idle socket.
    window.start_timer(50);
    events = window.wait_events();
    ASSERT_FALSE(events.empty());
    for (const WindowEvent& e : events) EXPECT_EQ(e.kind, EventKind::timer);
    window.stop_timer();
}

}  // namespace
}  // namespace pelora
