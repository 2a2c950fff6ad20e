// Receiver and transmitter feature switches and the status line.
#pragma once

#include "core/panel.h"

namespace pelora {

void toggle_preamp(Panel& p);
void toggle_attenuator(Panel& p);
void toggle_noise_blanker(Panel& p);
void toggle_noise_reduction(Panel& p);
void toggle_notch(Panel& p);
void toggle_processor(Panel& p);
// VOX, or break-in in CW: the same radio command, two states.
void toggle_vox(Panel& p);
// Redraws the eight status fields at y = 250 in the 20-point font, then
// selects the 50-point display font again.
void draw_status_line(Panel& p);

}  // namespace pelora
