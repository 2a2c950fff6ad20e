// Faults put under a real program with LD_PRELOAD, where the system will
// not make them:
//   PELORA_SLOW_FSYNC_MS=N      every fsync() first sleeps N ms, so that a
//                               kill lands inside a save
//   PELORA_FSYNC_MARK=PREFIX    where a save stands, as files: PREFIX.file
//                               when the first fsync() of a file whose name
//                               ends in ".new" (a save's temporary file)
//                               begins, PREFIX.synced when it has returned
//                               (the rename may follow), PREFIX.dir when the
//                               first fsync() of a directory begins (the
//                               rename is done)
//   PELORA_FULL_DISK_DIR=DIR    every write() to a file under DIR fails with
//                               ENOSPC, as on a full disk; with
//   PELORA_FULL_DISK_WHEN=FILE  only while FILE exists
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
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

bool directory(int fd) {
    struct stat st {};
    return fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
}

// Creates PELORA_FSYNC_MARK + suffix once.
void mark(const char* suffix, bool& done) {
    static const char* prefix = std::getenv("PELORA_FSYNC_MARK");
    if (!prefix || !*prefix || done) return;
    done = true;
    std::string path = std::string(prefix) + suffix;
    int made = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (made >= 0) close(made);
}

}  // namespace

extern "C" int fsync(int fd) {
    static bool file_began = false, file_synced = false, dir_began = false;
    bool temporary = temporary_file(fd);
    if (temporary) mark(".file", file_began);
    if (directory(fd)) mark(".dir", dir_began);
    static const char* ms = std::getenv("PELORA_SLOW_FSYNC_MS");
    if (ms && *ms) {
        long wait = std::atol(ms);
        timespec t{wait / 1000, (wait % 1000) * 1000000L};
        while (nanosleep(&t, &t) != 0 && errno == EINTR) {
        }
    }
    int r = next<int (*)(int)>("fsync")(fd);
    if (temporary) mark(".synced", file_synced);
    return r;
}

extern "C" ssize_t write(int fd, const void* buffer, size_t count) {
    if (count > 0 && under_full_dir(fd)) {
        errno = ENOSPC;
        return -1;
    }
    return next<ssize_t (*)(int, const void*, size_t)>("write")(fd, buffer, count);
}
