// Command-line options of the radiosim program.
#pragma once

#include <string>
#include <vector>

namespace radiosim {

struct Options {
  std::string link;          // symlink made to the pty's slave side
  int model_id = 21;
  int latency_ms = 0;
  int baud = 0;              // answer only at this line speed; 0: at every speed
  bool paced = false;        // characters take their time at the line speed
  std::string log_path;
  bool log_monotonic = false;  // log times on the system's monotonic clock
  std::string control_path;  // file or FIFO of control lines
  bool stdin_ignore = false;
  bool help = false;
  bool version = false;
};

// Fills `options` from the arguments after the program name; returns why they
// are wrong, or empty text.
std::string parse_options(const std::vector<std::string>& args, Options& options);

std::string usage_text();

}  // namespace radiosim
