// Pelora: the talking front panel.
#include <iostream>

#include "core/program_start.h"
#include "platform/platform.h"
#include "shell/startup.h"

namespace {

constexpr const char* kHelp =
    "Usage: pelora [--help | --version]\n"
    "\n"
    "Pelora is a talking front panel for Kenwood TS-series HF radios. Started\n"
    "without arguments it works in the current folder: it reads pelora.cfg\n"
    "(serial port, speed and settings), opens its window, drives the radio\n"
    "and speaks every answer from the clips in wave/ (or from the installed\n"
    "clip set when the folder has no wave/). In the window, H speaks the\n"
    "keys and Q quits. Run koravin first to find the radio's port and speed.\n"
    "\n"
    "  --menu       as the desktop's menu starts it: work in ~/pelora and,\n"
    "               without pelora.cfg, offer to find the radio (Enter)\n"
    "  -h, --help   show this help and exit\n"
    "  --version    show the version and exit\n"
    "\n"
    "The keys and pelora.cfg are described in pelora(1) and the README.\n";

}  // namespace

// Creates the platform's services and lends them to the panel as plain pointers. The locals here
// keep the objects, so they must last until run_panel has returned, shutdown included.
int main(int argc, char* argv[]) {
    auto line = pelora::read_command_line({"pelora", pelora::kVersion, kHelp}, argc, argv);
    int exit_code = 0;
    // Comes before any service is made, so a command line that ends the program here opens no
    // window and touches no port.
    if (!pelora::ready_to_run(line, "pelora", exit_code)) return exit_code;
    auto window = pelora::make_window();
    auto port = pelora::make_serial_port();
    auto audio = pelora::make_audio_player();
    auto speech = pelora::make_speech_service();
    auto clock = pelora::make_clock();
    auto files = pelora::make_file_system();
    auto lock = pelora::make_directory_lock();
    auto rigctl_listener = pelora::make_tcp_listener();
    auto finder = pelora::make_child_program();
    // Declared after the services, so it is destroyed before them and its pointers do not outlive
    // what they point to.
    pelora::Panel panel;
    panel.main_window.native = window.get();
    panel.services.port = port.get();
    // The function itself is handed over, not a port: the panel calls it only when the
    // configuration names a network port, and then uses that port in place of the serial one.
    panel.services.make_network_port = pelora::make_network_port;
    panel.services.audio = audio.get();
    panel.services.speech = speech.get();
    panel.services.clock = clock.get();
    panel.services.files = files.get();
    panel.services.errors = &std::cerr;
    panel.services.directory_lock = lock.get();
    panel.services.rigctl_listener = rigctl_listener.get();
    panel.services.finder = finder.get();
    // Without this, a missing configuration ends the run with exit code 1 instead of leading to
    // the offer.
    panel.services.offer_finder = line.menu;
    return pelora::run_panel(panel);
}
