// TCP sockets on Winsock: every socket is bound by WSAEventSelect to one
// shared event object, which the window's wait watches beside its message
// queue (MsgWaitForMultipleObjectsEx); WSAEventSelect also makes each
// socket non-blocking. Numeric addresses only: no name is looked up.
#pragma once

#include <string>

#include <winsock2.h>
#include <windows.h>

#include "platform/platform.h"
#include "platform/win32/network_event.h"

namespace pelora {

class Win32TcpConnection : public TcpConnection {
public:
    Win32TcpConnection(SOCKET s, std::string peer);
    Win32TcpConnection(const Win32TcpConnection&) = delete;
    Win32TcpConnection& operator=(const Win32TcpConnection&) = delete;
    ~Win32TcpConnection() override { close(); }

    std::string read(int max_bytes) override;
    int write(std::string_view bytes) override;
    bool is_open() const override { return socket_ != INVALID_SOCKET; }
    void close() override;
    std::string peer() const override { return peer_; }
    // Winsock signals FD_READ again only after a recv: not reading is
    // enough to hear nothing more.
    void pause_reading(bool) override {}

private:
    SOCKET socket_;
    std::string peer_;
};

class Win32TcpListener : public TcpListener {
public:
    Win32TcpListener() = default;
    Win32TcpListener(const Win32TcpListener&) = delete;
    Win32TcpListener& operator=(const Win32TcpListener&) = delete;
    ~Win32TcpListener() override { close(); }

    bool listen(const std::string& address, int port, std::string& error) override;
    std::unique_ptr<TcpConnection> accept() override;
    int port() const override { return port_; }
    void close() override;

private:
    SOCKET socket_ = INVALID_SOCKET;
    int port_ = 0;
};

}  // namespace pelora
