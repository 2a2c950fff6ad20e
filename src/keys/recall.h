// Recall: bands and channels brought back to the radio, and the digit keys
// that choose them. Recall goes through the same operations the keys use
// (set_mode, the switches, the tone), so the radio hears the same commands.
#pragma once

#include <optional>

#include "core/panel.h"

namespace pelora {

// A band the band keys go to: within the configuration's top band, and one
// the model has (any before the model is known).
bool band_offered(const Panel& p, Band band);
// A frequency the model tunes (any before the model is known).
bool frequency_offered(const Panel& p, long long hz);

// Tunes the radio to the current band's record: its VFOs and split, mode,
// tone (in FM) and the preamplifier by band.
void recall_band_memory(Panel& p);
// Sets the radio back to simplex, transmitting and receiving on VFO A, as
// every way out of split must: the receive command alone leaves the radio
// transmitting on VFO B.
void send_simplex(Panel& p);
// The preamplifier by band, through the switch that speaks and shows it:
// on from 20 m up, off below and outside the plan.
void preamp_by_band(Panel& p, const std::optional<Band>& band);
// A digit key in band choice: 1..9 bands 1..9, 0 band 10; a band not
// offered is "invalid" and nothing is sent.
void band_digit(Panel& p);
// The last step of start-up: tune VFO A to the current band's record.
void startup_tune(Panel& p);

// What a digit key means in the current entry state; false when no entry
// took it.
bool handle_digit_key(Panel& p);
void save_channel(Panel& p, int slot);
void recall_channel(Panel& p, int slot);
// U: the next used channel of the bank last recalled.
void recall_next_channel(Panel& p);

}  // namespace pelora
