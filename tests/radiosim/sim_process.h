// Runs the radiosim program in a scratch directory and talks to it through its
// pty link as a serial client does (POSIX). Every wait is a bounded poll on a
// condition, never a fixed sleep.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace radiosim_test {

class SimProcess {
 public:
  // Starts radiosim with `args`; "{dir}" in an argument becomes the scratch
  // directory, where the named FIFOs are made first. Standard input and
  // output are pipes held by the test.
  explicit SimProcess(std::vector<std::string> args, const std::vector<std::string>& fifos = {});
  SimProcess(const SimProcess&) = delete;
  SimProcess& operator=(const SimProcess&) = delete;
  ~SimProcess();  // stops the program if it still runs, removes the directory

  std::string path(const std::string& name) const { return dir_ + "/" + name; }
  bool started() const { return pid_ > 0; }

  // Waits until `name` in the scratch directory exists (or, with gone, until
  // it no longer exists).
  bool wait_for_file(const std::string& name, int timeout_ms, bool gone = false) const;
  // Waits until the file's text contains `text`.
  bool wait_for_text(const std::string& name, const std::string& text, int timeout_ms) const;
  std::string read_file(const std::string& name) const;

  void control(const std::string& line);  // one line to standard input
  void close_stdin();
  // Sends "status" until standard output shows a status line containing `text`.
  bool wait_for_status(const std::string& text, int timeout_ms);

  // SIGTERM, then waits for the exit; returns the exit code, -1 if it did not end.
  int terminate(int timeout_ms);
  // Waits for the program to end by itself; returns the exit code or -1.
  int wait_exit(int timeout_ms);

 private:
  std::string dir_;
  pid_t pid_ = -1;
  int stdin_fd_ = -1;
  int stdout_fd_ = -1;
  std::string stdout_text_;
  int exit_code_ = -1;
};

// A serial client on the link: 8 data bits, no parity, two stop bits, raw.
class SerialClient {
 public:
  SerialClient() = default;
  SerialClient(const SerialClient&) = delete;
  SerialClient& operator=(const SerialClient&) = delete;
  ~SerialClient() { close(); }

  bool open(const std::string& path, int baud);
  bool set_baud(int baud);
  void close();
  bool send(const std::string& bytes);
  // Reads until what arrived ends with `end` or the time is up; returns it all.
  std::string read_until(const std::string& end, int timeout_ms);

 private:
  int fd_ = -1;
};

}  // namespace radiosim_test
