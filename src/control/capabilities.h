// What the control port tells Hamlib about the radio: the panel's modes
// under Hamlib's names, the \dump_state text its model 2 reads when it
// connects, and the texts of \dump_caps and \get_modes.
#pragma once

#include <string>
#include <string_view>

#include "core/panel.h"

namespace pelora {

// A mode by Hamlib's RIG_MODE_ bit: one of the panel's own, or the radio's
// own form of one of them, which the panel holds as that mode (PKTUSB is
// USB with data audio, RTTY the radio's FSK held as CW).
struct RigMode {
    unsigned long long bit;       // Hamlib's RIG_MODE_ bit
    Mode mode;                    // the panel's mode
    bool form;                    // a form of the mode, not the mode itself
    std::string_view radio_name;  // the name in the model's mode table ("PKTFM")
};

// nullptr for a mode the panel has no place for.
const RigMode* rig_mode_of_bit(unsigned long long bit);
// The mode the panel holds now, with its form.
const RigMode& current_rig_mode(const RadioSettings& radio);
// The RIG_MODE_ bits of the model's modes that the panel holds.
unsigned long long model_modes(const Panel& p);
// True when the model of the panel's profile has the mode.
bool radio_has(const Panel& p, const RigMode& mode);
// The width Hamlib reports for the panel's mode and filter, in hertz.
int passband_hz(const Panel& p);

// Levels, by Hamlib's RIG_LEVEL_ bits, that the control port reads and sets.
inline constexpr unsigned long long kLevelRfPower = 1ull << 12;
inline constexpr unsigned long long kLevelKeySpeed = 1ull << 14;
inline constexpr unsigned long long kLevelSwr = 1ull << 28;
inline constexpr unsigned long long kLevelAlc = 1ull << 29;
inline constexpr unsigned long long kLevelStrength = 1ull << 30;
inline constexpr unsigned long long kReadLevels = kLevelRfPower | kLevelKeySpeed | kLevelSwr | kLevelAlc | kLevelStrength;
inline constexpr unsigned long long kSetLevels = kLevelRfPower | kLevelKeySpeed;
// The bit of a level name ("KEYSPD"), 0 for one not served.
unsigned long long level_bit(std::string_view name);
// The names of the levels of a mask, each followed by a blank.
std::string level_names(unsigned long long mask);

// \dump_state in protocol version 1: ranges, steps, filters, levels, then
// "key=value" lines up to "done".
std::string dump_state(const Panel& p);
// \dump_caps: the lines Hamlib's dumpcaps writes that programs read
// ("Can set Power Stat:\tY"), ending "Overall backend warnings: 0".
std::string dump_caps(const Panel& p);
// \get_modes: the model's modes by Hamlib's names, then each mode's widths.
std::string mode_list(const Panel& p);

}  // namespace pelora
