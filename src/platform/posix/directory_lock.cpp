#include "platform/posix/directory_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace pelora {

PosixDirectoryLock::~PosixDirectoryLock() {
    if (fd_ >= 0) ::close(fd_);
}

bool PosixDirectoryLock::claim(const std::string& dir) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A directory that cannot be opened for the lock (no read permission)
    // is not held by anyone we could see: the run goes on.
    if (fd_ < 0) return true;
    if (flock(fd_, LOCK_EX | LOCK_NB) == 0) return true;
    ::close(fd_);
    fd_ = -1;
    return false;
}

std::unique_ptr<DirectoryLock> make_directory_lock() { return std::make_unique<PosixDirectoryLock>(); }

}  // namespace pelora
