// The TS-2000 (019): HF to 70 cm, with a sub receiver. The TS-590S's
// forms, with these of its own.
#include <iterator>

#include "radio/profile_family.h"
#include "radio/profile_tables.h"

namespace pelora {

namespace {

// Reference: Hamlib rigs/kenwood/ts2000.c, TS2000_STR_CAL (0-30: S9 at 15,
// S9+60 dB at 30; the same table in 4.5.4 and 4.6).
constexpr CalPoint kSMeter[] = {{0, -54}, {3, -48}, {6, -36}, {9, -24}, {12, -12},
                                {15, 0},  {20, 20}, {25, 40}, {30, 60}};
// Reference: Hamlib 4.6 rigs/kenwood/ts2000.c, TS2000_SWR_CAL (0-20: 1.5:1
// at 4, 2:1 at 8, 3:1 at 12, 10:1 at full scale). Hamlib 4.5.4 reads no SWR
// from this model at all; 4.6's is the only table, so it is followed.
constexpr CalPoint kSwr[] = {{0, 10}, {4, 15}, {8, 20}, {12, 30}, {20, 100}};
// The ALC meter reads 0-20 (Hamlib 4.6 ts2000.c: "maximum value is 20"),
// spoken on the 0-30 steps.
constexpr CalPoint kAlc[] = {{0, 0}, {20, 30}};
// Reference: Hamlib rigs/kenwood/ts2000.c, the main receiver's ranges of
// region 2 (the K type's 142-152 and 420-450 MHz; the same in 4.5.4 and
// 4.6 to master). An E type stops at 144-146 and 430-440 MHz and refuses
// the rest itself. 23 cm (1240-1300 MHz) is there only with the UT-20.
constexpr FrequencyRange kRanges[] = {
    {300000, 60000000}, {142000000, 152000000}, {420000000, 450000000}, {1240000000, 1300000000, true}};
constexpr BandSet kBands = {Band::m160, Band::m80, Band::m60, Band::m40, Band::m30, Band::m20, Band::m17,
                            Band::m15,  Band::m12, Band::m10, Band::m6,  Band::m2,  Band::cm70};
// Reference: Hamlib rigs/kenwood/ts2000.c, ts2000_ctcss_list: 38 tones and
// 1750 Hz, numbered from 01 (4.6 "tone_table_base = 1"; 4.5.4 sent the
// number plus one, which is the same); CN takes 01-38.
constexpr int kTones[] = {670,  719,  744,  770,  797,  825,  854,  885,  915,  948,  974,  1000, 1035,
                          1072, 1109, 1148, 1188, 1230, 1273, 1318, 1365, 1413, 1462, 1514, 1567, 1622,
                          1679, 1738, 1799, 1862, 1928, 2035, 2107, 2181, 2257, 2336, 2418, 2503, 17500};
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
    p.swr.cal = calibration(kSwr);
    p.alc.cal = calibration(kAlc);
    p.ranges = kRanges;
    p.range_count = static_cast<int>(std::size(kRanges));
    p.bands = kBands;
    p.tones = {kTones, static_cast<int>(std::size(kTones)), 1, "TN", "CN"};
    // Reference: Hamlib kenwood.c, the notch (ANF) as "NT" + one digit.
    p.notch = {"NT1", "NT0", {"NT", "NT", 1}};
    // Reference: Hamlib ts2000.c filter width table: in FM, 0000 is 6 kHz
    // (narrow) and 0001 12 kHz.
    p.fm_narrow = {"FW0000", "FW0001", {"", "", 0}};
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
