// The TS-890S (024): a newer dialect of the command set. The TS-590S's
// forms, with these of its own.
#include <iterator>

#include "radio/profile_family.h"
#include "radio/profile_tables.h"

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
// Reference: Hamlib rigs/kenwood/ts890s.c, receive range (100 kHz to
// 59.999999 MHz; the same in 4.5.4 and 4.6 to master). 4 m is there only on
// the E type, whose general coverage runs to 74.8 MHz (Hamlib's TS-890S
// simulator, 4.6 on); the K type refuses it, as that simulator does.
constexpr FrequencyRange kRanges[] = {{100000, 59999999}, {70000000, 74800000, true}};
// Reference: Hamlib 4.6 rigs/kenwood/kenwood.c, kenwood51_ctcss_list and
// ts890s.c "tone_table_base = 0": 00-49 the CTCSS tones, 50 the 1750 Hz
// burst. Hamlib 4.5.4 has no tone list for this model (and sent every
// number plus one), so 4.6 is followed.
constexpr int kTones[] = {670,  693,  719,  744,  770,  797,  825,  854,  885,  915,  948,  974,  1000,
                          1035, 1072, 1109, 1148, 1188, 1230, 1273, 1318, 1365, 1413, 1462, 1514, 1567,
                          1598, 1622, 1655, 1679, 1713, 1738, 1773, 1799, 1835, 1862, 1899, 1928, 1966,
                          1995, 2035, 2065, 2107, 2181, 2257, 2291, 2336, 2418, 2503, 2541, 17500};
// Reference: Hamlib rigs/kenwood/ts890s.c, TS890_ALL_MODES; the mode digits
// are hexadecimal, the data modes having their own (Hamlib's TS-890S
// simulator; Hamlib 4.5.4 sets PKTUSB with "MDD").
constexpr ModeEntry kModes[] = {{"LSB", '1', 0},   {"USB", '2', 0},    {"CW", '3', 0},     {"FM", '4', 0},
                                {"AM", '5', 0},    {"RTTY", '6', 0},   {"CWR", '7', 0},    {"RTTYR", '9', 0},
                                {"PSK", 'A', 0},   {"PSKR", 'B', 0},   {"PKTLSB", 'C', 0}, {"PKTUSB", 'D', 0},
                                {"PKTFM", 'E', 0}, {"PKTAM", 'F', 0}};

// Reference: TS-890S PC control command reference (fixed-width parameters);
// Hamlib 4.5.4 rigs/kenwood/ts890s.c and kenwood.c (SM; 0-70, RM + meter +
// 1 to show a meter, meter 1 ALC and 2 SWR, NB1 + digit, PR0 + digit, RA +
// one digit, AG and SQ + three digits); later Hamlib ts890s.c (EX + five
// digits to read, + blank + value to set; TO for the tone squelch) and its
// TS-890S simulator (RL1, NT + one digit, RX;). The SSB and CW filter
// tables are the family's: none of these references gives the TS-890S's.
constexpr RadioProfile ts890s() {
    RadioProfile p = ts590::profile(24, "TS-890S");
    p.s_meter = {"SM", "SM", 4};
    p.s_meter_db = calibration(kSMeter);
    // "RM;" answers every meter shown, each with three digits (Hamlib 4.6
    // simts890.c "RM%d%03d").
    p.swr = {"RM21", "RM2", 3, calibration(kSwr)};
    p.alc = {"RM11", "RM1", 3, calibration(kAlc)};
    p.ranges = kRanges;
    p.range_count = static_cast<int>(std::size(kRanges));
    p.tones = {kTones, static_cast<int>(std::size(kTones)), 0, "TN", "CN"};
    p.af_gain = {{"AG", "AG", 3}, "AG", 3, 0, 255};
    p.squelch = {{"SQ", "SQ", 3}, "SQ", 3, 0, 255};
    p.nr_level = {{"RL1", "RL1", 2}, "RL1", 2, 0, 10};
    p.default_af_gain = "AG080";
    p.attenuator = {"RA1", "RA0", {"RA", "RA", 1}};
    p.noise_blanker = {"NB11", "NB10", {"NB1", "NB1", 1}};
    p.notch = {"NT1", "NT0", {"NT", "NT", 1}};
    p.processor = {"PR01", "PR00", {"PR0", "PR0", 1}};
    // "TO" + bits: 1 the tone, 2 the tone squelch (Hamlib 4.6 ts890s.c).
    p.tone = {"TO2", "TO0", {"TO", "TO", 1}};
    p.menu_digits = 5;
    p.menu_read_filler = "";
    p.menu_set_filler = " ";
    p.menu_value_position = 9;
    p.receive = "RX";
    // The panel leaves this model switched on at exit.
    p.power_off = "PS1";
    p.modes = kModes;
    p.mode_count = static_cast<int>(std::size(kModes));
    return p;
}

}  // namespace

const RadioProfile kTs890SProfile = ts890s();

}  // namespace pelora
