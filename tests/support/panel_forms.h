// The panel's typed state in the numbers and texts the memory file and the
// radio use: band 1 to 13, mode codes, records as the file's lines. Tests
// state what they expect in those forms.
#pragma once

#include <string>
#include <string_view>

#include "core/panel.h"
#include "memory/band_memory.h"
#include "memory/records.h"
#include "radio/commands.h"

namespace pelora::testing {

// Band 1..13 of the plan; 99 (or any other number) is outside it.
inline std::optional<Band> band_number(int band) { return band_of_index(band); }
// The mode of a mode code 1..5, 7.
inline Mode mode_number(int code) { return mode_of_code(code).value(); }

// Band record 1..13 as its line of the memory file.
inline std::string band_text(const Panel& p, int band) {
    return band_record_text(p.bands.band_memory[band_number(band).value()]);
}
// Sets band record 1..13 from a line that is a record.
inline void set_band_text(Panel& p, int band, std::string_view text) {
    p.bands.band_memory[band_number(band).value()] = band_record_of_text(text).value();
}
// The default record of band 1..13 as its line.
inline std::string default_band_record(int band) { return band_record_text(default_band(band_number(band).value())); }

// Channel entry 0..99 as its line of the memory file ("9" when empty).
inline std::string channel_text(const Panel& p, int entry) {
    return channel_line(p.bands.channel_memory[static_cast<std::size_t>(entry)]);
}
// Sets channel entry 0..99 as the memory file would read the line.
inline void set_channel_text(Panel& p, int entry, std::string_view line) {
    p.bands.channel_memory[static_cast<std::size_t>(entry)] = channel_slot_of_line(line);
}

// A tone as a record's tone field writes it: "999" for none, else "0" and
// the two digits.
inline std::string tone_text(const std::optional<int>& tone) { return tone ? "0" + zero_padded(*tone, 2) : "999"; }

// The last frequency answer taken, as the radio sent it ("FA" + 11
// digits); empty before the first.
inline std::string last_frequency_reply_text(const Panel& p) {
    const auto& answer = p.link.last_frequency_reply;
    if (!answer) return "";
    return answer->vfo_b ? radio::tune_vfo_b(answer->hz) : radio::tune(answer->hz);
}

}  // namespace pelora::testing
