// TCP sockets on POSIX: non-blocking, close-on-exec, each watched by the
// window's wait set, whose handler notes network activity for the window
// to report. Numeric addresses only: no name is ever looked up.
#pragma once

#include <string>

#include "platform/platform.h"

namespace pelora {

class PosixTcpConnection : public TcpConnection {
public:
    PosixTcpConnection(int fd, std::string peer);
    PosixTcpConnection(const PosixTcpConnection&) = delete;
    PosixTcpConnection& operator=(const PosixTcpConnection&) = delete;
    ~PosixTcpConnection() override { close(); }

    std::string read(int max_bytes) override;
    int write(std::string_view bytes) override;
    bool is_open() const override { return fd_ >= 0; }
    void close() override;
    std::string peer() const override { return peer_; }
    void pause_reading(bool paused) override;

private:
    void update_watch();

    int fd_;
    std::string peer_;
    bool wants_write_ = false;
    bool paused_ = false;
};

class PosixTcpListener : public TcpListener {
public:
    PosixTcpListener() = default;
    PosixTcpListener(const PosixTcpListener&) = delete;
    PosixTcpListener& operator=(const PosixTcpListener&) = delete;
    ~PosixTcpListener() override { close(); }

    bool listen(const std::string& address, int port, std::string& error) override;
    std::unique_ptr<TcpConnection> accept() override;
    int port() const override { return port_; }
    void close() override;

private:
    int fd_ = -1;
    int port_ = 0;
};

}  // namespace pelora
