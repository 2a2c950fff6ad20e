// The TS-480 (020), SAT and HX: HF and 6 m, one receiver.
#include <iterator>

#include "link/profile_tables.h"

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
// Reference: Hamlib rigs/kenwood/ts480.c, SH high-cut table in SSB (00-13).
constexpr int kSsbHighCut[] = {1000, 1200, 1400, 1600, 1800, 2000, 2200,
                               2400, 2600, 2800, 3000, 3400, 4000, 5000};
// CW widths of Hamlib ts480.c's filter width table: 50-600, 1000, 2000 Hz.
constexpr WidthRule kCwRules[] = {{1900, 1000}, {900, 600}, {150, 200}, {700, 1000}, {1100, 2000}};
// Reference: Hamlib rigs/kenwood/ts480.c, TS480_ALL_MODES.
constexpr ModeEntry kModes[] = {{"LSB", '1', 0}, {"USB", '2', 0},  {"CW", '3', 0},
                                {"FM", '4', 0},  {"AM", '5', 0},   {"RTTY", '6', 0},
                                {"CWR", '7', 0}, {"RTTYR", '9', 0}};

}  // namespace

const RadioProfile kTs480Profile{
    .id = 20,
    .name = "TS-480",
    .s_meter = {"SM0", "SM0", 4},
    .s_meter_db = calibration(kSMeter),
    // "RM;" answers all three meters at once.
    .meters_query = "RM",
    .swr = {"RM1", "RM1", 4, calibration(kSwr)},
    .alc = {"RM3", "RM3", 4, calibration(kAlc)},
    .af_gain = {{"AG0", "AG0", 3}, "AG0", 3, 0, 255},
    // Reference: Hamlib rigs/kenwood/ts480.c, RF gain 0-100.
    .rf_gain = {{"RG", "RG", 3}, "RG", 3, 0, 100},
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
    // No notch: the DSP's beat canceller takes out carriers (Hamlib ts480.c
    // lists BC, not ANF).
    .notch = {"BC1", "BC0"},
    .processor = {"PR1", "PR0"},
    .vox = {"VX1", "VX0"},
    .break_in = {"BI1", "BI0"},
    .tone = {"CT1", "CT0"},
    .fm_narrow = {"FW0001", "FW0000"},
    .tuner_query = {"AC", "AC", 3},
    .vox_query = {"VX", "VX", 1},
    .noise_reduction_query = {"NR", "NR", 1},
    .processor_query = {"PR", "PR", 1},
    .ssb_high_cut_hz = kSsbHighCut,
    .ssb_max_index = 12,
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
    .power_off = "PS9",
    .modes = kModes,
    .mode_count = static_cast<int>(std::size(kModes)),
};

}  // namespace pelora
