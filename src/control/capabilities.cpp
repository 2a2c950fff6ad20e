#include "control/capabilities.h"

#include <cstdio>

#include "radio/radio_profile.h"

namespace pelora {

namespace {

// Bits: Hamlib 4.5 include/hamlib/rig.h. The panel's narrow FM is the
// radio's FM with the narrow filter.
constexpr RigMode kModes[] = {
    {"LSB", Mode::lsb, false, "LSB", 1ull << 3},            {"USB", Mode::usb, false, "USB", 1ull << 2},
    {"CW", Mode::cw, false, "CW", 1ull << 1},               {"AM", Mode::am, false, "AM", 1ull << 0},
    {"FMN", Mode::fm_narrow, false, "FM", 1ull << 21},      {"FM", Mode::fm, false, "FM", 1ull << 5},
    {"PKTLSB", Mode::lsb, true, "PKTLSB", 1ull << 10},      {"PKTUSB", Mode::usb, true, "PKTUSB", 1ull << 11},
    {"PKTFM", Mode::fm, true, "PKTFM", 1ull << 12},         {"CWR", Mode::cw, true, "CWR", 1ull << 7},
    {"RTTY", Mode::cw, true, "RTTY", 1ull << 4},            {"RTTYR", Mode::cw, true, "RTTYR", 1ull << 8},
};
constexpr unsigned long long kSsbBits = (1ull << 2) | (1ull << 3);
constexpr unsigned long long kCwBit = 1ull << 1;
constexpr unsigned long long kAmBit = 1ull << 0;
constexpr unsigned long long kFmBit = 1ull << 5;
constexpr unsigned long long kFmNarrowBit = 1ull << 21;
constexpr unsigned long long kDataSsbBits = (1ull << 10) | (1ull << 11);
constexpr unsigned long long kCwReverseBit = 1ull << 7;
constexpr unsigned long long kDataFmBit = 1ull << 12;
constexpr unsigned long long kFskBits = (1ull << 4) | (1ull << 8);

// RIG_VFO_A | RIG_VFO_B.
constexpr unsigned kVfos = 0x3;
// RIG_LEVEL_RFPOWER (bit 12) and RIG_LEVEL_STRENGTH (bit 30).
constexpr unsigned long long kReadLevels = (1ull << 12) | (1ull << 30);
// RIG_TARGETABLE_FREQ | RIG_TARGETABLE_MODE: Hamlib then asks "f" for
// either VFO instead of switching VFOs around the question.
constexpr unsigned kTargetable = 0x3;
// RIG_PTT_RIG: the radio's own transmit command.
constexpr unsigned kPttByCommand = 0x1;

std::string hex(unsigned long long v) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%llx", v);
    return text;
}

// A frequency range: start and end in hertz with Hamlib's six decimals,
// modes, low and high power in milliwatts, VFOs, antennas.
std::string range(unsigned long long modes, const std::string& power) {
    return std::to_string(kLowestHz) + ".000000 " + std::to_string(kHighestHz) + ".000000 " +
           hex(modes) + " " + power + " " + hex(kVfos) + " 0x0\n";
}

std::string filter(unsigned long long modes, int hz) { return hex(modes) + " " + std::to_string(hz) + "\n"; }

}  // namespace

const RigMode* rig_mode_named(std::string_view name) {
    for (const RigMode& m : kModes)
        if (m.name == name) return &m;
    return nullptr;
}

const RigMode* rig_mode_of(Mode mode) {
    for (const RigMode& m : kModes)
        if (m.mode == mode && !m.form) return &m;
    return nullptr;
}

bool radio_has(const Panel& p, const RigMode& mode) { return find_mode(profile(p), mode.radio_name) != nullptr; }

// The layout Hamlib's netrigctl_open reads (rigs/dummy/netrigctl.c):
// protocol version, model, ITU region, receive ranges and transmit ranges
// each ended by a line of seven zeros, tuning steps and filters each ended
// by "0 0", RIT, XIT, IF shift, announces, preamps, attenuators, then the
// function, level and parameter masks; version 1 goes on with settings.
std::string dump_state(const Panel& p) {
    unsigned long long modes = 0;
    for (const RigMode& m : kModes)
        if (radio_has(p, m)) modes |= m.bit;
    int max_mw = (p.config.max_power_watts > 0 ? p.config.max_power_watts : 100) * 1000;
    std::string s;
    s += "1\n";  // protocol version
    s += "2\n";  // Hamlib's model 2, NET rigctl
    s += "0\n";
    s += range(modes, "-1 -1");
    s += "0 0 0 0 0 0 0\n";
    s += range(modes, "5000 " + std::to_string(max_mw));
    s += "0 0 0 0 0 0 0\n";
    s += hex(modes) + " 1\n";
    s += "0 0\n";
    // Filters: the first of each mode is its normal width. SSB 1.0 to 3.4
    // kHz, CW 50 Hz to 2.5 kHz and FSK 250 Hz to 1.5 kHz are the panel's
    // own width ranges.
    s += filter(kSsbBits, 2400) + filter(kSsbBits, 1000) + filter(kSsbBits, 3400);
    s += filter(kCwBit, 500) + filter(kCwBit, 50) + filter(kCwBit, 2500);
    s += filter(kAmBit, 6000) + filter(kFmBit, 12000) + filter(kFmNarrowBit, 6000);
    // The forms take their mode's widths.
    s += filter(kDataSsbBits, 2400) + filter(kDataSsbBits, 1000) + filter(kDataSsbBits, 3400);
    s += filter(kCwReverseBit, 500) + filter(kCwReverseBit, 50) + filter(kCwReverseBit, 2500);
    s += filter(kDataFmBit, 12000);
    s += filter(kFskBits, 500) + filter(kFskBits, 250) + filter(kFskBits, 1500);
    s += "0 0\n";
    s += "0\n0\n0\n0\n";  // RIT, XIT, IF shift, announces
    s += "\n\n";            // no preamp or attenuator steps
    s += "0x0\n0x0\n";      // functions read and set
    s += hex(kReadLevels) + "\n";
    s += "0x0\n0x0\n0x0\n";  // levels set, parameters read and set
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

}  // namespace pelora
