// radiosim: a simulated Kenwood TS-series radio on a pseudo-terminal.
#include <cstdio>
#include <string>
#include <vector>

#include "options.h"
#include "simulator.h"

int main(int argc, char** argv) {
  radiosim::Options options;
  const std::vector<std::string> args(argv + 1, argv + argc);
  const std::string error = radiosim::parse_options(args, options);
  if (!error.empty()) {
    std::fprintf(stderr, "radiosim: %s\n(radiosim --help lists the options)\n", error.c_str());
    return 2;
  }
  if (options.help || options.version) {
    const std::string text =
        options.help ? radiosim::usage_text() : std::string("radiosim ") + RADIOSIM_VERSION + "\n";
    // A closed or full standard output is a failure, not a quiet success.
    bool written = std::fputs(text.c_str(), stdout) >= 0;
    return std::fflush(stdout) == 0 && written && !std::ferror(stdout) ? 0 : 1;
  }
  return radiosim::run_simulator(options);
}
