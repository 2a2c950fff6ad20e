#include "control/capabilities.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "control/rigctl_protocol.h"
#include "keys/mode.h"
#include "memory/band_memory.h"
#include "radio/radio_profile.h"

namespace pelora {

namespace {

constexpr unsigned long long bit(int n) { return 1ull << n; }

// Bits: Hamlib 4.5 include/hamlib/rig.h. The panel's narrow FM is the
// radio's FM with the narrow filter. The panel's own modes come first: a
// mode found by the panel's mode is the mode itself.
constexpr RigMode kModes[] = {
    {bit(3), Mode::lsb, false, "LSB"},        {bit(2), Mode::usb, false, "USB"},
    {bit(1), Mode::cw, false, "CW"},          {bit(0), Mode::am, false, "AM"},
    {bit(21), Mode::fm_narrow, false, "FM"},  {bit(5), Mode::fm, false, "FM"},
    {bit(10), Mode::lsb, true, "PKTLSB"},     {bit(11), Mode::usb, true, "PKTUSB"},
    {bit(12), Mode::fm, true, "PKTFM"},       {bit(7), Mode::cw, true, "CWR"},
    {bit(4), Mode::cw, true, "RTTY"},         {bit(8), Mode::cw, true, "RTTYR"},
};
constexpr unsigned long long kSsbBits = bit(2) | bit(3);
constexpr unsigned long long kCwBit = bit(1);
constexpr unsigned long long kAmBit = bit(0);
constexpr unsigned long long kFmBit = bit(5);
constexpr unsigned long long kFmNarrowBit = bit(21);
constexpr unsigned long long kDataSsbBits = bit(10) | bit(11);
constexpr unsigned long long kCwReverseBit = bit(7);
constexpr unsigned long long kDataFmBit = bit(12);
constexpr unsigned long long kFskBits = bit(4) | bit(8);

// What Hamlib reports for the modes whose width the panel does not set.
constexpr int kAmWidth = 6000;
constexpr int kFmNarrowWidth = 6000;
constexpr int kFmWidth = 12000;

// RIG_VFO_A | RIG_VFO_B.
constexpr unsigned kVfos = 0x3;
// RIG_TARGETABLE_FREQ | RIG_TARGETABLE_MODE: Hamlib then asks "f" for
// either VFO instead of switching VFOs around the question.
constexpr unsigned kTargetable = 0x3;
// RIG_PTT_RIG: the radio's own transmit command.
constexpr unsigned kPttByCommand = 0x1;

struct LevelName {
    unsigned long long bit;
    std::string_view name;
};
// Hamlib's order of the level bits (include/hamlib/rig.h), for the levels served.
constexpr LevelName kLevels[] = {
    {kLevelRfPower, "RFPOWER"}, {kLevelKeySpeed, "KEYSPD"}, {kLevelSwr, "SWR"},
    {kLevelAlc, "ALC"},         {kLevelStrength, "STRENGTH"},
};

std::string hex(unsigned long long v) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%llx", v);
    return text;
}

// A frequency range: start and end in hertz with Hamlib's six decimals,
// modes, low and high power in milliwatts, VFOs, antennas.
std::string range(long long low_hz, long long high_hz, unsigned long long modes, const std::string& power) {
    return std::to_string(low_hz) + ".000000 " + std::to_string(high_hz) + ".000000 " + hex(modes) + " " + power +
           " " + hex(kVfos) + " 0x0\n";
}

// What the model receives: its own ranges.
std::string receive_ranges(const RadioProfile& model, unsigned long long modes) {
    std::string s;
    for (int i = 0; i < model.range_count; ++i)
        s += range(model.ranges[i].low_hz, model.ranges[i].high_hz, modes, "-1 -1");
    return s;
}

// Where it transmits: the bands of the plan the model has, within what it tunes.
std::string transmit_ranges(const RadioProfile& model, unsigned long long modes, int max_mw) {
    std::string s;
    for (int i = 1; i <= kBandCount; ++i) {
        Band band = *band_of_index(i);
        if (!model.bands.has(band)) continue;
        long long low = lowest_mhz_of_band(band) * 1000000;
        long long high = (highest_mhz_of_band(band) + 1) * 1000000 - 1;
        for (int r = 0; r < model.range_count; ++r) {
            const FrequencyRange& tuned = model.ranges[r];
            if (low < tuned.low_hz || low > tuned.high_hz) continue;
            s += range(low, std::min(high, tuned.high_hz), modes, "5000 " + std::to_string(max_mw));
            break;
        }
    }
    return s;
}

struct Filter {
    unsigned long long modes;
    int hz;
};

// The model's widths: the first of each mode is its normal width, then the
// narrowest and the widest the panel sets. SSB by the model's high-cut
// table, CW by its narrowest and widest; FSK 250 Hz to 1.5 kHz is the
// panel's own range; the forms take their mode's widths.
std::vector<Filter> filters(const RadioProfile& model) {
    int ssb_normal = model.ssb_high_cut_hz[0];
    for (int i = 0; i <= model.ssb_max_index; ++i)
        if (std::abs(model.ssb_high_cut_hz[i] - 2400) < std::abs(ssb_normal - 2400)) ssb_normal = model.ssb_high_cut_hz[i];
    const int ssb[] = {ssb_normal, model.ssb_high_cut_hz[0], model.ssb_high_cut_hz[model.ssb_max_index]};
    const int cw[] = {500, model.cw_min_width, model.cw_max_width};
    std::vector<Filter> list;
    for (unsigned long long modes : {kSsbBits, kDataSsbBits})
        for (int hz : ssb) list.push_back({modes, hz});
    for (unsigned long long modes : {kCwBit, kCwReverseBit})
        for (int hz : cw) list.push_back({modes, hz});
    for (int hz : {500, 250, 1500}) list.push_back({kFskBits, hz});
    list.push_back({kAmBit, kAmWidth});
    list.push_back({kFmBit, kFmWidth});
    list.push_back({kDataFmBit, kFmWidth});
    list.push_back({kFmNarrowBit, kFmNarrowWidth});
    return list;
}

// Hamlib's sprintf_freq: kilohertz with four decimals, hertz with one.
std::string width_text(int hz) {
    char text[32];
    if (hz >= 1000)
        std::snprintf(text, sizeof text, "%.4f kHz", hz / 1000.0);
    else
        std::snprintf(text, sizeof text, "%.1f Hz", static_cast<double>(hz));
    return text;
}

std::string line(std::string_view name, bool can) { return std::string(name) + ":\t" + (can ? "Y" : "N") + "\n"; }

}  // namespace

