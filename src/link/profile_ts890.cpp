// The TS-890S (024): a newer dialect of the command set.
#include <iterator>

#include "link/profile_tables.h"

namespace pelora {

namespace {

// Reference: Hamlib rigs/kenwood/ts890s.c, TS890_SM_CAL1 (0-70, the scale
// marks of both meter types: S1 at 3, S9 at 35, S9+60 dB at 70).
constexpr CalPoint kSMeter[] = {{0, -54}, {3, -48}, {11, -36}, {19, -24}, {27, -12},
                                {35, 0},  {48, 20}, {59, 40},  {70, 60}};
// Reference: Hamlib rigs/kenwood/ts890s.c, TS890_SWR_CAL (1.5:1 at 11, 2:1
// at 23, 3:1 at 35; 70 is full scale, shown as infinity).
constexpr CalPoint kSwr[] = {{0, 10}, {11, 15}, {23, 20}, {35, 30}, {70, 150}};
// The ALC meter reads 0-70 (Hamlib ts890s.c), spoken on the 0-30 steps.
constexpr CalPoint kAlc[] = {{0, 0}, {70, 30}};
// No TS-890S table is published in the references at hand; the family's
// SH high-cut list (Hamlib ts590.c) stands.
constexpr int kSsbHighCut[] = {1000, 1200, 1400, 1600, 1800, 2000, 2200,
                               2400, 2600, 2800, 3000, 3400, 4000, 5000};
constexpr WidthRule kCwRules[] = {{2400, 2000}, {1900, 1500}, {1400, 1000}, {900, 600}, {150, 200},
                                  {700, 1000},  {1100, 1500}, {1600, 2000}, {2100, 2500}};
// Reference: Hamlib rigs/kenwood/ts890s.c, TS890_ALL_MODES; the mode digits
// are hexadecimal, the data modes having their own (Hamlib's TS-890S
// simulator).
constexpr ModeEntry kModes[] = {{"LSB", '1', 0},    {"USB", '2', 0},    {"CW", '3', 0},
                                {"FM", '4', 0},     {"AM", '5', 0},     {"RTTY", '6', 0},
                                {"CWR", '7', 0},    {"RTTYR", '9', 0},  {"PSK", 'A', 0},
                                {"PSKR", 'B', 0},   {"PKTLSB", 'C', 0}, {"PKTUSB", 'D', 0},
                                {"PKTFM", 'E', 0},  {"PKTAM", 'F', 0}};

}  // namespace

// Reference: TS-890S PC control command reference (fixed-width parameters);
// Hamlib 4.5.4 rigs/kenwood/ts890s.c and kenwood.c (SM; 0-70, RM + meter +
// 1 to show a meter, meter 1 ALC and 2 SWR, NB1 + digit, PR0 + digit, RA +
// one digit, AG and SQ + three digits); later Hamlib ts890s.c (EX + five
// digits to read, + blank + value to set; TO for the tone squelch) and its
// TS-890S simulator (RL1, NT + one digit, RX;).
const RadioProfile kTs890SProfile{
    .id = 24,
    .name = "TS-890S",
    .s_meter = {"SM", "SM", 4},
    .s_meter_db = calibration(kSMeter),
    // "RM;" answers every meter shown.
    .meters_query = "RM",
    .swr = {"RM21", "RM2", 4, calibration(kSwr)},
    .alc = {"RM11", "RM1", 4, calibration(kAlc)},
    .af_gain = {{"AG", "AG", 3}, "AG", 3, 0, 255},
    .rf_gain = {{"RG", "RG", 3}, "RG", 3, 0, 255},
    .squelch = {{"SQ", "SQ", 3}, "SQ", 3, 0, 255},
    .mic_gain = {{"MG", "MG", 3}, "MG", 3, 0, 100},
    .keyer_speed = {{"KS", "KS", 3}, "KS0", 2, 4, 60},
    .nb_level = {{"NL", "NL", 3}, "NL", 3, 0, 10},
    .nr_level = {{"RL1", "RL1", 2}, "RL1", 2, 0, 10},
    .default_af_gain = "AG080",
    .preamp = {"PA1", "PA0"},
    .attenuator = {"RA1", "RA0"},
    .noise_blanker = {"NB11", "NB10"},
    .noise_reduction = {"NR1", "NR0"},
    .notch = {"NT1", "NT0"},
    .processor = {"PR01", "PR00"},
    .vox = {"VX1", "VX0"},
    .break_in = {"BI1", "BI0"},
    .tone = {"TO2", "TO0"},
    .fm_narrow = {"FW0001", "FW0000"},
    .tuner_query = {"AC", "AC", 3},
    .vox_query = {"VX", "VX", 1},
    .noise_reduction_query = {"NR", "NR", 1},
    .processor_query = {"PR0", "PR0", 1},
    .ssb_high_cut_hz = kSsbHighCut,
    .ssb_max_index = 12,
    .cw_max_width = 2500,
    .cw_below = 100,
    .cw_min_width = 50,
    .cw_rules = kCwRules,
    .cw_rule_count = static_cast<int>(std::size(kCwRules)),
    .cw_reset_width = 1500,
    .menu_digits = 5,
    .menu_read_filler = "",
    .menu_set_filler = " ",
    .menu_value_position = 9,
    .receive = "RX",
    .power_off = "PS1",
    .modes = kModes,
    .mode_count = static_cast<int>(std::size(kModes)),
};

}  // namespace pelora
