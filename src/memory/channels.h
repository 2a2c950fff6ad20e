// 100 memory channels in 10 banks of 10 slots.
// Channel record: 1 VFO flag ("0"/"1"), 2 mode digit, 3-4 band, 5 "A",
// 6-16 VFO A in Hz, 17 "B", 18-28 VFO B in Hz, 29 on: tone field
// ("999" none, else "0" + `ctcss_tone`). A record starting "9" is empty.
#pragma once

#include <string_view>

#include "core/panel.h"

namespace pelora {

bool channel_used(std::string_view record);
// True for a used record whose fields can be sent to the radio.
bool valid_channel_record(std::string_view record);

}  // namespace pelora
