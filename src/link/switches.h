// Receiver and transmitter feature switches: the words, the command, the
// status line redrawn. Keys, recall and first contact all switch through here.
#pragma once

#include <string_view>

#include "core/panel.h"

namespace pelora {

void toggle_preamp(Panel& p);
void toggle_attenuator(Panel& p);
void toggle_noise_blanker(Panel& p);
void toggle_noise_reduction(Panel& p);
void toggle_notch(Panel& p);
// The clip that names what F5 switches on the model: "notch", or "bc" for
// the beat canceller.
std::string_view notch_name(const Panel& p);
void toggle_processor(Panel& p);
// VOX, or break-in in CW: the same radio command, two states.
void toggle_vox(Panel& p);

}  // namespace pelora
