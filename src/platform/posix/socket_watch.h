// The sockets the window's wait watches besides its own events. The TCP
// sockets add themselves here; the window back end reads the set and
// turns activity on any of them into one network event. Process-wide,
// because the sockets and the window are made by separate factories.
#pragma once

#include <mutex>
#include <vector>

#include <poll.h>

namespace pelora {

class SocketWatch {
public:
    static SocketWatch& instance();

    // Watched for reading and hang-ups from now on.
    void add(int fd);
    void remove(int fd);
    // Also watched for room to write while on.
    void want_write(int fd, bool on);

    bool empty() const;
    // The watched sockets as poll() takes them.
    std::vector<pollfd> descriptors() const;
    // Readable after every change of the set, so that a wait in progress
    // can start again with the new set; drain() empties it.
    int change_descriptor() const { return change_read_; }
    void drain();
    // Makes the change descriptor readable, to end a wait in progress.
    void notify();

private:
    SocketWatch();

    mutable std::mutex mutex_;
    std::vector<pollfd> watched_;
    int change_read_ = -1, change_write_ = -1;
};

}  // namespace pelora
