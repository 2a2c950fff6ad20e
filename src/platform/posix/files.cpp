// Whole-file reads and replaces with POSIX calls: regular files only,
// opened without waiting, replaced by rename with fsync before and after;
// files written a piece at a time with one write() per piece.
// Access control lists and extended attributes are not carried over.
#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/platform.h"

namespace pelora {
namespace {

// Links followed before giving up, as the kernel's own limit for a path.
constexpr int kMaxLinks = 40;

FileResult result(FileStatus status, std::string reason = {}) { return {status, std::move(reason)}; }

FileResult system_error(int error) {
    if (error == ENOENT || error == ENOTDIR) return result(FileStatus::missing, std::strerror(error));
    return result(FileStatus::failed, std::strerror(error));
}

const char* kind_of(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

std::string directory_of(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a path finally names: symbolic links followed one by one, so
// that a link to a file that does not exist yet names that file.
bool resolve_links(std::string path, std::string& target, int& error) {
    for (int hops = 0; hops < kMaxLinks; ++hops) {
        struct stat st {};
        if (lstat(path.c_str(), &st) != 0) {
            if (errno != ENOENT) {
                error = errno;
                return false;
            }
            target = path;
            return true;
        }
        if (!S_ISLNK(st.st_mode)) {
            target = path;
            return true;
        }
        std::string link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
        ssize_t n = readlink(path.c_str(), &link[0], link.size());
        if (n < 0 || static_cast<std::size_t>(n) >= link.size()) {
            error = n < 0 ? errno : ENAMETOOLONG;
            return false;
        }
        link.resize(static_cast<std::size_t>(n));
        path = link[0] == '/' ? link : directory_of(path) + "/" + link;
    }
    error = ELOOP;
    return false;
}

bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Flushes the directory that holds a renamed file, so that the new name
// survives a power cut. Some file systems cannot; the file is in place
// either way.
void sync_directory(const std::string& dir) {
    int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

class PosixOutputFile : public OutputFile {
public:
    explicit PosixOutputFile(int fd) : fd_(fd) {}
    PosixOutputFile(const PosixOutputFile&) = delete;
    PosixOutputFile& operator=(const PosixOutputFile&) = delete;
    ~PosixOutputFile() override { close(fd_); }
    bool write(std::string_view bytes) override { return write_all(fd_, bytes); }

private:
    int fd_;
};

FileResult refused_write(int error) {
    if (error == EACCES || error == EPERM || error == EROFS) return result(FileStatus::read_only, std::strerror(error));
    return system_error(error);
}

class PosixFileSystem : public FileSystem {
public:
    FileResult read(const std::string& path, std::size_t max_bytes, std::string& content) override {
        content.clear();
        // The type is known before anything is opened: opening a FIFO or a
        // serial device has effects of its own.
        struct stat st {};
        if (stat(path.c_str(), &st) != 0) return system_error(errno);
        if (!S_ISREG(st.st_mode)) return result(FileStatus::not_regular, kind_of(st.st_mode));
        int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) return system_error(errno);
        FileResult r = read_open(fd, max_bytes, content);
        close(fd);
        if (!r.ok() && r.status != FileStatus::too_large) content.clear();
        return r;
    }

    FileResult replace(const std::string& path, std::string_view content) override {
        std::string target;
        int error = 0;
        if (!resolve_links(path, target, error)) return result(FileStatus::failed, std::strerror(error));
        struct stat old {};
        bool exists = stat(target.c_str(), &old) == 0;
        if (!exists && errno != ENOENT) return system_error(errno);
        if (exists) {
            if (!S_ISREG(old.st_mode)) return result(FileStatus::not_regular, kind_of(old.st_mode));
            // No write bit at all is read-only even for a user whom the
            // system would let write (root).
            if ((old.st_mode & 0222) == 0) return result(FileStatus::read_only, "no write permission");
            if (faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
                return result(FileStatus::read_only, std::strerror(errno));
        }
        std::string temp = target + ".new";
        unlink(temp.c_str());
        int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, exists ? 0600 : 0666);
        if (fd < 0) return result(FileStatus::failed, std::strerror(errno));
        bool ok = true;
        if (exists) {
            // The owner too where the system allows it (root replacing
            // another user's file); the mode in any case.
            struct stat now {};
            if (fstat(fd, &now) == 0 && (now.st_uid != old.st_uid || now.st_gid != old.st_gid))
                (void)!fchown(fd, old.st_uid, old.st_gid);
            ok = fchmod(fd, old.st_mode & 07777) == 0;
        }
        ok = ok && write_all(fd, content) && fsync(fd) == 0;
        int saved = errno;
        if (close(fd) != 0 && ok) {
            ok = false;
            saved = errno;
        }
        if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
            ok = false;
            saved = errno;
        }
        if (!ok) {
            unlink(temp.c_str());
            return result(FileStatus::failed, std::strerror(saved));
        }
        sync_directory(directory_of(target));
        return {};
    }

    FileResult create(const std::string& path, std::unique_ptr<OutputFile>& file) override {
        file.reset();
        struct stat st {};
        if (stat(path.c_str(), &st) == 0) {
            if (!S_ISREG(st.st_mode)) return result(FileStatus::not_regular, kind_of(st.st_mode));
            if ((st.st_mode & 0222) == 0) return result(FileStatus::read_only, "no write permission");
        } else if (errno != ENOENT) {
            return system_error(errno);
        }
        // Without O_NONBLOCK, a FIFO made under the name since the stat()
        // would hold the open until a reader came.
        int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
        if (fd < 0) return refused_write(errno);
        if (fstat(fd, &st) != 0) {
            int error = errno;
            close(fd);
            return system_error(error);
        }
        if (!S_ISREG(st.st_mode)) {
            close(fd);
            return result(FileStatus::not_regular, kind_of(st.st_mode));
        }
        file = std::make_unique<PosixOutputFile>(fd);
        return {};
    }

    FileResult rename(const std::string& from, const std::string& to) override {
        if (::rename(from.c_str(), to.c_str()) != 0) return system_error(errno);
        sync_directory(directory_of(to));
        return {};
    }

    bool remove(const std::string& path) override { return unlink(path.c_str()) == 0; }

private:
    static FileResult read_open(int fd, std::size_t max_bytes, std::string& content) {
        struct stat st {};
        if (fstat(fd, &st) != 0) return system_error(errno);
        if (!S_ISREG(st.st_mode)) return result(FileStatus::not_regular, kind_of(st.st_mode));
        // One byte more than asked for tells a file that is too large. The
        // buffer starts at the file's size, not at the bound (a megabyte
        // for the memory file), and grows when the file has more to give
        // than it said (it grew, or a /proc file that reports none).
        const std::size_t limit = max_bytes + 1;
        content.resize(std::min(static_cast<std::size_t>(std::max<off_t>(st.st_size, 0)) + 1, limit));
        std::size_t got = 0;
        while (true) {
            if (got == content.size()) {
                if (got >= limit) break;
                content.resize(std::min(limit, got * 2));
            }
            ssize_t n = ::read(fd, &content[got], content.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return result(FileStatus::failed, std::strerror(errno));
            if (n == 0) break;
            got += static_cast<std::size_t>(n);
        }
        content.resize(got > max_bytes ? max_bytes : got);
        if (got > max_bytes) return result(FileStatus::too_large, "larger than " + std::to_string(max_bytes) + " bytes");
        return {};
    }
};

}  // namespace

std::unique_ptr<FileSystem> make_file_system() { return std::make_unique<PosixFileSystem>(); }

}  // namespace pelora
