// The radio's command language as the panel speaks it: two letters and
// parameters; send_command adds the ";". Every command and answer form the
// panel relies on is gathered here.
#pragma once

#include <string>
#include <string_view>

#include "shell/text.h"

namespace pelora::radio {

// ---- queries, and the answers read from them
inline constexpr std::string_view query_vfo_a = "FA";   // FA + 11 digits of Hz
inline constexpr std::string_view query_vfo_b = "FB";   // FB + 11 digits of Hz
inline constexpr std::string_view query_s_meter = "SM0";  // SM + 5 characters; value at 6-7
inline constexpr std::string_view query_meter = "RM";   // RM1 + 4 digits SWR, RM3 + 4 digits ALC
inline constexpr std::string_view query_id = "ID";      // ID + 3 digits (or 4)
inline constexpr std::string_view query_tuner = "AC";   // AC + 3 digits
inline constexpr std::string_view query_af_gain = "AG0";  // AG0 + 3 digits
inline constexpr std::string_view query_vox = "VX";     // VX + 1 digit
inline constexpr std::string_view query_noise_reduction = "NR";  // NR + 1 digit
inline constexpr std::string_view query_processor = "PR";  // PR + 1 digit
inline constexpr std::string_view query_nb_level = "NL";  // NL + 3 digits
inline constexpr std::string_view query_nr_level = "RL";  // RL + 2 digits
inline constexpr std::string_view query_squelch = "SQ0";  // SQ0 + 3 digits
inline constexpr std::string_view query_keyer_speed = "KS";  // KS + 3 digits
inline constexpr std::string_view query_mic_gain = "MG";  // MG + 3 digits

// Letters that mark each answer inside a reply.
inline constexpr std::string_view answer_vfo_a = "FA";
inline constexpr std::string_view answer_vfo_b = "FB";
inline constexpr std::string_view answer_s_meter = "SM";
inline constexpr std::string_view answer_swr = "RM1";
inline constexpr std::string_view answer_alc = "RM3";

// ---- frequency and VFO
inline constexpr std::string_view receive_vfo_a = "FR0";
inline constexpr std::string_view transmit_vfo_a = "FT0";
inline constexpr std::string_view transmit_vfo_b = "FT1";  // split on
inline constexpr std::string_view receive_mode = "RX0";
inline constexpr std::string_view cw_zero_beat = "CA01";

// ---- receiver features
inline constexpr std::string_view preamp_on = "PA1", preamp_off = "PA0";
inline constexpr std::string_view attenuator_on = "RA01", attenuator_off = "RA00";
inline constexpr std::string_view noise_blanker_on = "NB1", noise_blanker_off = "NB0";
inline constexpr std::string_view noise_reduction_on = "NR1", noise_reduction_off = "NR0";
inline constexpr std::string_view notch_on = "NT10", notch_off = "NT00";
inline constexpr std::string_view cw_filter_reset = "FW1500";

// ---- transmit and tuner
inline constexpr std::string_view processor_on = "PR1", processor_off = "PR0";
inline constexpr std::string_view vox_on = "VX1", vox_off = "VX0";  // also break-in in CW
inline constexpr std::string_view break_in_on = "BI1", break_in_off = "BI0";
inline constexpr std::string_view meter_swr = "RM1", meter_alc = "RM3";
inline constexpr std::string_view tuner_off = "AC000", tuner_on = "AC110", tuner_start = "AC111";
inline constexpr std::string_view transmit_tune = "TX2", receive = "RX";
inline constexpr std::string_view fm_wide = "FW0000", fm_narrow = "FW0001";

// ---- tone
inline constexpr std::string_view tone_off = "CT0", tone_on = "CT1";

// ---- power
inline constexpr std::string_view wake_up = "Poweron";
inline constexpr std::string_view power_on = "PS1";
inline constexpr std::string_view power_off = "PS9";
inline constexpr std::string_view default_af_gain = "AG0080";
inline constexpr std::string_view full_rf_gain = "RG255";
inline constexpr std::string_view tune_power = "PC005";

// ---- commands with a value: letters + the value as fixed digits
inline std::string with_digits(std::string_view letters, long long value, int width) {
    return std::string(letters) + zero_padded(value, width);
}
// "FA" + the frequency in hertz as 11 digits (send_command makes it FB on VFO B).
inline std::string tune(long long hz) { return with_digits("FA", hz, 11); }
inline std::string power(int watts) { return with_digits("PC", watts, 3); }
inline std::string af_gain(int v) { return with_digits("AG0", v, 3); }
inline std::string rf_gain(int v) { return with_digits("RG", v, 3); }
inline std::string mic_gain(int v) { return with_digits("MG", v, 3); }
inline std::string keyer_speed(int wpm) { return with_digits("KS0", wpm, 2); }
inline std::string squelch(int v) { return with_digits("SQ0", v, 3); }
inline std::string nb_level(int v) { return with_digits("NL", v, 3); }
inline std::string nr_level(int v) { return with_digits("RL", v, 2); }
inline std::string ssb_filter(int index) { return with_digits("SH", index, 2); }
inline std::string cw_filter(int hz) { return with_digits("FW", hz, 4); }

}  // namespace pelora::radio
