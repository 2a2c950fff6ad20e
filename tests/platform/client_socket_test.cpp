// The back end's client socket on loopback, with the platform's own
// listener as the far end: a connection made by name and by number, bytes
// both ways, the far end's hang-up, a port nobody listens on and a name
// that does not resolve. Every wait is bounded. Built for both back ends.
#include "platform/client_socket.h"

#include <gtest/gtest.h>

#include <chrono>

namespace pelora {
namespace {

// Takes the connection as far as it goes within limit_ms.
ClientSocket::Step settle(ClientSocket& s, int limit_ms) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limit_ms);
    ClientSocket::Step step = s.progress(0);
    while (step == ClientSocket::Step::working && std::chrono::steady_clock::now() < end) step = s.progress(20);
    return step;
}

std::unique_ptr<TcpConnection> accept_within(TcpListener& listener, int limit_ms) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limit_ms);
    std::unique_ptr<TcpConnection> c;
    while (!(c = listener.accept()) && std::chrono::steady_clock::now() < end) {
        auto s = make_client_socket();
        s->wait_readable(5);
    }
    return c;
}

std::string receive_within(ClientSocket& s, std::size_t n, int limit_ms) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limit_ms);
    std::string got;
    while (got.size() < n && !s.closed() && std::chrono::steady_clock::now() < end) {
        s.wait_readable(20);
        got += s.receive(4096);
    }
    return got;
}

TEST(ClientSocket, ConnectsByNameAndNumberAndCarriesBytesBothWays) {
    auto listener = make_tcp_listener();
    std::string error;
    ASSERT_TRUE(listener->listen("127.0.0.1", 0, error)) << error;
    for (const char* host : {"127.0.0.1", "localhost"}) {
        SCOPED_TRACE(host);
        auto s = make_client_socket();
        s->connect(host, listener->port());
        ASSERT_EQ(settle(*s, 5000), ClientSocket::Step::connected) << s->fault_text();
        auto far = accept_within(*listener, 2000);
        ASSERT_TRUE(far);
        EXPECT_EQ(s->send("ID;\xff"), 4);
        std::string got;
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (got.size() < 4 && std::chrono::steady_clock::now() < end) got += far->read(100);
        EXPECT_EQ(got, "ID;\xff");
        far->write("ID021;");
        EXPECT_EQ(receive_within(*s, 6, 2000), "ID021;");
        far->close();
        EXPECT_EQ(receive_within(*s, 1, 2000), "");
        EXPECT_TRUE(s->closed());
    }
}

TEST(ClientSocket, SaysWhyAConnectionCannotBeMade) {
    // A port that was just listened on and closed: nothing listens there.
    auto listener = make_tcp_listener();
    std::string error;
    ASSERT_TRUE(listener->listen("127.0.0.1", 0, error)) << error;
    int dead = listener->port();
    listener->close();

    struct Case {
        const char* host;
        int port;
        PortFault fault;
    };
    const Case cases[] = {
        {"127.0.0.1", dead, PortFault::refused},
        {"no-such-radio.invalid", 3001, PortFault::host_not_found},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        auto s = make_client_socket();
        s->connect(c.host, c.port);
        EXPECT_EQ(settle(*s, kResolveLimitMs + 2000), ClientSocket::Step::failed);
        EXPECT_EQ(s->fault(), c.fault);
        EXPECT_FALSE(s->fault_text().empty());
        EXPECT_EQ(s->receive(10), "");
        EXPECT_EQ(s->send("FA;"), -1);
    }
}

}  // namespace
}  // namespace pelora
