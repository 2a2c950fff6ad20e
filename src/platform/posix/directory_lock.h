// One run per working directory on POSIX: an advisory flock() on the
// directory itself, so no file is made and the lock goes with the process
// however it ends.
#pragma once

#include "platform/platform.h"

namespace pelora {

class PosixDirectoryLock : public DirectoryLock {
public:
    PosixDirectoryLock() = default;
    PosixDirectoryLock(const PosixDirectoryLock&) = delete;
    PosixDirectoryLock& operator=(const PosixDirectoryLock&) = delete;
    ~PosixDirectoryLock() override;

    bool claim(const std::string& dir) override;

private:
    int fd_ = -1;
};

}  // namespace pelora