const RigMode* rig_mode_of_bit(unsigned long long b) {
    for (const RigMode& m : kModes)
        if (m.bit == b) return &m;
    return nullptr;
}

const RigMode& current_rig_mode(const RadioSettings& radio) {
    for (const RigMode& m : kModes)
        if (m.mode == radio.mode && (radio.mode_form.empty() ? !m.form : m.radio_name == radio.mode_form.str()))
            return m;
    for (const RigMode& m : kModes)
        if (m.mode == radio.mode && !m.form) return m;
    return kModes[0];
}

unsigned long long model_modes(const Panel& p) {
    unsigned long long modes = 0;
    for (const RigMode& m : kModes)
        if (radio_has(p, m)) modes |= m.bit;
    return modes;
}

bool radio_has(const Panel& p, const RigMode& mode) { return find_mode(profile(p), mode.radio_name) != nullptr; }

int passband_hz(const Panel& p) {
    switch (p.radio.mode) {
        case Mode::lsb:
        case Mode::usb: {
            // The high cut of the filter index, by the model's table.
            const RadioProfile& model = profile(p);
            int i = std::clamp(p.radio.ssb_filter_index, 0, model.ssb_max_index);
            return model.ssb_high_cut_hz[i];
        }
        case Mode::cw: return in_fsk(p.radio) ? p.radio.fsk_filter_width : p.radio.cw_filter_width;
        case Mode::am: return kAmWidth;
        case Mode::fm_narrow: return kFmNarrowWidth;
        case Mode::fm: return kFmWidth;
    }
    return kFmWidth;
}

unsigned long long level_bit(std::string_view name) {
    for (const LevelName& l : kLevels)
        if (l.name == name) return l.bit;
    return 0;
}

std::string level_names(unsigned long long mask) {
    std::string names;
    for (const LevelName& l : kLevels)
        if (mask & l.bit) names += std::string(l.name) + " ";
    return names;
}

// The layout Hamlib's netrigctl_open reads (rigs/dummy/netrigctl.c):
// protocol version, model, ITU region, receive ranges and transmit ranges
// each ended by a line of seven zeros, tuning steps and filters each ended
// by "0 0", RIT, XIT, IF shift, announces, preamps, attenuators, then the
// function, level and parameter masks; version 1 goes on with settings.
std::string dump_state(const Panel& p) {
    const RadioProfile& model = profile(p);
    unsigned long long modes = model_modes(p);
    int max_mw = (p.config.max_power_watts > 0 ? p.config.max_power_watts : 100) * 1000;
    std::string s;
    s += "1\n";  // protocol version
    s += "2\n";  // Hamlib's model 2, NET rigctl
    s += "0\n";
    s += receive_ranges(model, modes);
    s += "0 0 0 0 0 0 0\n";
    s += transmit_ranges(model, modes, max_mw);
    s += "0 0 0 0 0 0 0\n";
    s += hex(modes) + " 1\n";
    s += "0 0\n";
    for (const Filter& f : filters(model))
        if (f.modes & modes) s += hex(f.modes & modes) + " " + std::to_string(f.hz) + "\n";
    s += "0 0\n";
    s += "0\n0\n0\n0\n";  // RIT, XIT, IF shift, announces
    s += "\n\n";            // no preamp or attenuator steps
    s += "0x0\n0x0\n";      // functions read and set
    s += hex(kReadLevels) + "\n";
    s += hex(kSetLevels) + "\n";
    s += "0x0\n0x0\n";  // parameters read and set
    s += "vfo_ops=0x0\n";
    s += "ptt_type=" + hex(kPttByCommand) + "\n";
    s += "targetable_vfo=" + hex(kTargetable) + "\n";
    s += "has_set_vfo=1\nhas_get_vfo=1\nhas_set_freq=1\nhas_get_freq=1\n";
    s += "has_set_conf=0\nhas_get_conf=0\nhas_power2mW=0\nhas_mW2power=0\n";
    s += "rig_model=2\n";
    s += "rigctld_version=Pelora " + p.config.version.str() + "\n";
    s += "done\n";
    return s;
}

