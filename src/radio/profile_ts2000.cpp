// The TS-2000 (019): HF to 1.3 GHz, with a sub receiver. The TS-590S's
// forms, with these of its own.
#include <iterator>

#include "radio/profile_family.h"
#include "radio/profile_tables.h"

namespace pelora {

namespace {

// Reference: Hamlib rigs/kenwood/ts2000.c, TS2000_STR_CAL (0-30: S9 at 15,
// S9+60 dB at 30). Hamlib has no SWR table for this model: the meters read
// 0-30 as on the TS-590, whose SWR scale stands.
constexpr CalPoint kSMeter[] = {{0, -54}, {3, -48}, {6, -36}, {9, -24}, {12, -12},
                                {15, 0},  {20, 20}, {25, 40}, {30, 60}};
// Reference: Hamlib rigs/kenwood/ts2000.c, SH high-cut table in SSB (00-11).
constexpr int kSsbHighCut[] = {1400, 1600, 1800, 2000, 2200, 2400,
                               2600, 2800, 3000, 3400, 4000, 5000};
// CW widths of Hamlib ts2000.c's filter width table: 50-600, 1000, 2000 Hz
// (1500, which other models have, is taken as 2000).
constexpr WidthRule kCwRules[] = {{1900, 1000}, {900, 600}, {150, 200}, {700, 1000}, {1100, 2000}, {1500, 2000}};
// Reference: Hamlib rigs/kenwood/ts2000.c, TS2000_ALL_MODES.
constexpr ModeEntry kModes[] = {{"LSB", '1', 0}, {"USB", '2', 0}, {"CW", '3', 0},   {"FM", '4', 0},
                                {"AM", '5', 0},  {"RTTY", '6', 0}, {"CWR", '7', 0}, {"RTTYR", '9', 0}};

constexpr RadioProfile ts2000() {
    RadioProfile p = ts590::profile(19, "TS-2000");
    p.s_meter_db = calibration(kSMeter);
    p.meters_query = "RM";  // answered with the meter chosen last
    // Reference: Hamlib kenwood.c, the notch (ANF) as "NT" + one digit.
    p.notch = {"NT1", "NT0"};
    // Reference: Hamlib ts2000.c filter width table: in FM, 0000 is 6 kHz
    // (narrow) and 0001 12 kHz.
    p.fm_narrow = {"FW0000", "FW0001"};
    p.ssb_high_cut_hz = kSsbHighCut;
    p.ssb_max_index = 11;
    p.cw_max_width = 2000;
    p.cw_rules = kCwRules;
    p.cw_rule_count = static_cast<int>(std::size(kCwRules));
    p.cw_reset_width = 2000;
    // The panel leaves this model switched on at exit.
    p.power_off = "PS1";
    p.modes = kModes;
    p.mode_count = static_cast<int>(std::size(kModes));
    return p;
}

}  // namespace

const RadioProfile kTs2000Profile = ts2000();

}  // namespace pelora
