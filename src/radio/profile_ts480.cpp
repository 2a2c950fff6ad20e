// The TS-480 (020), SAT and HX: HF and 6 m, one receiver. The TS-590S's
// forms, with these of its own.
#include <iterator>

#include "radio/profile_family.h"
#include "radio/profile_tables.h"

namespace pelora {

namespace {

// Reference: Hamlib rigs/kenwood/ts480.c, TS480_STR_CAL (0-20 by the
// display's bars: S1 at 3, S9 at 11, S9+60 dB at 20).
constexpr CalPoint kSMeter[] = {{0, -60}, {3, -48}, {5, -36}, {7, -24}, {9, -12},
                                {11, 0},  {14, 20}, {17, 40}, {20, 60}};
// Reference: Hamlib rigs/kenwood/ts480.c, TS480_SWR_CAL (1.5:1 at 4, 2:1 at
// 8, 3:1 at 12; 20 is full scale).
constexpr CalPoint kSwr[] = {{0, 10}, {4, 15}, {8, 20}, {12, 30}, {20, 100}};
// The ALC meter reads 0-20 (Hamlib ts480.c), spoken on the 0-30 steps.
constexpr CalPoint kAlc[] = {{0, 0}, {20, 30}};
// CW widths of Hamlib ts480.c's filter width table: 50-600, 1000, 2000 Hz
// (1500, which other models have, is taken as 2000).
constexpr WidthRule kCwRules[] = {{1900, 1000}, {900, 600}, {150, 200}, {700, 1000}, {1100, 2000}, {1500, 2000}};
// Reference: Hamlib rigs/kenwood/ts480.c, receive range (100 kHz to
// 59.999999 MHz; the same in 4.5.4 and 4.6 to master): HF and 6 m.
constexpr FrequencyRange kRanges[] = {{100000, 59999999}};
// Reference: Hamlib rigs/kenwood/ts480.c, TS480_ALL_MODES.
constexpr ModeEntry kModes[] = {{"LSB", '1', 0}, {"USB", '2', 0}, {"CW", '3', 0},   {"FM", '4', 0},
                                {"AM", '5', 0},  {"RTTY", '6', 0}, {"CWR", '7', 0}, {"RTTYR", '9', 0}};

constexpr RadioProfile ts480() {
    RadioProfile p = ts590::profile(20, "TS-480");
    p.s_meter_db = calibration(kSMeter);
    p.swr.cal = calibration(kSwr);
    p.alc.cal = calibration(kAlc);
    // Reference: Hamlib rigs/kenwood/ts480.c, RF gain 0-100.
    p.rf_gain.max = 100;
    p.ranges = kRanges;
    p.range_count = static_cast<int>(std::size(kRanges));
    // The tones are the TS-590's (TS-480 PC control command reference: TN
    // 00-42, CN 00-41); no Hamlib version has tone commands for this model.
    // No notch: the DSP's beat canceller takes out carriers (Hamlib ts480.c
    // lists BC, not ANF, in 4.5.4 and 4.6): "BC" + 0 off, 1 BC1, 2 BC2.
    p.notch = {"BC1", "BC0", {"BC", "BC", 1}};
    p.notch_kind = NotchKind::beat_canceller;
    p.cw_max_width = 2000;
    p.cw_rules = kCwRules;
    p.cw_rule_count = static_cast<int>(std::size(kCwRules));
    p.cw_reset_width = 2000;
    p.modes = kModes;
    p.mode_count = static_cast<int>(std::size(kModes));
    return p;
}

}  // namespace

const RadioProfile kTs480Profile = ts480();

}  // namespace pelora
