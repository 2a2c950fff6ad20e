// TCP without sockets: a listener whose connections are byte pipes that a
// test holds the other end of. Nothing waits and nothing happens by
// itself: the test hands the panel a network event when it has sent
// something, as the window's wait would.
#pragma once

#include <cstddef>
#include <deque>
#include <limits>
#include <memory>
#include <string>

#include "platform/platform.h"

namespace pelora::testing {

struct FakePipe {
    std::string to_panel;    // sent by the client, not yet read by the panel
    std::string from_panel;  // written by the panel, not yet taken by the client
    bool client_closed = false;
    bool panel_closed = false;
    bool reading_paused = false;
    // How many more bytes the panel's writes may put in: a client that
    // reads nothing fills the system's buffer.
    std::size_t room = std::numeric_limits<std::size_t>::max();
};

// The test's end of one connection.
class FakeClient {
public:
    explicit FakeClient(std::shared_ptr<FakePipe> pipe) : pipe_(std::move(pipe)) {}
    void send(std::string_view bytes) { pipe_->to_panel += bytes; }
    // What the panel has written since the last take.
    std::string take();
    void close() { pipe_->client_closed = true; }
    bool closed_by_panel() const { return pipe_->panel_closed; }
    bool reading_paused() const { return pipe_->reading_paused; }
    void set_room(std::size_t bytes) { pipe_->room = bytes; }

private:
    std::shared_ptr<FakePipe> pipe_;
};

class FakeTcpListener : public TcpListener {
public:
    bool listen(const std::string& address, int port, std::string& error) override;
    std::unique_ptr<TcpConnection> accept() override;
    int port() const override { return listening_ ? port_ : 0; }
    void close() override { listening_ = false; }

    // A client that connects now; the panel accepts it at its next network
    // event. Connecting while nothing listens is a test's mistake.
    FakeClient connect();

    bool listening() const { return listening_; }
    const std::string& address() const { return address_; }
    // Makes listen() fail with this reason.
    std::string refusal;

private:
    bool listening_ = false;
    std::string address_;
    int port_ = 0;
    int next_peer_port_ = 50000;
    std::deque<std::pair<std::shared_ptr<FakePipe>, std::string>> waiting_;
};

}  // namespace pelora::testing
