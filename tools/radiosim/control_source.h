// Where the radiosim program reads its control lines (POSIX): standard input,
// a FIFO, or a plain file that grows while the simulator runs.
#pragma once

#include <string>
#include <vector>

namespace radiosim {

class ControlSource {
 public:
  ControlSource() = default;
  ControlSource(const ControlSource&) = delete;
  ControlSource& operator=(const ControlSource&) = delete;
  ~ControlSource();

  void use_stdin();
  bool open(const std::string& path, std::string& error);

  // A descriptor to poll for input, or -1 when the source must be read on a
  // timer instead (a plain file always polls readable).
  int poll_fd() const { return file_ ? -1 : fd_; }
  // Takes what has arrived; complete lines go to `lines`. False once standard
  // input has ended (a last unterminated line is still passed on). A FIFO is
  // held open for writing too, so that writers may come and go without ending it.
  bool read_lines(std::vector<std::string>& lines);

 private:
  int fd_ = -1;
  bool owned_ = false;
  bool file_ = false;
  std::string partial_;
};

}  // namespace radiosim
