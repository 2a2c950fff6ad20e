// Spoken reports of the frequency, mode, filter width, power and band.
// They only speak: no radio command, no change of state.
#pragma once

#include "core/panel.h"

namespace pelora {

void speak_frequency(Panel& p);
// A frequency in hertz, as speak_frequency says the displayed one.
void speak_hz(Panel& p, long long hz);
void speak_mode(Panel& p);
// A mode's name, whatever mode the radio is in.
void speak_mode_name(Panel& p, Mode mode);
// "bw" and the width; the width alone after a step of the arrows.
void speak_filter_width(Panel& p);
void speak_width_value(Panel& p);
void speak_power(Panel& p);
void speak_band(Panel& p);
// "tone" and tone number n in hertz by the model's table ("8", "8",
// "point", "5"); the number itself when the table has none.
void speak_tone(Panel& p, int n);
// The time in UTC, hours and minutes: "0", "7", "0", "4", "utc".
void speak_utc_time(Panel& p);

}  // namespace pelora
