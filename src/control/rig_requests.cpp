#include "control/rig_requests.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "control/capabilities.h"
#include "keys/key_dispatcher.h"
#include "keys/mode.h"
#include "keys/tuning.h"
#include "link/transport.h"
#include "memory/band_memory.h"
#include "radio/commands.h"
#include "radio/radio_profile.h"

namespace pelora {

namespace {

using rigctl::Answer;
using rigctl::Command;
using rigctl::Request;

// The CW widths the panel's own width steps reach (send_filter_width).
constexpr int kCwWidths[] = {50, 100, 200, 300, 400, 500, 600, 1000, 1500, 2000, 2500};

// The index whose high cut lies nearest.
int ssb_index(const Panel& p, long long hz) {
    const RadioProfile& model = profile(p);
    int best = 0;
    for (int i = 1; i <= model.ssb_max_index; ++i)
        if (std::llabs(model.ssb_high_cut_hz[i] - hz) < std::llabs(model.ssb_high_cut_hz[best] - hz)) best = i;
    return best;
}

int nearest_cw_width(long long hz) {
    int best = kCwWidths[0];
    for (int w : kCwWidths)
        if (std::llabs(w - hz) < std::llabs(best - hz)) best = w;
    return best;
}

// VFO names, as a set names them: the receive VFO (VFO A), or VFO B.
bool receive_vfo(std::string_view vfo) {
    return vfo == "VFOA" || vfo == "Main" || vfo == "MainA" || vfo == "currVFO" || vfo == "VFO" || vfo == "RX";
}
bool names_vfo_b(const Request& r) {
    return r.vfo_mode && (r.vfo == "VFOB" || r.vfo == "Sub" || r.vfo == "MainB" || r.vfo == "TX");
}

// A frequency the client sets: outside the band plan, or in another band,
// the panel goes there as a band key does (the old band keeps its last spot).
Answer tune_receive(Panel& p, long long hz) {
    std::optional<Band> band = band_of_mhz(hz / 1000000);
    if (split_on(p.radio.vfo_b) && band == p.bands.band) {
        // VFO A, the receive VFO, while VFO B transmits.
        p.bands.band_memory[*band].vfo_a_hz = hz;
        send_now(p, radio::tune(hz));
        return {};
    }
    if (split_on(p.radio.vfo_b)) end_split(p);
    if (band != p.bands.band) {
        store_band_memory(p.bands, p.link, p.radio);
        p.bands.band = band;
        p.control.unsaid.band = true;
    }
    p.radio.frequency_hz = static_cast<int>(hz);
    send_tuning_command(p);
    return {};
}

Answer set_frequency(Panel& p, const Request& r) {
    long long hz = 0;
    if (!frequency_of(p, r.args[0], hz)) return answer_code(rigctl::kInvalid);
    if (names_vfo_b(r)) {
        Request split = r;
        split.command = Command::set_split_freq;
        return serve_split(p, split);
    }
    return tune_receive(p, hz);
}

Answer set_mode_request(Panel& p, const Request& r) {
    if (r.args[0][0] == '?') {
        Answer a;
        a.text = rigctl::mode_names(model_modes(p)) + "\n";
        return a;
    }
    return answer_code(set_mode_and_width(p, r.args[0], r.args[1]));
}

Answer set_ptt(Panel& p, const Request& r, int client) {
    long value = 0;
    if (!rigctl::scan_integer(r.args[0], value) || value < 0 || value > 3) return answer_code(rigctl::kInvalid);
    // Hamlib's Kenwood forms: on, on from the microphone, on with data audio.
    static constexpr std::string_view kTransmit[] = {"", "TX", "TX0", "TX1"};
    if (value == 0) {
        send_now(p, radio::receive);
        p.control.rigctl_transmitter.reset();
    } else {
        send_now(p, kTransmit[value]);
        p.control.rigctl_transmitter = client;
    }
    p.control.rigctl_ptt = static_cast<int>(value);
    return {};
}

Answer set_vfo(const Request& r) {
    if (r.args[0][0] == '?') {
        Answer a;
        a.text = "VFOA VFOB \n";
        return a;
    }
    if (!rigctl::is_vfo_name(r.args[0])) return answer_code(rigctl::kInvalid);
    // The panel receives on VFO A only.
    return answer_code(receive_vfo(r.args[0]) ? rigctl::kOk : rigctl::kUnavailable);
}

bool transmitting(const Panel& p) { return p.control.rigctl_transmitter || p.radio.swr_mode; }

// Requests answered whether or not the radio answers.
bool needs_no_radio(Command c) {
    switch (c) {
        case Command::none:
        case Command::unserved:
        case Command::dump_state:
        case Command::dump_caps:
        case Command::chk_vfo:
        case Command::set_vfo_opt:
        case Command::get_powerstat:
        case Command::set_powerstat:
        case Command::get_lock_mode:
        case Command::get_modes:
        case Command::get_vfo_list:
        case Command::wait_morse:
        case Command::quit:
            return true;
        default:
            return false;
    }
}

}  // namespace

Answer answer_code(int code) {
    Answer a;
    a.code = code;
    return a;
}

Answer answer_values(std::vector<std::string> values) {
    Answer a;
    a.values = std::move(values);
    return a;
}

bool frequency_of(const Panel& p, std::string_view word, long long& hz) {
    double value = 0;
    if (!rigctl::scan_real(word, value)) return false;
    value = std::round(value);
    // Compared as a double first: a number past any long long is no frequency.
    if (value < 0 || value > 1e12) return false;
    hz = static_cast<long long>(value);
    return tunes(profile(p), hz);
}

int mode_of(const Panel& p, std::string_view name, Mode& mode, std::string& form) {
    const RigMode* m = rig_mode_of_bit(rigctl::mode_bit(name));
    // A mode the panel cannot hold, or the model does not have.
    if (!m || !radio_has(p, *m)) return rigctl::kInvalid;
    if (is_fm(m->mode) && !fm_allowed(p.bands.band, p.radio.frequency_hz)) return rigctl::kRejected;
    mode = m->mode;
    form = m->form ? std::string(m->radio_name) : std::string();
    return rigctl::kOk;
}

int set_mode_and_width(Panel& p, std::string_view name, std::string_view width) {
    long passband = 0;
    if (!rigctl::scan_integer(width, passband) || passband < -1) return rigctl::kInvalid;
    Mode mode;
    std::string form;
    if (int refused = mode_of(p, name, mode, form)) return refused;
    // 0 asks for the mode's usual width, -1 for no change: either way the
    // width the panel remembers for the mode.
    bool fsk = form == "RTTY" || form == "RTTYR";
    if (passband > 0 && is_ssb(mode)) p.radio.ssb_filter_index = ssb_index(p, passband);
    if (passband > 0 && mode == Mode::cw && !fsk) p.radio.cw_filter_width = nearest_cw_width(passband);
    // set_mode takes the nearest FSK width.
    if (passband > 0 && fsk) p.radio.fsk_filter_width = static_cast<int>(passband);
    if (mode != p.radio.mode || form != p.radio.mode_form.str()) p.control.unsaid.mode = true;
    p.radio.mode = mode;
    set_mode(p, form);
    return rigctl::kOk;
}

long long receive_hz(const Panel& p) { return split_on(p.radio.vfo_b) ? p.radio.vfo_a_hz : p.radio.frequency_hz; }

long long vfo_b_hz(const Panel& p) { return split_on(p.radio.vfo_b) ? p.radio.frequency_hz : p.radio.vfo_b_hz; }

RequestKind kind_of(const Request& r) {
    switch (r.command) {
        case Command::set_ptt:
            return !r.args.empty() && r.args[0] == "0" ? RequestKind::release : RequestKind::ptt;
        case Command::set_freq:
        case Command::set_mode:
        case Command::set_split_vfo:
        case Command::set_split_freq:
        case Command::set_split_mode:
        case Command::set_split_freq_mode:
        case Command::set_level:
        case Command::send_morse:
        case Command::stop_morse:
        case Command::set_powerstat:
            return RequestKind::set;
        default:
            return RequestKind::read;
    }
}

Answer serve_request(Panel& p, const Request& r, RigctlClient& client) {
    switch (r.command) {
        case Command::none:
        case Command::quit:
            return {};
        case Command::unserved:
            return answer_code(rigctl::kUnavailable);
        case Command::chk_vfo:
            return answer_values({client.session.vfo_mode ? "1" : "0"});
        case Command::set_vfo_opt: {
            long on = 0;
            if (!rigctl::scan_integer(r.args[0], on)) return answer_code(rigctl::kInvalid);
            client.session.vfo_mode = on != 0;
            return {};
        }
        default:
            break;
    }
    // The rest is about the radio: while it does not answer there is
    // nothing current to read, and the panel's keys send nothing either.
    if (!p.link.connected && !needs_no_radio(r.command)) return answer_code(rigctl::kTimeout);
    // While the tune key transmits, the keys are locked; so are the sets.
    if (kind_of(r) != RequestKind::read && p.radio.swr_mode) return answer_code(rigctl::kRejected);
    switch (r.command) {
        case Command::get_freq:
            return answer_values({std::to_string(names_vfo_b(r) ? vfo_b_hz(p) : receive_hz(p))});
        case Command::set_freq:
            return set_frequency(p, r);
        case Command::get_mode:
            return answer_values({std::string(rigctl::mode_name(current_rig_mode(p.radio).bit)),
                                  std::to_string(passband_hz(p))});
        case Command::set_mode:
            return set_mode_request(p, r);
        case Command::get_vfo:
            return answer_values({"VFOA"});
        case Command::set_vfo:
            return set_vfo(r);
        case Command::get_ptt:
            // As rigctld: the form a client keyed it with (WSJT-X keys with 3 and reads 3 back).
            if (p.control.rigctl_transmitter) return answer_values({std::to_string(p.control.rigctl_ptt)});
            return answer_values({transmitting(p) ? "1" : "0"});
        case Command::set_ptt:
            return set_ptt(p, r, client.id);
        case Command::get_split_vfo:
        case Command::set_split_vfo:
        case Command::get_split_freq:
        case Command::set_split_freq:
        case Command::get_split_mode:
        case Command::set_split_mode:
        case Command::get_split_freq_mode:
        case Command::set_split_freq_mode:
            return serve_split(p, r);
        case Command::get_level:
        case Command::set_level:
            return serve_level(p, r);
        case Command::send_morse:
        case Command::stop_morse:
        case Command::wait_morse:
            return serve_morse(p, r);
        case Command::get_powerstat:
        case Command::set_powerstat:
            return serve_power(p, r);
        default:
            return serve_info(p, r);
    }
}

}  // namespace pelora
