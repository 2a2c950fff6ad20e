// The configuration file's settings and the panel's fixed texts: set at
// start (core/config), read by everyone after.
#pragma once

#include "core/text.h"

namespace pelora {

struct Configuration {
    Text version;
    Text title_text;
    Text clip_dir;
    int com_port = 0;
    int baud_rate = 0;
    int max_power_watts = 100;
    int swr_speech = 0;
    int tuner_mode = 0;
    Text top_band_code;
    int power_switching = 0;
    int debug_log = 0;
    int data_bits = 8, parity = 0, stop_bits = 2;
    // The network control port (lines 9 and 10).
    int rigctl_port = 0;  // 0: off
    Text rigctl_address;  // empty: 127.0.0.1
};

}  // namespace pelora
