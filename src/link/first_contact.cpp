#include "link/first_contact.h"

#include "core/screen.h"
#include "link/queries.h"
#include "link/switches.h"
#include "link/transport.h"
#include "radio/commands.h"
#include "radio/radio_profile.h"
#include "speech/announcements.h"

namespace pelora {

namespace {

void send(Panel& p, std::string_view command) {
    p.link.command = command;
    send_command(p);
}

// The model number; the profile follows it. The ID is asked first, so that
// every command after it is in the model's own form. False when the port
// gave back the query instead.
bool identify_radio(Panel& p, bool& radio_silent) {
    const RadioProfile* known = p.link.profile;
    p.link.radio_id = 23;
    p.link.profile = &default_profile();
    if (int at = await_answer(p, radio::query_id, "ID", radio_silent)) {
        // "ID" + 3 digits, or a four-digit form whose last three count.
        if (from(p.link.reply, at + 6) == ";")
            p.link.radio_id = text_to_number(mid(p.link.reply, at + 3, 3));
        else
            p.link.radio_id = text_to_number(mid(p.link.reply, at + 2, 3));
        p.link.profile = &profile_for(p.link.radio_id);
        return true;
    }
    // An echo identifies nothing: the polls go on asking only what they
    // asked before (the frequency, before any radio was known).
    if (p.link.port_echoes) p.link.profile = known;
    return !p.link.port_echoes;
}

}  // namespace

bool read_radio_settings(Panel& p) {
    bool silent = false;
    if (!identify_radio(p, silent)) {
        say_radio_silent(p);
        return false;
    }
    speak_mode(p);
    speak_frequency(p);
    const RadioProfile& model = profile(p);
    // The receiver put in a known state, and the panel's flags with it: the
    // preamplifier off, then on by band; the attenuator and blanker off.
    // (Outside the plan the preamplifier is on, as on the bands from 20 m.)
    send(p, model.preamp.off);
    p.radio.preamp_on = false;
    if (!p.bands.band || band_index(*p.bands.band) >= band_index(Band::m20)) toggle_preamp(p);
    send(p, model.attenuator.off);
    send(p, model.noise_blanker.off);
    p.radio.attenuator_on = false;
    p.radio.noise_blanker_on = false;
    if (p.radio.level_select == LevelChoice::noise_blanker) p.radio.level_select = LevelChoice::none;
    draw_status_line(p);
    // The radio may have been changed while out of contact: no level read
    // before is taken as its value now.
    for (std::optional<int>* level : {&p.radio.mic_gain, &p.radio.keyer_speed, &p.radio.nb_level, &p.radio.nr_level})
        level->reset();
    send(p, radio::cw_filter(model.cw_reset_width));
    send(p, radio::power(p.radio.power_watts));
    send(p, radio::receive_vfo_a);

    p.radio.tuner_on = false;
    p.radio.swr_said = false;
    // "AC" + three digits: the second is the tuner in the transmit path.
    if (int at = await_answer(p, model.tuner_query.command, model.tuner_query.letters, silent))
        p.radio.tuner_on = text_to_number(mid(p.link.reply, at + 3, 1)) != 0;

    if (Reading af = ask(p, model.af_gain.query, silent); af.found) {
        p.radio.af_gain = held_to(model.af_gain, af.value);
    } else {
        p.radio.af_gain = 80;
        send(p, model.default_af_gain);
    }

    // The RF gain full; the level held by the panel stays within the model's range.
    send(p, set_command(model.rf_gain, model.rf_gain.max));
    p.radio.rf_gain = held_to(model.rf_gain, p.radio.rf_gain);

    if (Reading vox = ask(p, model.vox.read, silent); vox.found) {
        (p.radio.mode == Mode::cw ? p.radio.break_in_on : p.radio.vox_on) = vox.value == 1;
    }
    draw_status_line(p);

    if (Reading nr = ask(p, model.noise_reduction.read, silent); nr.found) {
        p.radio.noise_reduction_on = nr.value == 1;
        draw_status_line(p);
    }
    if (Reading pr = ask(p, model.processor.read, silent); pr.found) {
        p.radio.processor_on = pr.value == 1;
        draw_status_line(p);
    }
    // The notch (the beat canceller on the TS-480): off, or on in any of
    // its kinds.
    if (Reading notch = ask(p, model.notch.read, silent); notch.found) {
        p.radio.notch_on = notch.value != 0;
        draw_status_line(p);
    }
    return true;
}

}  // namespace pelora
