// The TS-890S (ID 024): a newer dialect. Commands take a selector digit
// (NB1/NB2, PR0, RL1), AF gain and squelch have no receiver digit, the
// S-meter reads 0-70, meters are shown one by one and read together, and
// menu items have five digits.
#include <cstring>

#include "command_rows.h"

namespace radiosim {
namespace {

// Hamlib ts890s.c, receive range; the K type: no 4 m, as Hamlib's TS-890S
// simulator refuses it in its K-type band table.
constexpr HzRange kRanges[] = {{100000, 59999999}};

bool filter_width(std::int64_t v) {
  for (std::int64_t w : {0, 1, 50, 80, 100, 150, 200, 250, 300, 400, 500, 600, 1000, 1500, 2000, 2500}) {
    if (v == w) return true;
  }
  return false;
}

// Reference: TS-890S PC control command reference (fixed-width parameters,
// "?;" for a malformed command); Hamlib 4.5.4 rigs/kenwood/ts890s.c and
// kenwood.c (SM; 0-70, NB1, PR0, RA one digit, AG; and SQ; three digits),
// later Hamlib ts890s.c (EX reads, TO for the tone squelch, TN, CN) and its
// TS-890S simulator (RL1, NT, RX;). SH, SL, FW, NL, BI and CA keep the
// family's forms: none of these references gives the TS-890S's own.
const NumberCommand kNumbers[] = {
    {"FA", "", 11, 11, 0, &RadioState::vfo_a_hz, 100000, 59999999},
    {"FB", "", 11, 11, 0, &RadioState::vfo_b_hz, 100000, 59999999},
    {"FR", "", 1, 1, 0, &RadioState::rx_vfo, 0, 1, Range::refuse, nullptr, receive_vfo_also_transmits},
    {"FT", "", 1, 1, 0, &RadioState::tx_vfo, 0, 1},
    {"SH", "", 2, 2, 0, &RadioState::filter_high, 0, 13},
    {"SL", "", 2, 2, 0, &RadioState::filter_low, 0, 11},
    {"FW", "", 4, 4, 0, &RadioState::filter_width, 0, 2500, Range::refuse, filter_width},
    {"PA", "", 1, 1, 0, &RadioState::preamp, 0, 2},
    {"RA", "", 1, 1, 0, &RadioState::attenuator, 0, 3},
    {"NB", "1", 1, 1, 0, &RadioState::noise_blanker, 0, 1},
    {"NB", "2", 1, 1, 0, &RadioState::noise_blanker2, 0, 1},
    {"NL", "", 3, 3, 0, &RadioState::nb_level, 0, 10, Range::clamp},
    {"NR", "", 1, 1, 0, &RadioState::noise_reduction, 0, 2},
    {"RL", "1", 2, 2, 0, &RadioState::nr_level, 0, 10, Range::clamp},
    {"NT", "", 1, 1, 0, &RadioState::notch, 0, 1},
    {"BC", "", 1, 1, 0, &RadioState::beat_cancel, 0, 2},
    {"PR", "0", 1, 1, 0, &RadioState::processor, 0, 1},
    {"VX", "", 1, 1, 0, &RadioState::vox, 0, 1},
    {"BI", "", 1, 1, 0, &RadioState::break_in, 0, 1},
    {"CA", "", 1, 1, 0, &RadioState::zero_beat, 0, 1},
    {"PC", "", 3, 3, 0, &RadioState::power_watts, 5, 100, Range::clamp},
    {"AG", "", 3, 3, 0, &RadioState::af_gain, 0, 255, Range::clamp},
    {"RG", "", 3, 3, 0, &RadioState::rf_gain, 0, 255, Range::clamp},
    {"MG", "", 3, 3, 0, &RadioState::mic_gain, 0, 100, Range::clamp},
    {"KS", "", 3, 3, 0, &RadioState::keyer_speed, 4, 60, Range::clamp},
    {"SQ", "", 3, 3, 0, &RadioState::squelch, 0, 255, Range::clamp},
    // Hamlib 4.6 kenwood51_ctcss_list: 00-49 the CTCSS tones, 50 the
    // 1750 Hz burst, which the tone squelch does not take.
    {"TN", "", 2, 2, 0, &RadioState::tone_number, 0, 50},
    {"CN", "", 2, 2, 0, &RadioState::ctcss_number, 0, 49},
    // Bit 1 the tone, bit 2 the tone squelch.
    {"TO", "", 1, 1, 0, &RadioState::tone_mode, 0, 3},
    {"AC", "", 3, 3, 0, &RadioState::tuner, 0, 111, Range::refuse, only_binary_digits, tuner_changed},
    {"AI", "", 1, 1, 0, &RadioState::auto_info, 0, 4},
    {"SM", "", 4, 0, 0, &RadioState::s_meter, 0, 70},
};

// "MD" + one hexadecimal digit: 1-7 and 9 as on the older models, A PSK,
// B PSK-R, C-F the data modes of LSB, USB, FM and AM.
Outcome mode(std::string_view args, RadioState& s) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  if (args.empty()) return answer(std::string("MD") + kDigits[s.mode & 15]);
  if (args.size() != 1) return kRefused;
  const char* found = std::strchr(kDigits, args[0]);
  if (found == nullptr || args[0] == '\0' || args[0] == '0' || args[0] == '8') return kRefused;
  s.mode = static_cast<int>(found - kDigits);
  return kDone;
}

Outcome firmware(std::string_view args, RadioState&) {
  if (!args.empty()) return kRefused;
  return answer("FV1.05");
}

// "RX;" ends transmitting; it takes no receiver digit.
Outcome receive(std::string_view args, RadioState& s) {
  if (!args.empty()) return kRefused;
  s.transmitting = 0;
  return kDone;
}

// "RM" + meter + "1" shows a meter, + "0" hides it (1 ALC, 2 SWR, 3 COMP,
// 4 ID, 5 VD, 6 temperature); "RM;" answers each meter shown, "RM" + meter +
// 3 digits, 0-70 (Hamlib 4.6 simts890.c, "RM%d%03d"). With no meter shown
// there is nothing to read.
Outcome meters(std::string_view args, RadioState& s) {
  if (args.size() == 2 && args[0] >= '1' && args[0] <= '6' && (args[1] == '0' || args[1] == '1')) {
    const int bit = 1 << (args[0] - '1');
    s.meters_shown = args[1] == '1' ? (s.meters_shown | bit) : (s.meters_shown & ~bit);
    return kDone;
  }
  if (!args.empty() || s.meters_shown == 0) return kRefused;
  const bool air = on_the_air(s);
  std::string text;
  for (int m = 1; m <= 6; ++m) {
    if ((s.meters_shown & (1 << (m - 1))) == 0) continue;
    int value = 0;
    if (air && m == 1) value = s.alc;
    if (air && m == 2) value = s.swr;
    text += "RM" + std::to_string(m) + padded(value, 3) + ";";
  }
  return {true, text};
}

// "EX" + five-digit item reads it, answered "EX" + item + " " + value;
// "EX" + item + " " + value sets it. Absent items read "000".
Outcome menu(std::string_view args, RadioState& s) {
  const std::string_view number = args.substr(0, 5);
  if (number.size() != 5 || !all_digits(number)) return kRefused;
  const int item = static_cast<int>(to_number(number));
  if (args.size() == 5) {
    const auto found = s.menu.find(item);
    return answer("EX" + std::string(number) + " " +
                  (found == s.menu.end() ? std::string("000") : found->second));
  }
  if (args[5] != ' ') return kRefused;
  const std::string_view value = args.substr(6);
  if (value.empty() || value.size() > 8 || !all_digits(value)) return kRefused;
  s.menu[item] = std::string(value);
  return kDone;
}

const SpecialCommand kSpecials[] = {
    {"MD", mode},       {"ID", run_id},       {"FV", firmware},        {"IF", run_information}, {"PS", run_power},
    {"RM", meters},     {"TX", run_transmit}, {"RX", receive},         {"EX", menu},
};

}  // namespace

const ModelTable kTs890STable = make_table(kTs890S, "TS-890S", kNumbers, kSpecials, {70, 70, 70}, kRanges);

}  // namespace radiosim