// The lines of Hamlib 4.5's dumpcaps (tests/dumpcaps.c) that describe what
// the control port serves; programs read the "Can ..." lines (CQRLOG reads
// "Can set Power Stat", "Can get VFO", "Can send Morse" and goes on at
// "Can send Voice", its CW keyer at "Overall backend warnings").
std::string dump_caps(const Panel& p) {
    const RadioProfile& model = profile(p);
    unsigned long long modes = model_modes(p);
    std::string s;
    s += "Caps dump for model: 2\n";
    s += "Model name:\t" + std::string(model.name) + "\n";
    s += "Mfg name:\tKenwood\n";
    s += "Backend version:\tPelora " + p.config.version.str() + "\n";
    s += "Backend status:\tStable\n";
    s += "Rig type:\tTransceiver\n";
    s += "PTT type:\tRig capable\n";
    s += "DCD type:\tNone\n";
    s += "Port type:\tNetwork link\n";
    s += "Has targetable VFO: Y\n";
    s += "Has async data support: N\n";
    s += "Get level: " + level_names(kReadLevels) + "\n";
    s += "Set level: " + level_names(kSetLevels) + "\n";
    s += "Mode list: " + rigctl::mode_names(modes) + " \n";
    s += "VFO list: VFOA VFOB \n";
    for (std::string_view can : {"Can set Frequency", "Can get Frequency", "Can set Mode", "Can get Mode",
                                 "Can set VFO", "Can get VFO", "Can set PTT", "Can get PTT"})
        s += line(can, true);
    s += line("Can get DCD", false);
    for (std::string_view can : {"Can set Split Freq", "Can get Split Freq", "Can set Split Mode",
                                 "Can get Split Mode", "Can set Split VFO", "Can get Split VFO"})
        s += line(can, true);
    for (std::string_view cannot : {"Can set Tuning Step", "Can get Tuning Step", "Can set RIT", "Can get RIT",
                                    "Can set XIT", "Can get XIT", "Can set CTCSS", "Can get CTCSS"})
        s += line(cannot, false);
    // The radio is switched on and off only where configuration line 7 lets
    // the panel do it.
    s += line("Can set Power Stat", p.config.power_switching);
    s += line("Can get Power Stat", true);
    for (std::string_view cannot : {"Can Reset", "Can get Ant", "Can set Ant", "Can set Transceive",
                                    "Can get Transceive", "Can set Func", "Can get Func"})
        s += line(cannot, false);
    s += line("Can set Level", true);
    s += line("Can get Level", true);
    s += line("Can set Param", false);
    s += line("Can get Param", false);
    s += line("Can send DTMF", false);
    s += line("Can recv DTMF", false);
    s += line("Can send Morse", true);
    s += line("Can send Voice", false);
    for (std::string_view cannot : {"Can decode Events", "Can set Bank", "Can set Mem", "Can get Mem",
                                    "Can set Channel", "Can get Channel", "Can ctl Mem/VFO", "Can Scan",
                                    "Can get Info", "Can get power2mW", "Can get mW2power"})
        s += line(cannot, false);
    s += "\nOverall backend warnings: 0   \n";
    return s;
}

// Hamlib's \get_modes: the names, then "Bandwidths:" and per mode its
// normal, narrow and wide widths (the first of its filters, and the
// narrowest and widest of the others, 0 when none).
std::string mode_list(const Panel& p) {
    unsigned long long modes = model_modes(p);
    const std::vector<Filter> widths = filters(profile(p));
    std::string s = rigctl::mode_names(modes) + "\nBandwidths:";
    for (int i = 0; i < 64; ++i) {
        unsigned long long b = bit(i);
        if (!(modes & b)) continue;
        int normal = 0, narrow = 0, wide = 0;
        for (const Filter& f : widths) {
            if (!(f.modes & b)) continue;
            if (normal == 0) {
                normal = f.hz;
                continue;
            }
            if (f.hz < normal && (narrow == 0 || f.hz < narrow)) narrow = f.hz;
            if (f.hz > normal && f.hz > wide) wide = f.hz;
        }
        if (normal == 0) continue;
        s += "\n\t" + std::string(rigctl::mode_name(b)) + "\tNormal: " + width_text(normal) +
             ",\tNarrow: " + width_text(narrow) + ",\tWide: " + width_text(wide);
    }
    return s + "\n";
}

}  // namespace pelora
