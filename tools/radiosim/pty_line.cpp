// Pseudo-terminal for radiosim on Linux and other POSIX systems. Leaves out
// modem lines and break signals, which the clients of a radio do not use.
#include "pty_line.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "line_speed.h"

namespace radiosim {
namespace {

std::string system_error(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

}  // namespace

// The link goes first, while the open master still keeps the pty it points to alive.
PtyLine::~PtyLine() {
  remove_link();
  if (master_ >= 0) ::close(master_);
}

bool PtyLine::open(std::string& error) {
  // O_NOCTTY keeps the pty from becoming the simulator's controlling terminal. After a failure
  // further down, master_ stays set and the destructor closes it.
  master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (master_ < 0) {
    error = system_error("posix_openpt");
    return false;
  }
  if (::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
    error = system_error("grantpt/unlockpt");
    return false;
  }
  const char* name = ::ptsname(master_);
  if (name == nullptr) {
    error = system_error("ptsname");
    return false;
  }
  // Copied, since ptsname may reuse its buffer on the next call.
  slave_path_ = name;
  // On a pty the master's termios calls act on the slave's line settings. Raw
  // mode there, or the line discipline echoes every answer back to us.
  termios line{};
  if (::tcgetattr(master_, &line) != 0) {
    error = system_error("tcgetattr");
    return false;
  }
  ::cfmakeraw(&line);
  line.c_cflag |= CLOCAL | CREAD;
  if (::tcsetattr(master_, TCSANOW, &line) != 0) {
    error = system_error("tcsetattr");
    return false;
  }
  return true;
}

bool PtyLine::make_link(const std::string& path, std::string& error) {
  struct stat existing {};
  // lstat looks at the link itself, so a dangling one left by an earlier run is found and
  // replaced.
  if (::lstat(path.c_str(), &existing) == 0) {
    if (!S_ISLNK(existing.st_mode)) {
      error = path + " exists and is not a symlink";
      return false;
    }
    ::unlink(path.c_str());
  }
  if (::symlink(slave_path_.c_str(), path.c_str()) != 0) {
    error = system_error(("symlink " + path).c_str());
    return false;
  }
  // Set only once the link exists, so remove_link leaves a path that was refused alone.
  link_path_ = path;
  return true;
}

void PtyLine::remove_link() {
  if (link_path_.empty()) return;
  char target[4096];
  const ssize_t n = ::readlink(link_path_.c_str(), target, sizeof target - 1);
  // Another program may have pointed the link elsewhere since; then it stays. readlink adds no
  // terminator, so the length comes from n.
  if (n >= 0 && std::string(target, static_cast<std::size_t>(n)) == slave_path_) {
    ::unlink(link_path_.c_str());
  }
  link_path_.clear();
}

int PtyLine::client_baud() const { return line_speed(master_); }

int PtyLine::client_bits_per_character() const {
  termios line{};
  // 10 is the usual frame: start bit, 8 data bits, no parity, one stop bit.
  if (::tcgetattr(master_, &line) != 0) return 10;
  int data_bits = 8;
  switch (line.c_cflag & CSIZE) {
    case CS5: data_bits = 5; break;
    case CS6: data_bits = 6; break;
    case CS7: data_bits = 7; break;
    default: break;
  }
  // With 7 data bits, parity and two stop bits this gives 1 + 7 + 1 + 2 = 11.
  return 1 + data_bits + ((line.c_cflag & PARENB) ? 1 : 0) + ((line.c_cflag & CSTOPB) ? 2 : 1);
}

bool PtyLine::client_gone() const {
  pollfd p{master_, POLLIN, 0};
  // Waiting input also makes poll return 1, so the hang-up bit is tested by itself.
  return ::poll(&p, 1, 0) > 0 && (p.revents & POLLHUP) != 0;
}

// Reads the answers away from the client's side of the pty; a client still connected would lose
// them. O_NONBLOCK ends the loop once nothing is left.
void PtyLine::drop_unread_answers() {
  const int slave = ::open(slave_path_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (slave < 0) return;
  char buffer[512];
  while (::read(slave, buffer, sizeof buffer) > 0) {
  }
  ::close(slave);
}

}  // namespace radiosim
