// Koravin: the radio finder.
#include "finder/finder.h"
#include "platform/platform.h"

int main() {
    auto console = pelora::make_console();
    auto port = pelora::make_serial_port();
    auto audio = pelora::make_audio_player();
    pelora::Finder finder;
    finder.console = console.get();
    finder.port = port.get();
    finder.audio = audio.get();
    return pelora::run_finder(finder);
}
