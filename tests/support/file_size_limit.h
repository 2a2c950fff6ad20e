// A full disk, as far as this process can tell: every file it writes is
// held to a size, and a write past it fails (EFBIG) instead of raising
// SIGXFSZ. Root is held to it too.
#pragma once

#include <csignal>

#include <sys/resource.h>

namespace pelora::testing {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        applied_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, old_handler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool applied() const { return applied_; }

private:
    rlimit saved_{};
    void (*old_handler_)(int) = nullptr;
    bool applied_ = false;
};

}  // namespace pelora::testing
