// The TS-590S (ID 021) and the TS-590SG (ID 023): one command set, one
// reference guide for both.
#include "command_rows.h"

namespace radiosim {
namespace {

// Hamlib ts590.c, receive range: HF and 6 m.
constexpr HzRange kRanges[] = {{30000, 59999999}};

// MD0 and MD8 do not exist.
bool known_mode(std::int64_t v) { return v != 0 && v != 8; }

// FW: the CW widths, the FSK widths, and 0000/0001 for FM normal/narrow.
// Reference: Hamlib rigs/kenwood/ts590.c, filter width table.
bool filter_width(std::int64_t v) {
  for (std::int64_t w : {0, 1, 50, 80, 100, 150, 200, 250, 300, 400, 500, 600, 1000, 1500, 2000, 2500}) {
    if (v == w) return true;
  }
  return false;
}

// NT: off, auto or manual, then normal or wide.
bool notch(std::int64_t v) { return v / 10 <= 2 && v % 10 <= 1; }

// Reference: TS-590S/SG PC control command reference guide; Hamlib 4.5.4
// rigs/kenwood/ts590.c and kenwood.c (answer widths, SH 00-13, SM0 0-30).
const NumberCommand kNumbers[] = {
    {"FA", "", 11, 11, 0, &RadioState::vfo_a_hz, kMinHz, 59999999},
    {"FB", "", 11, 11, 0, &RadioState::vfo_b_hz, kMinHz, 59999999},
    {"FR", "", 1, 1, 0, &RadioState::rx_vfo, 0, 1, Range::refuse, nullptr, receive_vfo_also_transmits},
    {"FT", "", 1, 1, 0, &RadioState::tx_vfo, 0, 1},
    {"MD", "", 1, 1, 0, &RadioState::mode, 1, 9, Range::refuse, known_mode},
    {"DA", "", 1, 1, 0, &RadioState::data_mode, 0, 1},
    {"SH", "", 2, 2, 0, &RadioState::filter_high, 0, 13},
    {"SL", "", 2, 2, 0, &RadioState::filter_low, 0, 11},
    {"FW", "", 4, 4, 0, &RadioState::filter_width, 0, 2500, Range::refuse, filter_width},
    {"PA", "", 1, 1, 0, &RadioState::preamp, 0, 1},
    // The answer carries a second pair of digits, always 00.
    {"RA", "", 2, 2, 0, &RadioState::attenuator, 0, 1, Range::refuse, nullptr, nullptr, "00"},
    {"NB", "", 1, 1, 0, &RadioState::noise_blanker, 0, 2},
    {"NL", "", 3, 3, 0, &RadioState::nb_level, 0, 10, Range::clamp},
    {"NR", "", 1, 1, 0, &RadioState::noise_reduction, 0, 2},
    {"RL", "", 2, 2, 0, &RadioState::nr_level, 0, 10, Range::clamp},
    {"NT", "", 2, 2, 0, &RadioState::notch, 0, 21, Range::refuse, notch},
    {"BC", "", 1, 1, 0, &RadioState::beat_cancel, 0, 2},
    {"PR", "", 1, 1, 0, &RadioState::processor, 0, 1},
    {"VX", "", 1, 1, 0, &RadioState::vox, 0, 1},
    {"BI", "", 1, 1, 0, &RadioState::break_in, 0, 1},
    {"CA", "", 1, 1, 0, &RadioState::zero_beat, 0, 1},
    {"PC", "", 3, 3, 0, &RadioState::power_watts, 5, 100, Range::clamp},
    {"AG", "0", 3, 3, 0, &RadioState::af_gain, 0, 255, Range::clamp},
    {"RG", "", 3, 3, 0, &RadioState::rf_gain, 0, 255, Range::clamp},
    {"MG", "", 3, 3, 0, &RadioState::mic_gain, 0, 100, Range::clamp},
    {"KS", "", 3, 3, 0, &RadioState::keyer_speed, 4, 60, Range::clamp},
    {"SQ", "0", 3, 3, 0, &RadioState::squelch, 0, 255, Range::clamp},
    {"TN", "", 2, 2, 0, &RadioState::tone_number, 0, 42},
    {"CN", "", 2, 2, 0, &RadioState::ctcss_number, 0, 41},
    {"CT", "", 1, 1, 0, &RadioState::tone_mode, 0, 2},
    {"AC", "", 3, 3, 0, &RadioState::tuner, 0, 111, Range::refuse, only_binary_digits, tuner_changed},
    {"AI", "", 1, 1, 0, &RadioState::auto_info, 0, 4},
    {"SM", "0", 4, 0, 0, &RadioState::s_meter, 0, 30},
};

Outcome firmware(std::string_view args, RadioState&) {
  if (!args.empty()) return kRefused;
  return answer("FV1.04");
}

// "TY;": the market version, K for the Americas; the TS-590S answers in
// six characters, the TS-590SG in five (Hamlib ts590.c and kenwood.c).
Outcome type_s(std::string_view args, RadioState&) {
  if (!args.empty()) return kRefused;
  return answer("TYK 00");
}

Outcome type_sg(std::string_view args, RadioState&) {
  if (!args.empty()) return kRefused;
  return answer("TYK00");
}

const SpecialCommand kSpecialsS[] = {
    {"ID", run_id},       {"FV", firmware},       {"TY", type_s},       {"IF", run_information},
    {"PS", run_power},    {"RM", run_three_meters}, {"TX", run_transmit}, {"RX", run_receive},
    {"EX", run_menu_three_digits},
};

const SpecialCommand kSpecialsSG[] = {
    {"ID", run_id},       {"FV", firmware},       {"TY", type_sg},      {"IF", run_information},
    {"PS", run_power},    {"RM", run_three_meters}, {"TX", run_transmit}, {"RX", run_receive},
    {"EX", run_menu_three_digits},
};

}  // namespace

const ModelTable kTs590STable = make_table(kTs590S, "TS-590S", kNumbers, kSpecialsS, {30, 30, 30}, kRanges);
const ModelTable kTs590SGTable = make_table(kTs590SG, "TS-590SG", kNumbers, kSpecialsSG, {30, 30, 30}, kRanges);

}  // namespace radiosim
