#include "keys/mode.h"

#include <cstdlib>
#include <iterator>

#include "core/screen.h"
#include "core/voice.h"
#include "link/answers.h"
#include "link/queries.h"
#include "link/switches.h"
#include "link/transport.h"
#include "radio/commands.h"
#include "radio/radio_profile.h"

namespace pelora {

namespace {

// CW widths the radio takes: the arrows step by 100 Hz, and the model's
// rules pull each step onto the next width that exists.
int cw_width(const RadioProfile& model, int w) {
    if (w > model.cw_max_width) w = model.cw_max_width;
    if (w < model.cw_below) w = model.cw_min_width;
    for (int i = 0; i < model.cw_rule_count; ++i)
        if (w == model.cw_rules[i].from) w = model.cw_rules[i].to;
    return w;
}

// The radio's FSK widths (Hamlib rigs/kenwood/ts590.c filter table; the
// TS-480 and TS-2000 take the same "FW" values).
constexpr int kFskWidths[] = {250, 500, 1000, 1500};

// A step of the arrows moves to the next FSK width; a width set outright
// lands on the nearest.
int fsk_width(int w, int was) {
    if (w > was) {
        for (int f : kFskWidths)
            if (f > was) return f;
        return kFskWidths[std::size(kFskWidths) - 1];
    }
    if (w < was) {
        int below = kFskWidths[0];
        for (int f : kFskWidths)
            if (f < was) below = f;
        return below;
    }
    int nearest = kFskWidths[0];
    for (int f : kFskWidths)
        if (std::abs(f - w) < std::abs(nearest - w)) nearest = f;
    return nearest;
}

// The filter settings AM and FM are put in ("SH02", "SH08"), and the
// squelch taken when the radio reads none.
constexpr int kAmFilter = 2;
constexpr int kFmFilter = 8;
constexpr int kDefaultSquelch = 60;

void send(Panel& p, std::string_view command) {
    p.link.command = command;
    send_command(p);
}

}  // namespace

void send_filter_width(Panel& p) {
    const RadioProfile& model = profile(p);
    std::string command;
    if (is_ssb(p.radio.mode)) {
        if (p.radio.filter_width < 0) p.radio.filter_width = 0;
        if (p.radio.filter_width > model.ssb_max_index) p.radio.filter_width = model.ssb_max_index;
        p.radio.ssb_filter_index = p.radio.filter_width;
        command = radio::ssb_filter(p.radio.filter_width);
    } else if (in_fsk(p.radio)) {
        p.radio.filter_width = fsk_width(p.radio.filter_width, p.radio.fsk_filter_width);
        p.radio.fsk_filter_width = p.radio.filter_width;
        command = radio::cw_filter(p.radio.filter_width);
    } else if (p.radio.mode == Mode::cw) {
        p.radio.filter_width = cw_width(model, p.radio.filter_width);
        p.radio.cw_filter_width = p.radio.filter_width;
        command = radio::cw_filter(p.radio.filter_width);
    } else {
        int last_digit = p.radio.filter_width % 10;
        if (last_digit < 0) last_digit = -last_digit;
        command = "SH0" + std::to_string(last_digit);
    }
    send(p, command);
    if (p.radio.mode == Mode::fm_narrow) send(p, model.fm_narrow.on);
    if (p.radio.mode == Mode::fm) send(p, model.fm_narrow.off);
}

Limit filter_width_limit(const Panel& p) {
    const RadioProfile& model = profile(p);
    int w = p.radio.filter_width;
    if (is_ssb(p.radio.mode)) return w <= 0 ? Limit::lowest : w >= model.ssb_max_index ? Limit::highest : Limit::none;
    if (in_fsk(p.radio))
        return w <= kFskWidths[0] ? Limit::lowest
               : w >= kFskWidths[std::size(kFskWidths) - 1] ? Limit::highest : Limit::none;
    if (p.radio.mode == Mode::cw)
        return w <= model.cw_min_width ? Limit::lowest : w >= model.cw_max_width ? Limit::highest : Limit::none;
    return Limit::none;
}

bool in_fsk(const RadioSettings& radio) {
    return radio.mode == Mode::cw && (radio.mode_form == "RTTY" || radio.mode_form == "RTTYR");
}

void set_mode(Panel& p, std::string_view form_name) {
    const RadioProfile& model = profile(p);
    const ModeEntry* form = form_name.empty() ? nullptr : find_mode(model, form_name);
    // A mode command leaves the radio's data switch as it was: leaving a
    // data form turns it off.
    const ModeEntry* was = p.radio.mode_form.empty() ? nullptr : find_mode(model, p.radio.mode_form);
    if (was && was->data && !(form && form->data)) send(p, radio::data_off);
    p.radio.mode_form = form ? form_name : std::string_view();
    auto send_mode_command = [&](std::string_view usual) {
        send(p, form ? std::string("MD") + form->md : std::string(usual));
        if (form && form->data) send(p, radio::data_on);
    };
    // The tone belongs to FM, narrow or wide.
    if ((p.radio.ctcss_on || p.entry.tone_entry) && !is_fm(p.radio.mode)) {
        send(p, profile(p).tone.off);
        p.radio.ctcss_on = false;
        p.entry.tone_entry = false;
        p.radio.ctcss_tone.reset();
    }
    switch (p.radio.mode) {
        case Mode::lsb:
        case Mode::usb:
            send_mode_command(p.radio.mode == Mode::lsb ? radio::mode_lsb : radio::mode_usb);
            p.radio.filter_width = p.radio.ssb_filter_index;
            send_filter_width(p);
            break;
        case Mode::cw:
            send_mode_command(radio::mode_cw);
            p.radio.filter_width = in_fsk(p.radio) ? p.radio.fsk_filter_width : p.radio.cw_filter_width;
            send_filter_width(p);
            break;
        case Mode::am:
            send_mode_command(radio::mode_am);
            p.radio.filter_width = kAmFilter;
            send_filter_width(p);
            break;
        case Mode::fm_narrow:
        case Mode::fm:
            send_mode_command(radio::mode_fm);
            break;
    }
    draw_mode(p);
    if (is_fm(p.radio.mode)) {
        p.radio.filter_width = kFmFilter;
        send_filter_width(p);
        read_answers(p);
        pause(p);
        // One pause for the squelch's answer, as for the other FM commands.
        bool one_pause = true;
        if (Reading r = ask(p, profile(p).squelch.query, one_pause); r.found) p.radio.squelch = r.value;
        if (p.radio.squelch == 0) p.radio.squelch = kDefaultSquelch;
    }
    if (!p.bands.band) return;
    BandRecord& record = p.bands.band_memory[*p.bands.band];
    record.split = p.radio.vfo_b;
    record.mode = p.radio.mode;
    draw_status_line(p);
}

}  // namespace pelora
