#include "link/radio_settings.h"

#include "keys/toggles.h"
#include "link/commands.h"
#include "link/radio_profile.h"
#include "link/transport.h"
#include "speech/announcements.h"

namespace pelora {

namespace {

void send(Panel& p, std::string_view command) {
    p.command = command;
    send_command(p);
}

// Sends a query and reads what arrived within one pause; returns the
// position of the answer's letters in `reply`, 0 when absent.
int query(Panel& p, std::string_view command, std::string_view letters) {
    send(p, command);
    pause(p);
    read_reply(p);
    return find_text(p.reply, letters);
}

// Sends a query and reads the value after its answer's letters.
Reading ask(Panel& p, const Query& q) {
    send(p, q.command);
    pause(p);
    read_reply(p);
    return read_value(p.reply, q);
}

int held(int value, int low, int high) { return value < low ? low : (value > high ? high : value); }

// The model number; the profile follows it. The ID is asked first, so that
// every command after it is in the model's own form.
void identify_radio(Panel& p) {
    p.radio_id = 23;
    p.profile = &default_profile();
    if (int at = query(p, radio::query_id, "ID")) {
        // "ID" + 3 digits, or a four-digit form whose last three count.
        if (from(p.reply, at + 6) == ";")
            p.radio_id = text_to_number(mid(p.reply, at + 3, 3));
        else
            p.radio_id = text_to_number(mid(p.reply, at + 2, 3));
        p.profile = &profile_for(p.radio_id);
    }
}

}  // namespace

void read_radio_settings(Panel& p) {
    speak_mode(p);
    speak_frequency(p);
    identify_radio(p);
    const RadioProfile& model = profile(p);
    send(p, model.preamp.off);
    if (p.band > 5) toggle_preamp(p);
    send(p, model.attenuator.off);
    send(p, model.noise_blanker.off);
    send(p, radio::cw_filter(model.cw_reset_width));
    send(p, radio::power(p.power_watts));
    send(p, radio::receive_vfo_a);

    p.tuner_on = 0;
    p.swr_said = 0;
    if (int at = query(p, model.tuner_query.command, model.tuner_query.letters))
        p.tuner_on = text_to_number(mid(p.reply, at + 3, 1));

    if (Reading af = ask(p, model.af_gain.query); af.found) {
        p.af_gain = held(af.value, model.af_gain.min, model.af_gain.max);
    } else {
        p.af_gain = 80;
        send(p, model.default_af_gain);
    }

    // The RF gain full; levels held by the panel stay within the model's ranges.
    send(p, set_command(model.rf_gain, model.rf_gain.max));
    p.rf_gain = held(p.rf_gain, model.rf_gain.min, model.rf_gain.max);
    p.mic_gain = held(p.mic_gain, model.mic_gain.min, model.mic_gain.max);

    if (Reading vox = ask(p, model.vox_query); vox.found) {
        int v = vox.value > 1 ? 0 : vox.value;
        (p.mode == 3 ? p.break_in_on : p.vox_on) = v;
    }
    draw_status_line(p);

    if (Reading nr = ask(p, model.noise_reduction_query); nr.found) {
        p.noise_reduction_on = nr.value == 1 ? 1 : 0;
        draw_status_line(p);
    }
    if (Reading pr = ask(p, model.processor_query); pr.found) {
        p.processor_on = pr.value == 1 ? 1 : 0;
        draw_status_line(p);
    }
}

}  // namespace pelora
