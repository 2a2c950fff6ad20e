// The configuration file's settings and the panel's fixed texts: set at
// start (core/config), read by everyone after.
#pragma once

#include <optional>

#include "core/radio_types.h"
#include "core/text.h"
#include "platform/platform.h"

namespace pelora {

// How the tune key handles the antenna tuner (configuration line 5).
enum class TunerMode {
    radio_tunes = 0,         // the radio's tuner tunes itself ("AC111"), no carrier
    carrier_only = 1,        // a 5 W carrier to tune by, the tuner left as it is
    tune_then_carrier = 2,   // the radio's tuner tunes, then the carrier
    tuner_in_carrier = 3,    // any other digit: the tuner switched in, then the carrier
};

// Who says the phrases: the clips, or the system's speech service.
enum class VoiceKind { clips, system };

struct Configuration {
    Text version;
    Text title_text;
    Text clip_dir;
    int com_port = 0;
    // Line 1 names a port on another machine instead of a COM port.
    std::optional<NetworkAddress> network_port;
    int baud_rate = 0;
    int max_power_watts = 100;
    bool swr_speech = false;  // SWR readings are spoken while tuning
    TunerMode tuner_mode = TunerMode::radio_tunes;
    // The highest band the radio covers; none when line 6 names none.
    std::optional<Band> top_band;
    bool power_switching = false;  // on at start, the power command at exit
    bool debug_log = false;
    // The network control port (lines 9 and 10): the TCP port, none when
    // off; the address it listens on.
    std::optional<int> rigctl_port;
    Text rigctl_address = "127.0.0.1";
    // Settings by name, from line 11 on.
    VoiceKind voice = VoiceKind::clips;
    bool interrupt = false;  // a new key cuts the phrase being said
    bool say_tuned_frequency = false;  // the frequency said once tuning keys rest
};

}  // namespace pelora
