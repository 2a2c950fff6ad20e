// Spoken reports of the frequency, mode, filter width, power and band.
// They only speak: no radio command, no change of state.
#pragma once

#include "core/panel.h"

namespace pelora {

void speak_frequency(Panel& p);
void speak_mode(Panel& p);
void speak_filter_width(Panel& p);
void speak_power(Panel& p);
void speak_band(Panel& p);
// Split as a client set it: "split off", or "split on, transmit" and the
// transmit frequency in megahertz ("14.076").
void speak_split(Panel& p);

}  // namespace pelora
