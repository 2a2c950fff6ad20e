// The band and channel records as the memory file writes them, and back.
// A text is a record only when it is exactly what the record would be
// written as; anything else is kept as read by the memory file.
//
// Band record, 29 characters: 1 VFO flag (the digit of `vfo_b`), 2 mode
// code, 3 "A", 4-14 VFO A in Hz, 15 "B", 16-26 VFO B in Hz, 27-29 tone
// field ("999" none, "0" + the tone number).
// Channel record: 1 VFO flag ("0"/"1"), 2 mode code, 3-4 band ("01" to
// "13", "99" outside the plan), 5 "A", 6-16 VFO A in Hz, 17 "B", 18-28
// VFO B in Hz, 29 on: tone field ("999" none, "00" + the tone number). An
// empty channel is written "9".
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/bands.h"

namespace pelora {

std::string band_record_text(const BandRecord& record);
std::optional<BandRecord> band_record_of_text(std::string_view text);

std::string channel_record_text(const ChannelRecord& record);
std::optional<ChannelRecord> channel_record_of_text(std::string_view text);

// A slot as its memory file line: "9" when empty, a kept line as it was.
std::string channel_line(const ChannelSlot& slot);
// A memory file line as a slot: "9" and an empty line are an empty slot.
ChannelSlot channel_slot_of_line(std::string_view line);
// A slot whose line does not begin with "9": a channel, or a kept line
// the report lists.
bool slot_used(const ChannelSlot& slot);

}  // namespace pelora
