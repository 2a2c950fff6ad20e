// Koravin: the radio finder.
#include <iostream>

#include "core/program_start.h"
#include "finder/finder.h"
#include "platform/platform.h"

namespace {

// The speed range quoted here repeats the ends of kSpeeds in finder.h, so a change to that list
// needs a change to this text.
constexpr const char* kHelp =
    "Usage: koravin [--help | --version]\n"
    "\n"
    "Koravin finds the serial port and speed at which a Kenwood radio\n"
    "answers. Started without arguments it tries every serial port at the\n"
    "speeds 115200 down to 1200 baud, says what it found, and writes the\n"
    "port and the speed into the first two lines of pelora.cfg in the\n"
    "current folder (the other lines stay; without a pelora.cfg it writes a\n"
    "new one). Press q to stop the search.\n"
    "\n"
    "  --menu       work in the folder the desktop's menu uses (~/pelora)\n"
    "  -h, --help   show this help and exit\n"
    "  --version    show the version and exit\n"
    "\n"
    "See koravin(1) and the README.\n";

}  // namespace

int main(int argc, char* argv[]) {
    auto line = pelora::read_command_line({"koravin", pelora::kFinderVersion, kHelp}, argc, argv);
    int exit_code = 0;
    // A false result ends the program with the code left in exit_code, before the console, port or
    // audio player is made.
    if (!pelora::ready_to_run(line, "koravin", exit_code)) return exit_code;
    // These four locals own the objects and Finder only borrows raw pointers, so they must outlive
    // the run.
    auto console = pelora::make_console();
    auto port = pelora::make_serial_port();
    auto audio = pelora::make_audio_player();
    auto files = pelora::make_file_system();
    pelora::Finder finder;
    finder.console = console.get();
    finder.port = port.get();
    finder.audio = audio.get();
    finder.files = files.get();
    finder.errors = &std::cerr;
    finder.make_network_port = pelora::make_network_port;
    return pelora::run_finder(finder);
}
