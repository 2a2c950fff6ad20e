// The exchange at every first contact: speak what the panel believes, put
// the receiver in a known state, and learn the radio's model and settings.
#pragma once

#include "core/panel.h"

namespace pelora {

void read_radio_settings(Panel& p);

}  // namespace pelora
