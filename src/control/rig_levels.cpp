// Levels (l, L), CW by the radio's keyer (b, \stop_morse) and the radio's
// power switch (\get_powerstat, \set_powerstat).
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "control/capabilities.h"
#include "control/rig_requests.h"
#include "link/exchange.h"
#include "link/transport.h"
#include "radio/commands.h"
#include "radio/radio_profile.h"

namespace pelora {

namespace {

using rigctl::Answer;
using rigctl::Command;
using rigctl::Request;

// The radio's keyer buffer takes "KY" + a blank + 24 characters, padded
// with blanks (Hamlib rigs/kenwood/kenwood.c, kenwood_send_morse).
constexpr std::size_t kMorseChunk = 24;
// Hamlib's ALC level on the 0-30 meter steps: a sixth of a step each, as
// Hamlib reads the TS-590's meter (ts590.c: raw / 6).
constexpr double kAlcStepsPerUnit = 6.0;

std::string real(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%f", v);
    return text;
}

int max_watts(const Panel& p) { return p.config.max_power_watts > 0 ? p.config.max_power_watts : 100; }

Answer get_level(Panel& p, const std::string& name) {
    if (name[0] == '?') {
        Answer a;
        a.text = level_names(kReadLevels) + "\n";
        return a;
    }
    const RadioProfile& model = profile(p);
    switch (level_bit(name)) {
        case kLevelStrength:
            // Decibels relative to S9, by the model's calibration.
            return answer_values({std::to_string(calibrate(model.s_meter_db, p.radio.s_meter.value_or(0)))});
        case kLevelRfPower:
            return answer_values({real(std::min(1.0, static_cast<double>(p.radio.power_watts) / max_watts(p)))});
        case kLevelKeySpeed:
            if (!p.radio.keyer_speed) return answer_code(rigctl::kRejected);
            return answer_values({std::to_string(*p.radio.keyer_speed)});
        case kLevelSwr:
            // 1.0 until the meter has read on the air.
            return answer_values({real(p.radio.swr_raw ? swr_ratio_tenths(model, *p.radio.swr_raw) / 10.0 : 1.0)});
        case kLevelAlc:
            return answer_values(
                {real(p.radio.alc_raw ? calibrate(model.alc.cal, *p.radio.alc_raw) / kAlcStepsPerUnit : 0.0)});
        default:
            return answer_code(rigctl::kInvalid);
    }
}

Answer set_level(Panel& p, const std::string& name, std::string value) {
    if (name[0] == '?') {
        Answer a;
        a.text = level_names(kSetLevels) + "\n";
        return a;
    }
    const RadioProfile& model = profile(p);
    // Some programs write the decimal comma of their locale.
    std::replace(value.begin(), value.end(), ',', '.');
    switch (level_bit(name)) {
        case kLevelKeySpeed: {
            long wpm = 0;
            const Level& keyer = model.keyer_speed;
            if (!rigctl::scan_integer(value, wpm) || wpm < keyer.min || wpm > keyer.max)
                return answer_code(rigctl::kInvalid);
            p.radio.keyer_speed = static_cast<int>(wpm);
            send_now(p, set_command(keyer, static_cast<int>(wpm)));
            return {};
        }
        case kLevelRfPower: {
            double fraction = 0;
            if (!rigctl::scan_real(value, fraction) || fraction < 0 || fraction > 1) return answer_code(rigctl::kInvalid);
            // The radio's lowest power is 5 W.
            p.radio.power_watts = std::max(5, static_cast<int>(std::lround(fraction * max_watts(p))));
            send_now(p, radio::power(p.radio.power_watts));
            return {};
        }
        default:
            return answer_code(rigctl::kUnavailable);
    }
}

// Morse in CW only: the radio refuses its keyer's text in other modes.
bool in_cw(const Panel& p) {
    std::string_view form = p.radio.mode_form.str();
    return p.radio.mode == Mode::cw && form != "RTTY" && form != "RTTYR";
}

Answer send_morse(Panel& p, const std::string& text) {
    if (!in_cw(p)) return answer_code(rigctl::kRejected);
    // What the keyer sends: letters in capitals, figures, blanks and the
    // punctuation of Morse; anything else is left out.
    std::string morse;
    for (char c : text) {
        unsigned char u = static_cast<unsigned char>(c);
        if (std::isalnum(u) || c == ' ' || std::string_view("?/.,=-+()'\":@!").find(c) != std::string_view::npos)
            morse += static_cast<char>(std::toupper(u));
    }
    if (morse.find_first_not_of(' ') == std::string::npos) return answer_code(rigctl::kInvalid);
    for (std::size_t at = 0; at < morse.size(); at += kMorseChunk) {
        std::string chunk = morse.substr(at, kMorseChunk);
        chunk.resize(kMorseChunk, ' ');
        send_now(p, "KY " + chunk);
    }
    return {};
}

}  // namespace

Answer serve_level(Panel& p, const Request& r) {
    if (r.command == Command::get_level) return get_level(p, r.args[0]);
    return set_level(p, r.args[0], r.args.size() > 1 ? r.args[1] : "");
}

Answer serve_morse(Panel& p, const Request& r) {
    switch (r.command) {
        case Command::send_morse:
            return send_morse(p, r.args[0]);
        case Command::stop_morse:
            // The keyer's buffer emptied (Hamlib's kenwood_stop_morse).
            if (in_cw(p)) send_now(p, "KY0");
            return {};
        default:
            return {};
    }
}

// The radio is switched on and off only where configuration line 7 lets
// the panel do it (it then switches it at start and exit too); otherwise
// only what it already is may be asked for.
Answer serve_power(Panel& p, const Request& r) {
    if (r.command == Command::get_powerstat) return answer_values({p.link.connected ? "1" : "0"});
    long state = 0;
    if (!rigctl::scan_integer(r.args[0], state)) return answer_code(rigctl::kInvalid);
    // Hamlib's RIG_POWER_ON; off, standby and operate all send the power off.
    bool on = state == 1;
    if (on == p.link.connected) return {};
    if (!p.config.power_switching) return answer_code(rigctl::kRejected);
    if (on) {
        // The radio's wake-up bytes, then "PS1" at the next ticks.
        send_now(p, radio::wake_up);
        refusal_expected(p.link);
        p.control.power_on_ticks = kPowerOnTicks;
    } else {
        send_now(p, profile(p).power_off);
    }
    return {};
}

}  // namespace pelora
