#include "link/status_poll.h"

#include "core/screen.h"
#include "radio/radio_profile.h"

namespace pelora {

namespace {

// "IF", 35 characters, ";": the mode digit at 29 (Hamlib kenwood.c, the
// same on every model; the TS-890S's is hexadecimal).
constexpr std::size_t kStatusLength = 38;
constexpr std::size_t kModeDigitAt = 29;

// The name of a mode itself in the models' tables.
std::string_view base_name(Mode mode) {
    switch (mode) {
        case Mode::lsb: return "LSB";
        case Mode::usb: return "USB";
        case Mode::cw: return "CW";
        case Mode::am: return "AM";
        case Mode::fm:
        case Mode::fm_narrow: return "FM";
    }
    return "";
}

// The name in the model's mode table of what the panel holds.
std::string_view held_mode_name(const RadioSettings& radio) {
    return radio.mode_form.empty() ? base_name(radio.mode) : std::string_view(radio.mode_form.str());
}

// The panel's mode of a name of the model's table: the mode itself, or the
// mode a form of it is held as (PKTUSB as USB, RTTY and CWR as CW).
std::optional<Mode> held_as(std::string_view name) {
    struct Held {
        std::string_view name;
        Mode mode;
    };
    static constexpr Held kHeld[] = {
        {"LSB", Mode::lsb},    {"USB", Mode::usb},    {"CW", Mode::cw},     {"AM", Mode::am},
        {"FM", Mode::fm},      {"PKTLSB", Mode::lsb}, {"PKTUSB", Mode::usb}, {"PKTFM", Mode::fm},
        {"CWR", Mode::cw},     {"RTTY", Mode::cw},    {"RTTYR", Mode::cw},
    };
    for (const Held& h : kHeld)
        if (h.name == name) return h.mode;
    return std::nullopt;
}

}  // namespace

bool status_read_due(Panel& p) {
    if (++p.link.meter_polls < kMeterPollsPerStatus) return false;
    p.link.meter_polls = 0;
    return true;
}

void take_status_answer(Panel& p) {
    std::string_view reply = p.link.reply.str();
    if (reply.size() != kStatusLength || reply.substr(0, kStatusQuery.size()) != kStatusQuery || reply.back() != ';') return;
    const RadioProfile& model = profile(p);
    char digit = reply[kModeDigitAt];
    const ModeEntry* held = find_mode(model, held_mode_name(p.radio));
    if (held && held->md == digit) return;
    // The radio's mode without its data switch, which the answer does not carry.
    const ModeEntry* now = nullptr;
    for (int i = 0; i < model.mode_count && !now; ++i)
        if (model.modes[i].md == digit && model.modes[i].data == 0) now = &model.modes[i];
    std::optional<Mode> mode = now ? held_as(now->name) : std::nullopt;
    if (!mode) return;
    // FM stays narrow or wide as the panel has it.
    if (*mode == Mode::fm && is_fm(p.radio.mode)) mode = p.radio.mode;
    p.radio.mode = *mode;
    if (now->name == base_name(*mode))
        p.radio.mode_form.clear();
    else
        p.radio.mode_form = now->name;
    draw_mode(p);
    p.control.unsaid.mode = true;
}

}  // namespace pelora
