#include "link/radio_settings.h"

#include "keys/toggles.h"
#include "link/commands.h"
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

int flag_at(const Panel& p, int pos) { return char_at(p.reply, pos) == '1' ? 1 : 0; }

}  // namespace

void read_radio_settings(Panel& p) {
    speak_mode(p);
    speak_frequency(p);
    send(p, radio::preamp_off);
    if (p.band > 5) toggle_preamp(p);
    send(p, "RA00");
    send(p, radio::noise_blanker_off);
    send(p, radio::cw_filter_reset);
    send(p, radio::power(p.power_watts));
    send(p, radio::receive_vfo_a);

    p.radio_id = 23;
    if (int at = query(p, radio::query_id, "ID")) {
        // "ID" + 3 digits, or a four-digit form whose last three count.
        if (from(p.reply, at + 6) == ";")
            p.radio_id = text_to_number(mid(p.reply, at + 3, 3));
        else
            p.radio_id = text_to_number(mid(p.reply, at + 2, 3));
    }

    p.tuner_on = 0;
    p.swr_said = 0;
    if (int at = query(p, radio::query_tuner, "AC")) p.tuner_on = text_to_number(mid(p.reply, at + 3, 1));

    if (int at = query(p, radio::query_af_gain, "AG")) {
        p.af_gain = text_to_number(mid(p.reply, at + 3, 3));
    } else {
        p.af_gain = 80;
        send(p, radio::default_af_gain);
    }

    send(p, radio::full_rf_gain);

    if (int at = query(p, radio::query_vox, "VX")) {
        int v = text_to_number(mid(p.reply, at + 2, 1));
        if (v > 1) v = 0;
        (p.mode == 3 ? p.break_in_on : p.vox_on) = v;
    }
    draw_status_line(p);

    if (int at = query(p, radio::query_noise_reduction, "NR")) {
        p.noise_reduction_on = flag_at(p, at + 2);
        draw_status_line(p);
    }
    if (int at = query(p, radio::query_processor, "PR")) {
        p.processor_on = flag_at(p, at + 2);
        draw_status_line(p);
    }
}

}  // namespace pelora
