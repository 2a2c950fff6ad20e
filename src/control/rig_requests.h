// Serving a rigctld request against the panel: reads come from the panel's
// own state (the polls keep frequency and meters current), sets go through
// the panel's own operations and command path. A set that changes the
// band, the mode or split leaves it in the panel's unsaid changes
// (client_changes.h), not spoken here.
#pragma once

#include "control/rigctl_protocol.h"
#include "core/panel.h"

namespace pelora {

// The ticks between the radio's wake-up bytes and "PS1": Kenwood radios
// take it 200 ms to 2 s after them (Hamlib rigs/kenwood/kenwood.c).
inline constexpr int kPowerOnTicks = 6;

// When a request may be served.
enum class RequestKind {
    read,     // from the panel's state: at once, whatever the panel is doing
    release,  // "T 0": to the radio at once, whatever the panel is doing
    ptt,      // keying the transmitter: at once, within the allowance of sets
    set,      // other changes: after the operation in progress, within the allowance
};
RequestKind kind_of(const rigctl::Request& request);

// Serves one request for this client (the client that keys the transmitter
// owns it until it lets go or leaves; \set_vfo_opt changes its session).
rigctl::Answer serve_request(Panel& p, const rigctl::Request& request, RigctlClient& client);

// Each part of serving, by the commands it serves (rig_*.cpp).
rigctl::Answer serve_split(Panel& p, const rigctl::Request& r);
rigctl::Answer serve_level(Panel& p, const rigctl::Request& r);
rigctl::Answer serve_morse(Panel& p, const rigctl::Request& r);
rigctl::Answer serve_power(Panel& p, const rigctl::Request& r);
rigctl::Answer serve_info(Panel& p, const rigctl::Request& r);

// Shared by the parts.
rigctl::Answer answer_code(int code);
rigctl::Answer answer_values(std::vector<std::string> values);
// The frequency of a set ("14074000", "14074000.000000"), rounded to a
// whole hertz; false when it is no number or the model does not tune it.
bool frequency_of(const Panel& p, std::string_view word, long long& hz);
// The mode of a set: rigctl::kOk, or the code that refuses it. `form` is
// the radio's form of the mode by its name in the model's table, empty for
// the mode itself.
int mode_of(const Panel& p, std::string_view name, Mode& mode, std::string& form);
// Sets the panel's mode and width as the mode key does, without a word.
int set_mode_and_width(Panel& p, std::string_view name, std::string_view width);
// Split off at a client's request: the radio back to simplex on VFO A.
void end_split(Panel& p);
// The receive VFO's frequency (VFO A), and VFO B's.
long long receive_hz(const Panel& p);
long long vfo_b_hz(const Panel& p);

}  // namespace pelora
