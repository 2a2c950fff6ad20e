// The TS-480 (ID 020), SAT and HX: HF and 6 m, one receiver.
#include "command_rows.h"

namespace radiosim {
namespace {

bool known_mode(std::int64_t v) { return v != 0 && v != 8; }

// Hamlib ts480.c, receive range: HF and 6 m.
constexpr HzRange kRanges[] = {{100000, 59999999}};

// FW: the CW widths, the FSK widths, and 0000/0001 for FM.
// Reference: Hamlib rigs/kenwood/ts480.c, filter width table.
bool filter_width(std::int64_t v) {
  for (std::int64_t w : {0, 1, 50, 80, 100, 150, 200, 300, 400, 500, 600, 1000, 1500, 2000}) {
    if (v == w) return true;
  }
  return false;
}

// Reference: TS-480HX/SAT PC control command reference; Hamlib 4.5.4
// rigs/kenwood/ts480.c (SM0 0-20 by the display's bars, RG 0-100, RM; with
// all three meters, no notch but a beat canceller, TY) and kenwood.c.
const NumberCommand kNumbers[] = {
    {"FA", "", 11, 11, 0, &RadioState::vfo_a_hz, 100000, 59999999},
    {"FB", "", 11, 11, 0, &RadioState::vfo_b_hz, 100000, 59999999},
    {"FR", "", 1, 1, 0, &RadioState::rx_vfo, 0, 1, Range::refuse, nullptr, receive_vfo_also_transmits},
    {"FT", "", 1, 1, 0, &RadioState::tx_vfo, 0, 1},
    {"MD", "", 1, 1, 0, &RadioState::mode, 1, 9, Range::refuse, known_mode},
    {"SH", "", 2, 2, 0, &RadioState::filter_high, 0, 13},
    {"SL", "", 2, 2, 0, &RadioState::filter_low, 0, 11},
    {"FW", "", 4, 4, 0, &RadioState::filter_width, 0, 2000, Range::refuse, filter_width},
    {"PA", "", 1, 1, 0, &RadioState::preamp, 0, 1, Range::refuse, nullptr, nullptr, "0"},
    {"RA", "", 2, 2, 0, &RadioState::attenuator, 0, 1, Range::refuse, nullptr, nullptr, "00"},
    {"NB", "", 1, 1, 0, &RadioState::noise_blanker, 0, 1},
    {"NL", "", 3, 3, 0, &RadioState::nb_level, 0, 10, Range::clamp},
    {"NR", "", 1, 1, 0, &RadioState::noise_reduction, 0, 2},
    {"RL", "", 2, 2, 0, &RadioState::nr_level, 0, 10, Range::clamp},
    {"BC", "", 1, 1, 0, &RadioState::beat_cancel, 0, 2},
    {"PR", "", 1, 1, 0, &RadioState::processor, 0, 1},
    {"VX", "", 1, 1, 0, &RadioState::vox, 0, 1},
    {"BI", "", 1, 1, 0, &RadioState::break_in, 0, 1},
    {"CA", "", 1, 1, 0, &RadioState::zero_beat, 0, 1},
    {"PC", "", 3, 3, 0, &RadioState::power_watts, 5, 100, Range::clamp},
    {"AG", "0", 3, 3, 0, &RadioState::af_gain, 0, 255, Range::clamp},
    {"RG", "", 3, 3, 0, &RadioState::rf_gain, 0, 100, Range::clamp},
    {"MG", "", 3, 3, 0, &RadioState::mic_gain, 0, 100, Range::clamp},
    {"KS", "", 3, 3, 0, &RadioState::keyer_speed, 4, 60, Range::clamp},
    {"SQ", "0", 3, 3, 0, &RadioState::squelch, 0, 255, Range::clamp},
    {"TN", "", 2, 2, 0, &RadioState::tone_number, 0, 42},
    {"CN", "", 2, 2, 0, &RadioState::ctcss_number, 0, 41},
    {"CT", "", 1, 1, 0, &RadioState::tone_mode, 0, 1},
    {"AC", "", 3, 3, 0, &RadioState::tuner, 0, 111, Range::refuse, only_binary_digits, tuner_changed},
    {"AI", "", 1, 1, 0, &RadioState::auto_info, 0, 4},
    {"SM", "0", 4, 0, 0, &RadioState::s_meter, 0, 20},
};

// "TY;": the market and the type; the last digit 1 is the TS-480SAT.
Outcome type(std::string_view args, RadioState&) {
  if (!args.empty()) return kRefused;
  return answer("TYK01");
}


const SpecialCommand kSpecials[] = {
    {"ID", run_id},       {"TY", type},           {"IF", run_information}, {"PS", run_power},
    {"RM", run_three_meters}, {"TX", run_transmit},   {"RX", run_receive},     {"EX", run_menu_three_digits},
};

}  // namespace

const ModelTable kTs480Table = make_table(kTs480, "TS-480", kNumbers, kSpecials, {20, 20, 20}, kRanges);

}  // namespace radiosim
