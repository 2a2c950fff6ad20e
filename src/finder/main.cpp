// Koravin: the radio finder.
#include <iostream>

#include "finder/finder.h"
#include "platform/platform.h"

int main() {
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
    return pelora::run_finder(finder);
}
