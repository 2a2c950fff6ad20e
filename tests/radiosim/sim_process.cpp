// Process and pty-client helpers for the radiosim program tests (POSIX).
#include "sim_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>

namespace radiosim_test {
namespace {

using Clock = std::chrono::steady_clock;

int remaining_ms(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// How often a file the program writes is looked at while waiting for it.
constexpr int kFilePollMs = 5;

void remove_tree(const std::string& dir) {
  const std::string command = "rm -rf '" + dir + "'";
  if (std::system(command.c_str()) != 0) {
    // A scratch directory left behind does no harm to the result.
  }
}

// termios wants B constants. A rate without its own case becomes 115200 with no error, so a new
// rate needs a case here.
speed_t speed_code(int baud) {
  switch (baud) {
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    default: return B115200;
  }
}

}  // namespace

// Each early return leaves pid_ at -1: started() is false, and wait_exit() and terminate() give
// -1. A program that cannot be executed still counts as started and shows up as exit code 127.
SimProcess::SimProcess(std::vector<std::string> args, const std::vector<std::string>& fifos) {
  char pattern[] = "/tmp/radiosim-test-XXXXXX";
  if (::mkdtemp(pattern) == nullptr) return;
  // mkdtemp() fills in the X's in place, so the name is copied only after the call.
  dir_ = pattern;
  for (const std::string& name : fifos) {
    if (::mkfifo(path(name).c_str(), 0600) != 0) return;
  }
  for (std::string& arg : args) {
    // Only the first "{dir}" of an argument is replaced; 5 is its length.
    const std::size_t at = arg.find("{dir}");
    if (at != std::string::npos) arg.replace(at, 5, dir_);
  }
  int in[2];
  int out[2];
  if (::pipe(in) != 0) return;
  if (::pipe(out) != 0) return;
  pid_ = ::fork();
  // The child must close its copy of the pipe's write end, or it would never see end of file after
  // close_stdin().
  if (pid_ == 0) {
    ::dup2(in[0], STDIN_FILENO);
    ::dup2(out[1], STDOUT_FILENO);
    const int err = ::open((dir_ + "/stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (err >= 0) ::dup2(err, STDERR_FILENO);
    ::close(in[0]);
    ::close(in[1]);
    ::close(out[0]);
    ::close(out[1]);
    // The pointers lead into args and program, which live until execv() replaces the process.
    std::vector<char*> argv;
    std::string program = RADIOSIM_PATH;
    argv.push_back(program.data());
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(in[0]);
  ::close(out[1]);
  stdin_fd_ = in[1];
  stdout_fd_ = out[0];
  ::fcntl(stdout_fd_, F_SETFL, O_NONBLOCK);
  ::signal(SIGPIPE, SIG_IGN);
}

SimProcess::~SimProcess() {
  // Once the exit is collected the pid may belong to another process, so it is signalled only
  // while exit_code_ is negative.
  if (pid_ > 0 && exit_code_ < 0) {
    if (terminate(3000) < 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  if (stdin_fd_ >= 0) ::close(stdin_fd_);
  if (stdout_fd_ >= 0) ::close(stdout_fd_);
  if (!dir_.empty()) remove_tree(dir_);
}

// The state is looked at before the clock, so a timeout of 0 still makes one check. lstat() looks
// at the link itself: one whose target is gone still exists.
bool SimProcess::wait_for_file(const std::string& name, int timeout_ms, bool gone) const {
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    struct stat info {};
    const bool exists = ::lstat(path(name).c_str(), &info) == 0;
    if (exists != gone) return true;
    if (remaining_ms(deadline) == 0) return false;
    ::poll(nullptr, 0, kFilePollMs);
  }
}

// A file that does not exist yet reads as empty, which lets wait_for_text() start before the
// program has made it.
std::string SimProcess::read_file(const std::string& name) const {
  std::ifstream in(path(name), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool SimProcess::wait_for_text(const std::string& name, const std::string& text,
                               int timeout_ms) const {
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    if (read_file(name).find(text) != std::string::npos) return true;
    if (remaining_ms(deadline) == 0) return false;
    ::poll(nullptr, 0, kFilePollMs);
  }
}

// The constructor ignores SIGPIPE, so writing to a program that has ended fails here instead of
// killing the test.
void SimProcess::control(const std::string& line) {
  const std::string bytes = line + "\n";
  if (stdin_fd_ >= 0 && ::write(stdin_fd_, bytes.data(), bytes.size()) < 0) {
    // The program has gone; the test's next check reports it.
  }
}

void SimProcess::close_stdin() {
  if (stdin_fd_ >= 0) ::close(stdin_fd_);
  // Keeps the destructor from closing a descriptor number that may have been reused.
  stdin_fd_ = -1;
}

bool SimProcess::wait_for_status(const std::string& text, int timeout_ms) {
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    // Marks where new output begins: with seen at 40, a "status:" found at 12 is an old answer and
    // the request is repeated.
    const std::size_t seen = stdout_text_.size();
    control("status");
    // Each status request gets one line; wait for it before asking again.
    while (stdout_text_.find('\n', seen) == std::string::npos) {
      pollfd p{stdout_fd_, POLLIN, 0};
      if (::poll(&p, 1, remaining_ms(deadline)) <= 0) return false;
      char buffer[512];
      const ssize_t n = ::read(stdout_fd_, buffer, sizeof buffer);
      if (n <= 0) return false;
      stdout_text_.append(buffer, static_cast<std::size_t>(n));
    }
    const std::size_t line_start = stdout_text_.rfind("status:");
    if (line_start != std::string::npos && line_start >= seen &&
        stdout_text_.find(text, line_start) != std::string::npos) {
      return true;
    }
    if (remaining_ms(deadline) == 0) return false;
  }
}

int SimProcess::wait_exit(int timeout_ms) {
  // waitpid() hands over an exit only once, so later calls rely on the stored code.
  if (exit_code_ >= 0) return exit_code_;
  if (pid_ <= 0) return -1;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      // Death by signal stays distinct from a normal end: SIGTERM, 15, gives 143.
      exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      return exit_code_;
    }
    if (remaining_ms(deadline) == 0) return -1;
    ::poll(nullptr, 0, kFilePollMs);
  }
}

int SimProcess::terminate(int timeout_ms) {
  if (exit_code_ >= 0) return exit_code_;
  if (pid_ <= 0) return -1;  // never started: kill() would reach other processes
  ::kill(pid_, SIGTERM);
  return wait_exit(timeout_ms);
}

bool SerialClient::open(const std::string& path, int baud) {
  close();
  fd_ = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (fd_ < 0) return false;
  termios line{};
  if (::tcgetattr(fd_, &line) != 0) return false;
  ::cfmakeraw(&line);
  // The size bits are a field, so they are cleared before CS8 is set. CLOCAL ignores the modem
  // lines, which a pty lacks.
  line.c_cflag &= ~(CSIZE | PARENB);
  line.c_cflag |= CS8 | CSTOPB | CLOCAL | CREAD;
  // With both at zero read() never waits; the waiting is left to poll() in read_until().
  line.c_cc[VMIN] = 0;
  line.c_cc[VTIME] = 0;
  ::cfsetispeed(&line, speed_code(baud));
  ::cfsetospeed(&line, speed_code(baud));
  return ::tcsetattr(fd_, TCSANOW, &line) == 0;
}

// Only the speed changes. The port stays open and unread input is kept, so a late answer to an
// earlier probe would still be seen.
bool SerialClient::set_baud(int baud) {
  termios line{};
  if (fd_ < 0 || ::tcgetattr(fd_, &line) != 0) return false;
  ::cfsetispeed(&line, speed_code(baud));
  ::cfsetospeed(&line, speed_code(baud));
  return ::tcsetattr(fd_, TCSANOW, &line) == 0;
}

void SerialClient::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

// A partial write counts as failure and is not continued.
bool SerialClient::send(const std::string& bytes) {
  return fd_ >= 0 && ::write(fd_, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
}

std::string SerialClient::read_until(const std::string& end, int timeout_ms) {
  std::string got;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  while (fd_ >= 0) {
    // Only the very end is compared: "ID021;" matches after other answers, but if one read brings
    // bytes beyond it, reading goes on until the deadline.
    if (got.size() >= end.size() && got.compare(got.size() - end.size(), end.size(), end) == 0) {
      break;
    }
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, remaining_ms(deadline)) <= 0) break;
    char buffer[256];
    const ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n > 0) got.append(buffer, static_cast<std::size_t>(n));
    // Readable but empty: the program closed its end.
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) break;
  }
  return got;
}

}  // namespace radiosim_test
