// What the control port tells Hamlib about the radio: the panel's modes
// under Hamlib's names and the \dump_state text its model 2 reads when it
// connects.
#pragma once

#include <string>
#include <string_view>

#include "core/panel.h"

namespace pelora {

// A mode by Hamlib's name: one of the panel's own, or the radio's own form
// of one of them, which the panel holds as that mode (PKTUSB is USB with
// data audio, RTTY the radio's FSK held as CW).
struct RigMode {
    std::string_view name;        // Hamlib's name
    Mode mode;                    // the panel's mode
    bool form;                    // a form of the mode, not the mode itself
    std::string_view radio_name;  // the name in the model's mode table
    unsigned long long bit;       // Hamlib's RIG_MODE_ bit
};

// nullptr for a name the panel has no mode for.
const RigMode* rig_mode_named(std::string_view name);
// The panel's own mode by Hamlib's name.
const RigMode* rig_mode_of(Mode mode);
// True when the model of the panel's profile has the mode.
bool radio_has(const Panel& p, const RigMode& mode);

// The frequencies the control port accepts, in hertz: what the panel's
// TS-series radios tune.
inline constexpr long long kLowestHz = 30000;
inline constexpr long long kHighestHz = 1300000000;

// \dump_state in protocol version 1: ranges, steps, filters, levels, then
// "key=value" lines up to "done".
std::string dump_state(const Panel& p);

}  // namespace pelora
