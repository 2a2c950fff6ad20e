// The radio's command language as the panel speaks it: two letters and
// parameters; send_command adds the ";". The forms every model shares are
// gathered here; the forms that differ between models are in the model's
// profile (radio/radio_profile.h).
#pragma once

#include <string>
#include <string_view>

#include "core/text.h"

namespace pelora::radio {

// ---- queries, and the answers read from them
inline constexpr std::string_view query_vfo_a = "FA";   // FA + 11 digits of Hz
inline constexpr std::string_view query_vfo_b = "FB";   // FB + 11 digits of Hz
inline constexpr std::string_view query_id = "ID";      // ID + 3 digits (or 4)

// Letters that mark each answer inside a reply.
inline constexpr std::string_view answer_vfo_a = "FA";
inline constexpr std::string_view answer_vfo_b = "FB";

// ---- modes: the panel's own (both FM modes are "MD4"; the FM filter
// tells narrow from wide)
inline constexpr std::string_view mode_lsb = "MD1", mode_usb = "MD2", mode_cw = "MD3", mode_fm = "MD4",
                                  mode_am = "MD5";

// ---- frequency and VFO
inline constexpr std::string_view receive_vfo_a = "FR0";
inline constexpr std::string_view transmit_vfo_a = "FT0";
inline constexpr std::string_view transmit_vfo_b = "FT1";  // split on
// CW zero-beat: one digit, as Hamlib's Kenwood drivers send it.
inline constexpr std::string_view cw_zero_beat = "CA1";

// ---- transmit and tuner
inline constexpr std::string_view tuner_off = "AC000", tuner_on = "AC110", tuner_start = "AC111";
inline constexpr std::string_view transmit_tune = "TX2", receive = "RX";

// ---- data: transmit audio from the data port instead of the microphone,
// on the models whose data modes are a switch beside the mode
inline constexpr std::string_view data_on = "DA1", data_off = "DA0";

// ---- power
inline constexpr std::string_view wake_up = "Poweron";
inline constexpr std::string_view power_on = "PS1";
inline constexpr std::string_view tune_power = "PC005";

// ---- commands with a value: letters + the value as fixed digits
inline std::string with_digits(std::string_view letters, long long value, int width) {
    return std::string(letters) + zero_padded(value, width);
}
// "FA" + the frequency in hertz as 11 digits (send_command makes it FB on VFO B).
inline std::string tune(long long hz) { return with_digits("FA", hz, 11); }
// "FB" + 11 digits: VFO B whichever VFO is in use.
inline std::string tune_vfo_b(long long hz) { return with_digits("FB", hz, 11); }
inline std::string power(int watts) { return with_digits("PC", watts, 3); }
inline std::string ssb_filter(int index) { return with_digits("SH", index, 2); }
inline std::string cw_filter(int hz) { return with_digits("FW", hz, 4); }

}  // namespace pelora::radio
