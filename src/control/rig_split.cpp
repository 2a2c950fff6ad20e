// Split as rigctld serves it: S/s switch it, I/i, X/x and K/k are the
// transmit VFO's frequency and mode (VFO B while split is on, else the one
// VFO in use), and F/f stay with the receive VFO (VFO A). The panel holds
// one mode for both VFOs, and split within one band of its plan.
#include "control/capabilities.h"
#include "control/rig_requests.h"
#include "keys/key_dispatcher.h"
#include "keys/recall.h"
#include "keys/tuning.h"
#include "link/transport.h"
#include "memory/band_memory.h"
#include "radio/commands.h"

namespace pelora {

namespace {

using rigctl::Answer;
using rigctl::Command;
using rigctl::Request;

void send(Panel& p, std::string_view command) {
    p.link.command = command;
    send_command(p);
}

// The VFO a transmit VFO names: B, or A (split with VFO A transmitting is
// simplex); anything else is no VFO of this radio.
enum class TransmitVfo { a, b, none };
TransmitVfo transmit_vfo(std::string_view vfo) {
    if (vfo == "VFOB" || vfo == "Sub" || vfo == "MainB" || vfo == "TX" || vfo == "otherVFO") return TransmitVfo::b;
    if (vfo == "VFOA" || vfo == "Main" || vfo == "MainA" || vfo == "currVFO" || vfo == "VFO" || vfo == "RX")
        return TransmitVfo::a;
    return TransmitVfo::none;
}

bool in_band(const Panel& p, long long hz) { return p.bands.band && band_of_mhz(hz / 1000000) == p.bands.band; }

// VFO B transmits from where it stands when that is in the band, else from
// VFO A's frequency; the panel then works on VFO B, as after the V key.
void start_split(Panel& p) {
    long long b = in_band(p, p.radio.vfo_b_hz) ? p.radio.vfo_b_hz : p.radio.frequency_hz;
    send(p, radio::transmit_vfo_b);
    // Said with the transmit frequency among the clients' changes, not by the poll.
    p.radio.vfo_b = Split::on;
    send(p, radio::tune_vfo_b(b));
    p.control.unsaid.split = true;
}

Answer set_split_vfo(Panel& p, const Request& r) {
    long split = 0;
    if (!rigctl::scan_integer(r.args[0], split)) return answer_code(rigctl::kInvalid);
    if (r.args[1] == "?") {
        Answer a;
        a.text = "VFOA VFOB \n";
        return a;
    }
    TransmitVfo tx = transmit_vfo(r.args[1]);
    if (tx == TransmitVfo::none) return answer_code(rigctl::kInvalid);
    bool on = split != 0 && tx == TransmitVfo::b;
    if (on == split_on(p.radio.vfo_b)) return {};
    if (!split_allowed(p.bands.band)) return answer_code(rigctl::kRejected);
    if (on)
        start_split(p);
    else
        end_split(p);
    return {};
}

// The transmit frequency. With split on it is the panel's working
// frequency, within its band; with split off VFO B is set for a later split.
Answer set_split_frequency(Panel& p, std::string_view word) {
    long long hz = 0;
    if (!frequency_of(p, word, hz)) return answer_code(rigctl::kInvalid);
    if (split_on(p.radio.vfo_b)) {
        // The panel splits within one band.
        if (!in_band(p, hz)) return answer_code(rigctl::kRejected);
        p.radio.frequency_hz = static_cast<int>(hz);
        send_tuning_command(p);
        return {};
    }
    if (in_band(p, hz)) p.bands.band_memory[*p.bands.band].vfo_b_hz = hz;
    send_now(p, radio::tune_vfo_b(hz));
    return {};
}

// The panel holds one mode for both VFOs: the transmit mode is the mode, and
// setting another one sets the mode.
Answer set_split_mode(Panel& p, std::string_view name, std::string_view width) {
    if (name[0] == '?') {
        Answer a;
        a.text = rigctl::mode_names(model_modes(p)) + "\n";
        return a;
    }
    long passband = 0;
    if (!rigctl::scan_integer(width, passband)) return answer_code(rigctl::kInvalid);
    bool same = rigctl::mode_bit(name) == current_rig_mode(p.radio).bit;
    if (same && (passband <= 0 || passband == passband_hz(p))) return {};
    return answer_code(set_mode_and_width(p, name, width));
}

Answer split_mode_values(const Panel& p) {
    return answer_values({std::string(rigctl::mode_name(current_rig_mode(p.radio).bit)), std::to_string(passband_hz(p))});
}

}  // namespace

void end_split(Panel& p) {
    send_simplex(p);
    p.radio.vfo_b = Split::off;
    send(p, radio::tune(p.radio.vfo_a_hz));
    p.control.unsaid.split = true;
}

Answer serve_split(Panel& p, const Request& r) {
    switch (r.command) {
        case Command::get_split_vfo:
            return split_on(p.radio.vfo_b) ? answer_values({"1", "VFOB"}) : answer_values({"0", "VFOA"});
        case Command::set_split_vfo:
            return set_split_vfo(p, r);
        case Command::get_split_freq:
            // The transmit VFO: VFO B in split, else the one in use.
            return answer_values({std::to_string(p.radio.frequency_hz)});
        case Command::set_split_freq:
            return set_split_frequency(p, r.args[0]);
        case Command::get_split_mode:
            return split_mode_values(p);
        case Command::set_split_mode:
            return set_split_mode(p, r.args[0], r.args.size() > 1 ? r.args[1] : "");
        case Command::get_split_freq_mode: {
            Answer a = split_mode_values(p);
            a.values.insert(a.values.begin(), std::to_string(p.radio.frequency_hz));
            return a;
        }
        case Command::set_split_freq_mode: {
            if (r.args[0][0] == '?') return set_split_mode(p, "?", "");
            Answer a = set_split_frequency(p, r.args[0]);
            if (a.code != rigctl::kOk) return a;
            return set_split_mode(p, r.args[1], r.args[2]);
        }
        default:
            return answer_code(rigctl::kUnavailable);
    }
}

}  // namespace pelora
