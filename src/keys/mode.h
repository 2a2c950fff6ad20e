// Operating mode and receive filter width.
#pragma once

#include <string_view>

#include "core/panel.h"

namespace pelora {

// Sends the mode, its remembered filter, reads the FM squelch back, draws
// the mode name and records the mode in the band memory. form_name asks
// for the radio's own form of the mode by Hamlib's name ("PKTUSB" for USB,
// "CWR" or "RTTY" for CW; the network control port asks for these), when
// the model has it; every other call returns the radio to the mode itself.
void set_mode(Panel& p, std::string_view form_name = {});
// True while the radio is in FSK (RTTY), which the panel holds as CW with
// the FSK widths.
bool in_fsk(const RadioSettings& radio);
// Sends `filter_width` in the form the mode needs, held within range,
// without a word: the arrows' step says the width.
void send_filter_width(Panel& p);

// Where a stepped value stands in its range: "minimum" and "maximum" are
// said there, and only there.
enum class Limit { none, lowest, highest };
Limit filter_width_limit(const Panel& p);

}  // namespace pelora
