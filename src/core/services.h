// The platform services the panel works through, set by the program's
// entry point or a test. Nothing in the panel changes them.
#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

#include "platform/platform.h"

namespace pelora {

struct Services {
    // The radio's port: the serial port, or the network port when line 1
    // of pelora.cfg names one (start-up makes it with make_network_port
    // and points `port` at it).
    SerialPort* port = nullptr;
    std::function<std::unique_ptr<SerialPort>(const NetworkAddress&)> make_network_port;
    std::unique_ptr<SerialPort> network_port;
    AudioPlayer* audio = nullptr;
    // The system's speech service, used when the configuration asks for it.
    SpeechService* speech = nullptr;
    Clock* clock = nullptr;
    FileSystem* files = nullptr;
    DirectoryLock* directory_lock = nullptr;
    // Listens only when configuration line 9 asks.
    TcpListener* rigctl_listener = nullptr;
    // Koravin, run at a first start from the desktop's menu.
    ChildProgram* finder = nullptr;
    // Started from the desktop's menu: without pelora.cfg the panel offers
    // to find the radio.
    bool offer_finder = false;
    // Standard error: where a fault is written besides the debug log.
    std::ostream* errors = nullptr;
    // Directory that holds the panel's files, with a trailing "/"; empty for
    // the working directory, where the program keeps them.
    std::string file_dir;
};

}  // namespace pelora
