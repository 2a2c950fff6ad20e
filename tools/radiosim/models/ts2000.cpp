// The TS-2000 (ID 019): main and sub receivers, HF, 6 m, 2 m and 70 cm.
#include "command_rows.h"

namespace radiosim {
namespace {

bool known_mode(std::int64_t v) { return v != 0 && v != 8; }

// The main receiver's coverage, the K type's (Hamlib ts2000.c, region 2
// lists): no 23 cm, which needs the UT-20 option.
constexpr HzRange kRanges[] = {{300000, 60000000}, {142000000, 152000000}, {420000000, 450000000}};
bool tuned(std::int64_t hz) { return in_ranges(kRanges, hz); }

// FW: the CW widths, the FSK widths, and 0000/0001 for FM narrow/wide.
// Reference: Hamlib rigs/kenwood/ts2000.c, filter width table.
bool filter_width(std::int64_t v) {
  for (std::int64_t w : {0, 1, 50, 80, 100, 150, 200, 300, 400, 500, 600, 1000, 1500, 2000}) {
    if (v == w) return true;
  }
  return false;
}

// Reference: TS-2000 PC control command reference; Hamlib 4.5.4
// rigs/kenwood/ts2000.c (PA answers two digits, RA four, SM0 0-30, SH 00-11,
// NT one digit) and kenwood.c; Hamlib 4.6 ts2000.c for the meters (SWR, COMP
// and ALC read 0-20; 4.5.4 reads none) and the tones (01-39, 39 the 1750 Hz
// burst, which CN does not take).
const NumberCommand kNumbers[] = {
    {"FA", "", 11, 11, 0, &RadioState::vfo_a_hz, kMinHz, kMaxHz, Range::refuse, tuned},
    {"FB", "", 11, 11, 0, &RadioState::vfo_b_hz, kMinHz, kMaxHz, Range::refuse, tuned},
    {"FR", "", 1, 1, 0, &RadioState::rx_vfo, 0, 1, Range::refuse, nullptr, receive_vfo_also_transmits},
    {"FT", "", 1, 1, 0, &RadioState::tx_vfo, 0, 1},
    {"MD", "", 1, 1, 0, &RadioState::mode, 1, 9, Range::refuse, known_mode},
    {"SH", "", 2, 2, 0, &RadioState::filter_high, 0, 11},
    {"SL", "", 2, 2, 0, &RadioState::filter_low, 0, 11},
    {"FW", "", 4, 4, 0, &RadioState::filter_width, 0, 2000, Range::refuse, filter_width},
    // Main receiver, then the sub receiver's preamplifier.
    {"PA", "", 1, 1, 0, &RadioState::preamp, 0, 1, Range::refuse, nullptr, nullptr, "0"},
    {"RA", "", 2, 2, 0, &RadioState::attenuator, 0, 1, Range::refuse, nullptr, nullptr, "00"},
    {"NB", "", 1, 1, 0, &RadioState::noise_blanker, 0, 1},
    {"NL", "", 3, 3, 0, &RadioState::nb_level, 0, 10, Range::clamp},
    {"NR", "", 1, 1, 0, &RadioState::noise_reduction, 0, 2},
    {"RL", "", 2, 2, 0, &RadioState::nr_level, 0, 10, Range::clamp},
    {"NT", "", 1, 1, 0, &RadioState::notch, 0, 1},
    {"BC", "", 1, 1, 0, &RadioState::beat_cancel, 0, 1},
    {"PR", "", 1, 1, 0, &RadioState::processor, 0, 1},
    {"VX", "", 1, 1, 0, &RadioState::vox, 0, 1},
    {"BI", "", 1, 1, 0, &RadioState::break_in, 0, 1},
    {"CA", "", 1, 1, 0, &RadioState::zero_beat, 0, 1},
    {"PC", "", 3, 3, 0, &RadioState::power_watts, 5, 100, Range::clamp},
    {"AG", "0", 3, 3, 0, &RadioState::af_gain, 0, 255, Range::clamp},
    {"AG", "1", 3, 3, 0, &RadioState::af_gain_sub, 0, 255, Range::clamp},
    {"RG", "", 3, 3, 0, &RadioState::rf_gain, 0, 255, Range::clamp},
    {"MG", "", 3, 3, 0, &RadioState::mic_gain, 0, 100, Range::clamp},
    {"KS", "", 3, 3, 0, &RadioState::keyer_speed, 4, 60, Range::clamp},
    {"SQ", "0", 3, 3, 0, &RadioState::squelch, 0, 255, Range::clamp},
    // 38 CTCSS tones and 1750 Hz, numbered from 01.
    {"TN", "", 2, 2, 0, &RadioState::tone_number, 1, 39},
    {"CN", "", 2, 2, 0, &RadioState::ctcss_number, 1, 38},
    {"CT", "", 1, 1, 0, &RadioState::tone_mode, 0, 1},
    {"AC", "", 3, 3, 0, &RadioState::tuner, 0, 111, Range::refuse, only_binary_digits, tuner_changed},
    {"AI", "", 1, 1, 0, &RadioState::auto_info, 0, 3},
    {"SM", "0", 4, 0, 0, &RadioState::s_meter, 0, 30},
    // Satellite mode and its six settings; Hamlib asks before it selects a VFO.
    {"SA", "", 7, 7, 0, &RadioState::satellite, 0, 1111111, Range::refuse, only_binary_digits},
};

Outcome type(std::string_view args, RadioState&) {
  if (!args.empty()) return kRefused;
  return answer("TYK00");
}

// "RM1"/"RM2"/"RM3" choose the meter (SWR, COMP, ALC); "RM;" answers the
// chosen one: "RM" + meter + 4 digits, 0-20, read on the air only.
Outcome meter(std::string_view args, RadioState& s) {
  if (args.size() == 1 && args[0] >= '1' && args[0] <= '3') {
    s.meter = args[0] - '0';
    return kDone;
  }
  if (!args.empty()) return kRefused;
  int value = 0;
  if (on_the_air(s)) value = s.meter == 1 ? s.swr : s.meter == 3 ? s.alc : 0;
  return answer("RM" + std::to_string(s.meter) + padded(value, 4));
}

const SpecialCommand kSpecials[] = {
    {"ID", run_id},       {"TY", type},           {"IF", run_information}, {"PS", run_power},
    {"RM", meter},        {"TX", run_transmit},   {"RX", run_receive},     {"EX", run_menu_three_digits},
};

}  // namespace

const ModelTable kTs2000Table = make_table(kTs2000, "TS-2000", kNumbers, kSpecials, {30, 20, 20}, kRanges);

}  // namespace radiosim
