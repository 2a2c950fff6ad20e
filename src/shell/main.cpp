// Pelora: the talking front panel.
#include <iostream>

#include "platform/platform.h"
#include "shell/startup.h"

int main() {
    auto window = pelora::make_window();
    auto port = pelora::make_serial_port();
    auto audio = pelora::make_audio_player();
    auto clock = pelora::make_clock();
    auto files = pelora::make_file_system();
    auto rigctl_listener = pelora::make_tcp_listener();
    pelora::Panel panel;
    panel.main_window.native = window.get();
    panel.port = port.get();
    panel.audio = audio.get();
    panel.clock = clock.get();
    panel.files = files.get();
    panel.errors = &std::cerr;
    panel.rigctl_listener = rigctl_listener.get();
    return pelora::run_panel(panel);
}
