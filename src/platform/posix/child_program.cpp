// The program is started with posix_spawn from the folder of
// /proc/self/exe; its standard input is one end of a socket pair, so that a
// key sent after it ended fails quietly (MSG_NOSIGNAL) instead of raising
// SIGPIPE. Its end is learnt with waitpid(WNOHANG).
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/platform.h"

extern char** environ;

namespace pelora {
namespace {

class PosixChildProgram : public ChildProgram {
public:
    ~PosixChildProgram() override {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        if (keys_ >= 0) ::close(keys_);
    }

    bool start(const std::string& name, const std::vector<std::string>& arguments, std::string& error) override {
        std::error_code ec;
        std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
        if (ec) {
            error = "the program's own folder is not known (" + ec.message() + ")";
            return false;
        }
        std::string path = (self.parent_path() / name).string();
        if (access(path.c_str(), X_OK) != 0) {
            error = path + ": " + std::strerror(errno);
            return false;
        }
        int pair[2];
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) {
            error = std::string("no socket for its keys: ") + std::strerror(errno);
            return false;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // dup2 clears close-on-exec on the copy it makes.
        posix_spawn_file_actions_adddup2(&actions, pair[1], 0);
        std::vector<char*> argv;
        argv.push_back(path.data());
        std::vector<std::string> args = arguments;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        // Signals as a program started from a shell has them, whatever
        // this one ignores or blocks.
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t none, defaults;
        sigemptyset(&none);
        sigemptyset(&defaults);
        for (int sig : {SIGPIPE, SIGTERM, SIGINT, SIGHUP}) sigaddset(&defaults, sig);
        posix_spawnattr_setsigmask(&attributes, &none);
        posix_spawnattr_setsigdefault(&attributes, &defaults);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
        pid_t pid = 0;
        int failed = posix_spawn(&pid, path.c_str(), &actions, &attributes, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
        ::close(pair[1]);
        if (failed != 0) {
            ::close(pair[0]);
            error = path + ": " + std::strerror(failed);
            return false;
        }
        pid_ = pid;
        keys_ = pair[0];
        return true;
    }

    void send_key(char key) override {
        if (pid_ > 0 && keys_ >= 0) send(keys_, &key, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
    }

    bool finished(int& exit_code) override {
        exit_code = exit_code_;
        if (pid_ <= 0) return true;
        int status = 0;
        pid_t done = waitpid(pid_, &status, WNOHANG);
        if (done == 0) return false;
        exit_code_ = done == pid_ && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        exit_code = exit_code_;
        pid_ = 0;
        ::close(keys_);
        keys_ = -1;
        return true;
    }

private:
    pid_t pid_ = 0;
    int keys_ = -1;
    int exit_code_ = -1;
};

}  // namespace

std::unique_ptr<ChildProgram> make_child_program() { return std::make_unique<PosixChildProgram>(); }

}  // namespace pelora
