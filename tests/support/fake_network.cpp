/*
 * Carries bytes between a test and the panel through a shared FakePipe. connect() makes the pipe
 * and queues it, and accept() later wraps that pipe in a FakeConnection for the panel while the
 * test keeps its FakeClient. Both ends share ownership, so either may go first and the other can
 * still read what is left.
 */
#include "support/fake_network.h"

#include <algorithm>
#include <stdexcept>

namespace pelora::testing {

namespace {

class FakeConnection : public TcpConnection {
public:
    FakeConnection(std::shared_ptr<FakePipe> pipe, std::string peer)
        : pipe_(std::move(pipe)), peer_(std::move(peer)) {}
    ~FakeConnection() override { close(); }

    std::string read(int max_bytes) override {
        if (!open_ || max_bytes <= 0) return "";
        std::size_t n = std::min(pipe_->to_panel.size(), static_cast<std::size_t>(max_bytes));
        std::string bytes = pipe_->to_panel.substr(0, n);
        pipe_->to_panel.erase(0, n);
        // The peer's close is seen once everything it sent has been read.
        if (bytes.empty() && pipe_->client_closed) open_ = false;
        return bytes;
    }
    // Takes only what fits in room and returns that count, so a short write is not an error. With
    // room 3, a 5-byte write stores 3 and returns 3, and the next returns 0. A closed end gives
    // -1.
    int write(std::string_view bytes) override {
        if (!open_ || pipe_->client_closed) return -1;
        std::size_t n = std::min(bytes.size(), pipe_->room);
        pipe_->from_panel.append(bytes.substr(0, n));
        pipe_->room -= n;
        return static_cast<int>(n);
    }
    bool is_open() const override { return open_; }
    void close() override {
        open_ = false;
        pipe_->panel_closed = true;
    }
    std::string peer() const override { return peer_; }
    void pause_reading(bool paused) override { pipe_->reading_paused = paused; }

private:
    std::shared_ptr<FakePipe> pipe_;
    std::string peer_;
    bool open_ = true;
};

}  // namespace

std::string FakeClient::take() {
    std::string bytes;
    bytes.swap(pipe_->from_panel);
    return bytes;
}

bool FakeTcpListener::listen(const std::string& address, int port, std::string& error) {
    if (!refusal.empty()) {
        error = refusal;
        return false;
    }
    listening_ = true;
    address_ = address;
    port_ = port;
    return true;
}

std::unique_ptr<TcpConnection> FakeTcpListener::accept() {
    if (!listening_ || waiting_.empty()) return nullptr;
    // Copies the pair out, because pop_front() destroys the queued one.
    auto [pipe, peer] = waiting_.front();
    waiting_.pop_front();
    return std::make_unique<FakeConnection>(pipe, peer);
}

FakeClient FakeTcpListener::connect() {
    if (!listening_) throw std::logic_error("connect: the panel is not listening");
    auto pipe = std::make_shared<FakePipe>();
    waiting_.emplace_back(pipe, "127.0.0.1:" + std::to_string(next_peer_port_++));
    return FakeClient(pipe);
}

}  // namespace pelora::testing
