// Reading control lines without blocking the simulator's loop.
#include "control_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace radiosim {

ControlSource::~ControlSource() {
  if (owned_ && fd_ >= 0) ::close(fd_);
}

// Standard input stays blocking (its flags are shared with the parent shell);
// it is read once each time poll() reports it readable.
void ControlSource::use_stdin() { fd_ = STDIN_FILENO; }

bool ControlSource::open(const std::string& path, std::string& error) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  // O_RDWR on a FIFO keeps one writer (ourselves), so it never reads as ended.
  const bool fifo = S_ISFIFO(info.st_mode);
  fd_ = ::open(path.c_str(), (fifo ? O_RDWR : O_RDONLY) | O_NONBLOCK);
  if (fd_ < 0) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  owned_ = true;
  file_ = !fifo;
  return true;
}

bool ControlSource::read_lines(std::vector<std::string>& lines) {
  if (fd_ < 0) return true;
  char buffer[4096];
  bool ended = false;
  for (;;) {
    const ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n > 0) partial_.append(buffer, static_cast<std::size_t>(n));
    ended = !owned_ && (n == 0 || (n < 0 && errno != EAGAIN));
    if (n <= 0 || !owned_) break;
  }
  std::size_t start = 0;
  for (std::size_t end; (end = partial_.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(partial_.substr(start, end - start));
  }
  partial_.erase(0, start);
  if (ended && !partial_.empty()) {
    lines.push_back(partial_);
    partial_.clear();
  }
  return !ended;
}

}  // namespace radiosim
