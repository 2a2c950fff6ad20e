// The TS-2000 (019): HF to 1.3 GHz, with a sub receiver.
#include <iterator>

#include "link/profile_tables.h"

namespace pelora {

namespace {

// Reference: Hamlib rigs/kenwood/ts2000.c, TS2000_STR_CAL (0-30: S9 at 15,
// S9+60 dB at 30).
constexpr CalPoint kSMeter[] = {{0, -54}, {3, -48}, {6, -36}, {9, -24}, {12, -12},
                                {15, 0},  {20, 20}, {25, 40}, {30, 60}};
// The meters read 0-30 as on the TS-590 family; Hamlib has no SWR table for
// this model, so the TS-590's scale (Hamlib ts590.c TS590_SWR_CAL) stands.
constexpr CalPoint kSwr[] = {{0, 10}, {6, 15}, {12, 20}, {18, 30}, {30, 100}};
constexpr CalPoint kAlc[] = {{0, 0}, {30, 30}};
// Reference: Hamlib rigs/kenwood/ts2000.c, SH high-cut table in SSB (00-11).
constexpr int kSsbHighCut[] = {1400, 1600, 1800, 2000, 2200, 2400,
                               2600, 2800, 3000, 3400, 4000, 5000};
// CW widths of Hamlib ts2000.c's filter width table: 50-600, 1000, 2000 Hz.
constexpr WidthRule kCwRules[] = {{1900, 1000}, {900, 600}, {150, 200}, {700, 1000}, {1100, 2000}};
// Reference: Hamlib rigs/kenwood/ts2000.c, TS2000_ALL_MODES.
constexpr ModeEntry kModes[] = {{"LSB", '1', 0}, {"USB", '2', 0},  {"CW", '3', 0},
                                {"FM", '4', 0},  {"AM", '5', 0},   {"RTTY", '6', 0},
                                {"CWR", '7', 0}, {"RTTYR", '9', 0}};

}  // namespace

const RadioProfile kTs2000Profile{
    .id = 19,
    .name = "TS-2000",
    .s_meter = {"SM0", "SM0", 4},
    .s_meter_db = calibration(kSMeter),
    // "RM;" answers the meter chosen last.
    .meters_query = "RM",
    .swr = {"RM1", "RM1", 4, calibration(kSwr)},
    .alc = {"RM3", "RM3", 4, calibration(kAlc)},
    .af_gain = {{"AG0", "AG0", 3}, "AG0", 3, 0, 255},
    .rf_gain = {{"RG", "RG", 3}, "RG", 3, 0, 255},
    .squelch = {{"SQ0", "SQ0", 3}, "SQ0", 3, 0, 255},
    .mic_gain = {{"MG", "MG", 3}, "MG", 3, 0, 100},
    .keyer_speed = {{"KS", "KS", 3}, "KS0", 2, 4, 60},
    .nb_level = {{"NL", "NL", 3}, "NL", 3, 0, 10},
    .nr_level = {{"RL", "RL", 2}, "RL", 2, 0, 10},
    .default_af_gain = "AG0080",
    .preamp = {"PA1", "PA0"},
    .attenuator = {"RA01", "RA00"},
    .noise_blanker = {"NB1", "NB0"},
    .noise_reduction = {"NR1", "NR0"},
    // Reference: Hamlib kenwood.c, the notch (ANF) as "NT" + one digit.
    .notch = {"NT1", "NT0"},
    .processor = {"PR1", "PR0"},
    .vox = {"VX1", "VX0"},
    .break_in = {"BI1", "BI0"},
    .tone = {"CT1", "CT0"},
    // Reference: Hamlib ts2000.c filter width table: in FM, 0000 is 6 kHz
    // (narrow) and 0001 12 kHz.
    .fm_narrow = {"FW0000", "FW0001"},
    .tuner_query = {"AC", "AC", 3},
    .vox_query = {"VX", "VX", 1},
    .noise_reduction_query = {"NR", "NR", 1},
    .processor_query = {"PR", "PR", 1},
    .ssb_high_cut_hz = kSsbHighCut,
    .ssb_max_index = 11,
    .cw_max_width = 2000,
    .cw_below = 100,
    .cw_min_width = 50,
    .cw_rules = kCwRules,
    .cw_rule_count = static_cast<int>(std::size(kCwRules)),
    .cw_reset_width = 2000,
    .menu_digits = 3,
    .menu_read_filler = "0000",
    .menu_set_filler = "0000",
    .menu_value_position = 10,
    .receive = "RX0",
    .power_off = "PS1",
    .modes = kModes,
    .mode_count = static_cast<int>(std::size(kModes)),
};

}  // namespace pelora
