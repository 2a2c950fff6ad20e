// Faults put under a real program with LD_PRELOAD, where the system will
// not make them:
//   PELORA_SLOW_FSYNC_MS=N      every fsync() first sleeps N ms, so that a
//                               kill lands inside a save
//   PELORA_FSYNC_MARK=FILE      the first fsync() of a file whose name ends
//                               in ".new" (a save's temporary file) creates
//                               FILE before it sleeps: a save has begun
//   PELORA_FULL_DISK_DIR=DIR    every write() to a file under DIR fails with
//                               ENOSPC, as on a full disk; with
//   PELORA_FULL_DISK_WHEN=FILE  only while FILE exists
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace {

template <typename F>
F next(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

std::string path_of(int fd) {
    char link[64], path[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    ssize_t n = readlink(link, path, sizeof path - 1);
    return n > 0 ? std::string(path, static_cast<std::size_t>(n)) : std::string();
}

bool under_full_dir(int fd) {
    static const char* dir = std::getenv("PELORA_FULL_DISK_DIR");
    static const char* when = std::getenv("PELORA_FULL_DISK_WHEN");
    if (!dir || !*dir) return false;
    if (when && *when && access(when, F_OK) != 0) return false;
    std::string path = path_of(fd);
    std::size_t len = std::strlen(dir);
    return path.compare(0, len, dir) == 0 && (path.size() == len || path[len] == '/');
}

bool temporary_file(int fd) {
    std::string path = path_of(fd);
    return path.size() > 4 && path.compare(path.size() - 4, 4, ".new") == 0;
}

}  // namespace

extern "C" int fsync(int fd) {
    static const char* mark = std::getenv("PELORA_FSYNC_MARK");
    static bool marked = false;
    if (mark && *mark && !marked && temporary_file(fd)) {
        marked = true;
        int made = open(mark, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (made >= 0) close(made);
    }
    static const char* ms = std::getenv("PELORA_SLOW_FSYNC_MS");
    if (ms && *ms) {
        long wait = std::atol(ms);
        timespec t{wait / 1000, (wait % 1000) * 1000000L};
        while (nanosleep(&t, &t) != 0 && errno == EINTR) {
        }
    }
    return next<int (*)(int)>("fsync")(fd);
}

extern "C" ssize_t write(int fd, const void* buffer, size_t count) {
    if (count > 0 && under_full_dir(fd)) {
        errno = ENOSPC;
        return -1;
    }
    return next<ssize_t (*)(int, const void*, size_t)>("write")(fd, buffer, count);
}
