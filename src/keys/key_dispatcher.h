// The key-down branch of the window: filter and normalise the key, then
// walk the ordered key table.
#pragma once

#include <optional>

#include "core/panel.h"

namespace pelora {

void handle_key_down(Panel& p, int key_code);
// Releases the key that is held when it is this one (any key-up releases
// Ctrl, Insert and the Windows key).
void handle_key_up(Panel& p, int key_code);

// Operations that are rows of the key table.
// V: false when it refused (outside the band plan).
bool toggle_split(Panel& p);
// Split needs a band of the plan: its record keeps VFO A's spot.
bool split_allowed(const std::optional<Band>& band);
// VFO B and split on (FT1, VFO B to the working frequency) or off (RX0,
// VFO A back to its spot from the band record), without a word; the caller
// has checked split_allowed.
void switch_split(Panel& p, bool on);
void next_mode(Panel& p);
// True where the panel offers FM: the bands from 10 m up, and outside the
// plan from 27 MHz up.
bool fm_allowed(const std::optional<Band>& band, long long frequency_hz);
// S outside tuning: the S-meter. The reading said, the reply is done with
// and the poll waits for no answer: the next tick sends the next query.
void s_meter_key(Panel& p);
void speak_options(Panel& p);
void toggle_tuner(Panel& p);

}  // namespace pelora
