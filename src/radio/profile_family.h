// The TS-590S profile: the panel's own command set, on which the family's
// other profiles are built. The TS-590SG takes it as it is; each other
// model's profile is this one with its own forms, scales and tables put in
// (profile_*.cpp).
#pragma once

#include <iterator>

#include "radio/radio_profile.h"

namespace pelora::ts590 {

// Reference: Hamlib 4.6 rigs/kenwood/ts590.c, TS590_STR_CAL (0-30: S1 at 3,
// S9 at 15, S9+60 dB at 30). 4.5.4's kenwood.h TS590_SM_CAL puts 0 at -54 dB
// instead of -60; both read S0 there. The newer table is followed.
inline constexpr CalPoint kSMeter[] = {{0, -60}, {3, -48}, {6, -36}, {9, -24}, {12, -12},
                                       {15, 0},  {20, 20}, {25, 40}, {30, 60}};
// Reference: Hamlib rigs/kenwood/ts590.c, TS590_SWR_CAL (1.5:1 at 6, 2:1 at
// 12, 3:1 at 18; 30 is full scale, shown as infinity).
inline constexpr CalPoint kSwr[] = {{0, 10}, {6, 15}, {12, 20}, {18, 30}, {30, 100}};
// The ALC meter reads 0-30 (Hamlib 4.6 ts590.c: ALC "raw / 6", COMP
// "maximum value is 30"), the steps the panel speaks.
inline constexpr CalPoint kAlc[] = {{0, 0}, {30, 30}};
// Reference: Hamlib rigs/kenwood/ts590.c, receive range (30 kHz to
// 59.999999 MHz; the same in 4.5.4 and 4.6 to master). The radio tunes the
// plan's HF bands and 6 m, not 2 m or 70 cm.
inline constexpr FrequencyRange kRanges[] = {{30000, 59999999}};
inline constexpr BandSet kBands = {Band::m160, Band::m80, Band::m60, Band::m40, Band::m30, Band::m20,
                                   Band::m17,  Band::m15, Band::m12, Band::m10, Band::m6};
// Reference: TS-590S/SG PC control command reference: TN 00-42, 42 being the
// 1750 Hz burst, CN 00-41; the 42 tones are Hamlib kenwood.c's
// kenwood42_ctcss_list. Hamlib's TS-590 driver is not followed here: every
// version gives it the 38-tone list and sets the tone through a TS-570 menu.
inline constexpr int kTones[] = {670,  693,  719,  744,  770,  797,  825,  854,  885,  915,  948,
                                 974,  1000, 1035, 1072, 1109, 1148, 1188, 1230, 1273, 1318, 1365,
                                 1413, 1462, 1514, 1567, 1622, 1679, 1738, 1799, 1862, 1928, 2035,
                                 2065, 2107, 2181, 2257, 2291, 2336, 2418, 2503, 2541, 17500};
// Reference: Hamlib rigs/kenwood/ts590.c, SH high-cut table in SSB (00-13).
inline constexpr int kSsbHighCut[] = {1000, 1200, 1400, 1600, 1800, 2000, 2200,
                                      2400, 2600, 2800, 3000, 3400, 4000, 5000};
// The arrows step CW widths by 100 Hz; these land each step on a width of
// the radio's list (Hamlib ts590.c filter width table: 50-2500 Hz).
inline constexpr WidthRule kCwRules[] = {{2400, 2000}, {1900, 1500}, {1400, 1000}, {900, 600}, {150, 200},
                                         {700, 1000},  {1100, 1500}, {1600, 2000}, {2100, 2500}};
// Reference: Hamlib rigs/kenwood/ts590.c, TS590_ALL_MODES; data modes by DA1.
inline constexpr ModeEntry kModes[] = {{"LSB", '1', 0},    {"USB", '2', 0},   {"CW", '3', 0},
                                       {"FM", '4', 0},     {"AM", '5', 0},    {"RTTY", '6', 0},
                                       {"CWR", '7', 0},    {"RTTYR", '9', 0}, {"PKTLSB", '1', 1},
                                       {"PKTUSB", '2', 1}, {"PKTFM", '4', 1}};

// Reference: TS-590S/SG PC control command reference; Hamlib 4.5.4
// rigs/kenwood/ts590.c and kenwood.c, with the tables named above.
constexpr RadioProfile profile(int id, std::string_view name) {
    return RadioProfile{
        .id = id,
        .name = name,
        .s_meter = {"SM0", "SM0", 4},
        .s_meter_db = calibration(kSMeter),
        // "RM;" answers the three meters at once.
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
        .ranges = kRanges,
        .range_count = static_cast<int>(std::size(kRanges)),
        .bands = kBands,
        .tones = {kTones, static_cast<int>(std::size(kTones)), 0, "TN", "CN"},
        // The preamplifier answers main and sub receiver, the attenuator
        // "00" after its own two digits: the first digits tell.
        .preamp = {"PA1", "PA0", {"PA", "PA", 1}},
        .attenuator = {"RA01", "RA00", {"RA", "RA", 2}},
        .noise_blanker = {"NB1", "NB0", {"NB", "NB", 1}},
        // NR1 or NR2 is on.
        .noise_reduction = {"NR1", "NR0", {"NR", "NR", 1}},
        // "NT" + off (0), auto (1) or manual (2), then normal or wide.
        .notch = {"NT10", "NT00", {"NT", "NT", 1}},
        .notch_kind = NotchKind::notch,
        .processor = {"PR1", "PR0", {"PR", "PR", 1}},
        .vox = {"VX1", "VX0", {"VX", "VX", 1}},
        .break_in = {"BI1", "BI0", {"BI", "BI", 1}},
        // "CT" + off (0), CTCSS (1) or cross tone (2).
        .tone = {"CT1", "CT0", {"CT", "CT", 1}},
        .fm_narrow = {"FW0001", "FW0000", {"", "", 0}},
        .tuner_query = {"AC", "AC", 3},
        .ssb_high_cut_hz = kSsbHighCut,
        .ssb_max_index = 12,
        .cw_max_width = 2500,
        .cw_below = 100,
        .cw_min_width = 50,
        .cw_rules = kCwRules,
        .cw_rule_count = static_cast<int>(std::size(kCwRules)),
        .cw_reset_width = 1500,
        .menu_digits = 3,
        .menu_read_filler = "0000",
        .menu_set_filler = "0000",
        .menu_value_position = 10,
        .receive = "RX0",
        .power_off = "PS9",
        .modes = kModes,
        .mode_count = static_cast<int>(std::size(kModes)),
    };
}

}  // namespace pelora::ts590
