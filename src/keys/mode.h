// Operating mode and receive filter width.
// Mode codes: 1 LSB, 2 USB, 3 CW, 4 AM, 5 FM narrow, 7 FM (6 is not used).
#pragma once

#include "shell/panel.h"

namespace pelora {

// Sends the mode, its remembered filter, reads the FM squelch back, draws
// the mode name and records the mode in the band memory.
void set_mode(Panel& p);
// Sends `filter_width` in the form the mode needs, held within range.
void send_filter_width(Panel& p);

}  // namespace pelora
