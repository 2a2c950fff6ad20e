// The exchange at every first contact: speak what the panel believes, put
// the receiver in a known state, and learn the radio's model and settings.
#pragma once

#include "core/panel.h"

namespace pelora {

// False when what came back to the ID query was the query itself: the port
// echoes what it is sent, and no radio is there to read (said once).
bool read_radio_settings(Panel& p);

}  // namespace pelora
