#include "control/rig_requests.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "control/capabilities.h"
#include "keys/key_dispatcher.h"
#include "keys/mode.h"
#include "keys/tuning.h"
#include "link/transport.h"
#include "memory/band_memory.h"
#include "radio/commands.h"
#include "radio/radio_profile.h"
#include "speech/announcements.h"

namespace pelora {

namespace {

using rigctl::Answer;
using rigctl::Command;
using rigctl::Request;

// The CW widths the panel's own width steps reach (send_filter_width).
constexpr int kCwWidths[] = {50, 100, 200, 300, 400, 500, 600, 1000, 1500, 2000, 2500};

// What Hamlib reports for the modes whose width the panel does not set.
constexpr int kAmWidth = 6000;
constexpr int kFmNarrowWidth = 6000;
constexpr int kFmWidth = 12000;

// Hamlib's STRENGTH is decibels relative to S9, by the model's calibration.
int strength_db(const Panel& p) { return calibrate(profile(p).s_meter_db, p.radio.s_meter.value_or(0)); }

// In SSB the high cut of the filter index, by the model's table.
int width_of(const Panel& p) {
    switch (p.radio.mode) {
        case Mode::lsb:
        case Mode::usb: {
            const RadioProfile& model = profile(p);
            int i = p.radio.ssb_filter_index < 0 ? 0 : std::min(p.radio.ssb_filter_index, model.ssb_max_index);
            return model.ssb_high_cut_hz[i];
        }
        case Mode::cw: return in_fsk(p.radio) ? p.radio.fsk_filter_width : p.radio.cw_filter_width;
        case Mode::am: return kAmWidth;
        case Mode::fm_narrow: return kFmNarrowWidth;
        case Mode::fm: return kFmWidth;
    }
    return kFmWidth;
}

// The radio's form of the mode when the network set one, else the mode.
std::string mode_name(const Panel& p) {
    if (!p.radio.mode_form.empty()) return p.radio.mode_form.str();
    const RigMode* m = rig_mode_of(p.radio.mode);
    return m ? std::string(m->name) : std::string();
}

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

// The VFO the panel receives on: VFO A (split transmits on VFO B).
bool receive_vfo(std::string_view vfo) {
    return vfo == "VFOA" || vfo == "Main" || vfo == "MainA" || vfo == "currVFO" || vfo == "VFO" ||
           vfo == "RX";
}
bool transmit_vfo(std::string_view vfo) {
    return vfo == "VFOB" || vfo == "Sub" || vfo == "MainB" || vfo == "TX";
}

void send(Panel& p, std::string_view command) {
    p.link.command = command;
    send_command(p);
}

Answer code(int c) {
    Answer a;
    a.code = c;
    return a;
}

Answer values(std::vector<std::string> v) {
    Answer a;
    a.values = std::move(v);
    return a;
}

Served set_frequency(Panel& p, long long hz) {
    Served s;
    if (hz < kLowestHz || hz > kHighestHz) {
        s.answer = code(rigctl::kInvalid);
        return s;
    }
    std::optional<Band> band = band_of_mhz(hz / 1000000);
    if (band != p.bands.band) {
        // As a band key does: the old band keeps its last spot.
        store_band_memory(p.bands, p.link, p.radio);
        p.bands.band = band;
        s.announcement = Announcement::band;
    }
    p.radio.frequency_hz = static_cast<int>(hz);
    send_tuning_command(p);
    return s;
}

Served set_mode_request(Panel& p, const Request& r) {
    Served s;
    const RigMode* named = rig_mode_named(r.mode);
    // A mode the panel cannot hold, or the model does not have.
    if (!named || !radio_has(p, *named) || r.passband < -1) {
        s.answer = code(rigctl::kInvalid);
        return s;
    }
    Mode mode = named->mode;
    if (is_fm(mode) && !fm_allowed(p.bands.band, p.radio.frequency_hz)) {
        s.answer = code(rigctl::kRejected);
        return s;
    }
    // 0 asks for the mode's usual width, -1 for no change: either way the
    // width the panel remembers for the mode.
    if (r.passband > 0 && is_ssb(mode)) p.radio.ssb_filter_index = ssb_index(p, r.passband);
    std::string_view form = named->form ? named->name : std::string_view();
    bool fsk = form == "RTTY" || form == "RTTYR";
    if (r.passband > 0 && mode == Mode::cw && !fsk) p.radio.cw_filter_width = nearest_cw_width(r.passband);
    // set_mode takes the nearest FSK width.
    if (r.passband > 0 && fsk) p.radio.fsk_filter_width = r.passband;
    if (mode != p.radio.mode || form != p.radio.mode_form.str()) s.announcement = Announcement::mode;
    p.radio.mode = mode;
    set_mode(p, form);
    return s;
}

Answer set_split(Panel& p, const Request& r) {
    bool on = r.split == 1;
    if (on && !transmit_vfo(r.vfo)) return code(rigctl::kInvalid);
    if (on == split_on(p.radio.vfo_b)) return {};
    if (!split_allowed(p.bands.band)) return code(rigctl::kRejected);
    // VFO B takes the working frequency, as after the V key; the split is
    // not announced.
    switch_split(p, on);
    if (on) p.radio.vfo_b = Split::on;
    return {};
}

Answer set_ptt(Panel& p, const Request& r, int client) {
    // Hamlib's Kenwood forms: on, on from the microphone, on with data audio.
    static constexpr std::string_view kTransmit[] = {"", "TX", "TX0", "TX1"};
    if (r.ptt == 0) {
        send(p, radio::receive);
        p.control.rigctl_transmitter.reset();
    } else {
        send(p, kTransmit[r.ptt]);
        p.control.rigctl_transmitter = client;
    }
    return {};
}

Answer get_level(const Panel& p, const Request& r) {
    if (r.level == "STRENGTH") return values({std::to_string(strength_db(p))});
    if (r.level == "RFPOWER") {
        char text[32];
        double max = p.config.max_power_watts > 0 ? p.config.max_power_watts : 100;
        std::snprintf(text, sizeof text, "%f", p.radio.power_watts / max);
        return values({text});
    }
    return code(rigctl::kUnavailable);
}

bool transmitting(const Panel& p) { return p.control.rigctl_transmitter || p.radio.swr_mode; }

}  // namespace

bool changes_radio(const Request& r) {
    if (!r.well_formed) return false;
    switch (r.command) {
        case Command::set_freq:
        case Command::set_mode:
        case Command::set_ptt:
        case Command::set_split_vfo:
            return true;
        default:
            return false;
    }
}

Served serve_request(Panel& p, const Request& r, int client) {
    Served s;
    if (!r.well_formed) return s;
    switch (r.command) {
        case Command::dump_state:
            s.answer.text = dump_state(p);
            return s;
        case Command::get_powerstat:
            s.answer = values({p.link.connected ? "1" : "0"});
            return s;
        case Command::get_lock_mode:
            // The panel never locks the radio's mode.
            s.answer = values({"0"});
            return s;
        case Command::none:
        case Command::unknown:
        case Command::chk_vfo:
        case Command::quit:
            return s;
        default:
            break;
    }
    // The rest is about the radio: while it does not answer there is
    // nothing current to read, and the panel's keys send nothing either.
    if (!p.link.connected) {
        s.answer = code(rigctl::kTimeout);
        return s;
    }
    // While the tune key transmits, the keys are locked; so are the sets.
    if (changes_radio(r) && p.radio.swr_mode) {
        s.answer = code(rigctl::kRejected);
        return s;
    }
    switch (r.command) {
        case Command::get_freq:
            s.answer = values({std::to_string(p.radio.frequency_hz)});
            break;
        case Command::set_freq:
            return set_frequency(p, r.hz);
        case Command::get_mode:
            s.answer = values({mode_name(p), std::to_string(width_of(p))});
            break;
        case Command::set_mode:
            return set_mode_request(p, r);
        case Command::get_vfo:
            s.answer = values({"VFOA"});
            break;
        case Command::set_vfo:
            s.answer = code(receive_vfo(r.vfo) ? rigctl::kOk : rigctl::kUnavailable);
            break;
        case Command::get_ptt:
            s.answer = values({transmitting(p) ? "1" : "0"});
            break;
        case Command::set_ptt:
            s.answer = set_ptt(p, r, client);
            break;
        case Command::get_split_vfo:
            s.answer = values({split_on(p.radio.vfo_b) ? "1" : "0", split_on(p.radio.vfo_b) ? "VFOB" : "VFOA"});
            break;
        case Command::set_split_vfo:
            s.answer = set_split(p, r);
            break;
        case Command::get_level:
            s.answer = get_level(p, r);
            break;
        default:
            break;
    }
    return s;
}

void make_announcement(Panel& p, Announcement announcement) {
    if (announcement == Announcement::mode) speak_mode(p);
    if (announcement == Announcement::band) speak_band(p);
}

}  // namespace pelora
