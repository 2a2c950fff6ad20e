// The control language of the radiosim program: one line changes a behaviour
// of the simulated radio or of its line (see control_help()).
#pragma once

#include <string>
#include <string_view>

#include "radio.h"

namespace radiosim {

// What the program itself does with the line, beside the radio.
struct LineSettings {
  int latency_ms = 0;  // answers leave this long after their command arrived
  // Every character takes its time at the client's line speed and framing,
  // both ways and one after another, as on a real serial line (a pty would
  // carry them at once). Latency counts from a command's last character.
  bool paced = false;
};

// report: the program prints its status line (report_line()).
enum class ControlStatus { done, quit, report, error };

struct ControlOutcome {
  ControlStatus status = ControlStatus::done;
  std::string error;  // why a line was refused
};

ControlOutcome apply_control(std::string_view line, Radio& radio, LineSettings& line_settings);

// One line on the radio and the port, for "status".
std::string report_line(const Radio& radio, bool hung_up, std::size_t answers_waiting);

// Turns \r, \n, \t, \\ and \xHH into their bytes; other text stays as it is.
std::string unescape(std::string_view text);

// The reverse of unescape(): control bytes and bytes above 0x7e as escapes,
// so that a logged command stays on one line.
std::string printable(std::string_view bytes);

const char* control_help();

}  // namespace radiosim
