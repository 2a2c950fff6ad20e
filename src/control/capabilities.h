// What the control port tells Hamlib about the radio: the panel's modes
// under Hamlib's names and the \dump_state text its model 2 reads when it
// connects.
#pragma once

#include <string>
#include <string_view>

#include "shell/panel.h"

namespace pelora {

struct RigMode {
    std::string_view name;  // Hamlib's name
    int mode;               // the panel's mode code
    unsigned long long bit; // Hamlib's RIG_MODE_ bit
};

// The panel's modes; nullptr for a name or code it has no mode for.
const RigMode* rig_mode_named(std::string_view name);
const RigMode* rig_mode_of(int mode);

// The frequencies the control port accepts, in hertz: what the panel's
// TS-series radios tune.
inline constexpr long long kLowestHz = 30000;
inline constexpr long long kHighestHz = 1300000000;

// \dump_state in protocol version 1: ranges, steps, filters, levels, then
// "key=value" lines up to "done".
std::string dump_state(const Panel& p);

}  // namespace pelora
