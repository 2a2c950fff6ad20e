// Command-line options of the radiosim program and its help text.
#include "options.h"

#include "command_table.h"
#include "control.h"
#include "radio.h"

namespace radiosim {
namespace {

// Accepts plain decimal digits only, so a sign, a space or a unit such as "20ms" fails. `out` is
// written only after every check has passed, which leaves the option's earlier value in place on
// failure.
bool to_int(const std::string& text, int low, int high, int& out) {
  // Nine digits give at most 999999999, which fits a 32-bit int, so the sum below cannot overflow.
  // Leading zeros count towards the nine.
  if (text.empty() || text.size() > 9) return false;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    // "021" goes 0, 2, 21: a leading zero does not make the number octal.
    value = value * 10 + (c - '0');
  }
  if (value < low || value > high) return false;
  out = value;
  return true;
}

}  // namespace

// Stops at the first wrong argument, with the options before it already stored in `options`.
// --help does not end the walk, so a wrong argument after it still returns an error, which main
// checks before it looks at `help`. When an option is repeated, the last value wins.
std::string parse_options(const std::vector<std::string>& args, Options& options) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& name = args[i];
    if (name == "--help" || name == "-h") {
      options.help = true;
      continue;
    }
    if (name == "--version") {
      options.version = true;
      continue;
    }
    if (name == "--stdin-ignore") {
      options.stdin_ignore = true;
      continue;
    }
    if (name == "--paced") {
      options.paced = true;
      continue;
    }
    if (name == "--log-monotonic") {
      options.log_monotonic = true;
      continue;
    }
    // The options without a value have all been handled above, so whatever gets here needs a
    // following argument. The name has not been checked against the others yet, hence a message
    // that covers both cases.
    if (i + 1 == args.size()) return name + ": unknown option or missing value";
    // The next argument is taken as it stands, even if it looks like an option: "--log --paced"
    // logs to a file named "--paced" and leaves pacing off.
    const std::string& value = args[++i];
    if (name == "--link") {
      if (value.empty()) return "--link needs a path";
      options.link = value;
    } else if (name == "--log") {
      options.log_path = value;
    } else if (name == "--control") {
      options.control_path = value;
    } else if (name == "--id") {
      // The length is tested apart from the range because to_int would also take "21". "021" is
      // stored as 21, and numbers without a table of their own pass too.
      if (value.size() != 3 || !to_int(value, 0, 999, options.model_id)) {
        return "--id needs a model number of three digits, such as 021";
      }
    } else if (name == "--latency") {
      if (!to_int(value, 0, 60000, options.latency_ms)) return "--latency needs 0 to 60000 ms";
    } else if (name == "--baud") {
      // 0 is allowed and means the same as leaving the option out: answers at every speed.
      if (!to_int(value, 0, 10000000, options.baud)) return "--baud needs a line speed";
    } else {
      return name + ": unknown option";
    }
  }
  return "";
}

// The command lists come from the same tables that the models answer by, so a row added to a table
// shows up here without an edit.
std::string usage_text() {
  std::string commands;
  int on_line = 0;
  for (int id : {kTs2000, kTs480, kTs590S, kTs590SG, kTs890S}) {
    commands += std::string("\n  ") + model_name(id) + ":";
    on_line = 0;
    for (const std::string& letters : command_letters(id)) {
      // Breaks the line after every 18 commands. The right side of && sees the count already
      // raised: for the first command 0 % 18 is 0 but on_line is 1, so it stays beside the model's
      // name; for the 19th, 18 % 18 is 0 and on_line is 19, so a new line starts.
      commands += (on_line++ % 18 == 0 && on_line > 1 ? "\n   " : " ") + letters;
    }
  }
  // The fragment limit is taken from Radio::kMaxPending, so the text follows the constant.
  return std::string(
             "Usage: radiosim [options]\n"
             "A simulated Kenwood TS-series radio on a pseudo-terminal.\n"
             "\n"
             "  --link PATH      make PATH a symlink to the pty (removed at exit)\n"
             "  --id NNN         the model, answered to \"ID;\": 019 TS-2000, 020 TS-480,\n"
             "                   021 TS-590S (default), 023 TS-590SG, 024 TS-890S; each\n"
             "                   answers by its own command table (another number\n"
             "                   answers by the TS-590S's)\n"
             "  --latency MS     send each answer MS milliseconds after its command\n"
             "  --baud N         answer only when the client set line speed N\n"
             "  --paced          pace the line like a real one: every character takes\n"
             "                   its time at the speed and framing the client set, both\n"
             "                   ways, and the latency counts from a command's end\n"
             "  --log FILE       write every command received, one a line:\n"
             "                   \"<milliseconds since start> <command with its ;>\"\n"
             "                   (other bytes than ASCII text written as \\xHH, \\r, \\n,\n"
             "                   \\t, and a backslash as \\\\)\n"
             "  --log-monotonic  log times on the system's monotonic clock (CLOCK_MONOTONIC)\n"
             "                   in milliseconds with three decimals, to set them beside\n"
             "                   the times of another program\n"
             "  --control FILE   read control lines from FILE as they arrive: a FIFO, or a\n"
             "                   plain file read from its start and followed as it\n"
             "                   grows; standard input is then not watched\n"
             "  --stdin-ignore   do not watch standard input (to run in the background)\n"
             "  --help           show this text\n"
             "  --version        show the version\n"
             "\n"
             "Without --control or --stdin-ignore, control lines come from standard\n"
             "input and the simulator ends when it closes. It also ends on SIGTERM,\n"
             "SIGINT or the control line \"quit\"; its exit status is 0 then, 1 when\n"
             "the pty cannot be made or linked, 2 for a wrong option, and 1 when\n"
             "--help or --version cannot be written. The pty's path is printed on\n"
             "standard output at start. Clients may open and close the port any\n"
             "number of times; answers due after a client closed are dropped.\n"
             "\n"
             "Commands each model knows:") +
         commands +
         "\nAny other, or a malformed one, is answered \"?;\". A command fragment is\n"
         "kept up to " + std::to_string(Radio::kMaxPending) +
         " bytes; a longer one is refused whole when its \";\" arrives.\n\n" +
         control_help();
}

}  // namespace radiosim
