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

}  // namespace pelora
