#include "link/radio_settings.h"

#include "keys/toggles.h"
#include "link/answers.h"
#include "link/commands.h"
#include "link/radio_profile.h"
#include "link/transport.h"
#include "speech/announcements.h"

namespace pelora {

namespace {

// A settings answer is waited for this many pauses at most (1.5 s with the
// 300 ms pause): a radio may answer well after one pause (a slow line, a
// busy radio), and an answer read late must not be taken for the next one.
constexpr int kMaxPausesPerAnswer = 5;

void send(Panel& p, std::string_view command) {
    p.command = command;
    send_command(p);
}

// Sends a query and waits, pause after pause up to the bound, for the
// answer that carries its letters; answers to other queries that arrive
// meanwhile (late poll answers) are passed over. Returns the position of
// the letters in `reply`, which then holds that answer; 0 when none came.
// After a query that brought no byte at all the radio is taken to be
// silent, and the next query gets one pause.
int query(Panel& p, std::string_view command, std::string_view letters, bool& radio_silent) {
    send(p, command);
    bool heard = false;
    int pauses = radio_silent ? 1 : kMaxPausesPerAnswer;
    for (int i = 0; i < pauses; ++i) {
        pause(p);
        std::vector<std::string> answers = read_answers(p);
        heard = heard || !answers.empty() || !p.answer_tail.empty();
        for (const std::string& answer : answers) {
            if (int at = find_text(answer, letters)) {
                p.reply = answer;
                radio_silent = false;
                return at;
            }
        }
    }
    radio_silent = !heard;
    p.reply.clear();
    return 0;
}

// Sends a query, waits for its answer as query() does, and reads the value
// after the answer's letters.
Reading ask(Panel& p, const Query& q, bool& radio_silent) {
    if (query(p, q.command, q.letters, radio_silent) == 0) return {};
    return read_value(p.reply, q);
}

int held(int value, int low, int high) { return value < low ? low : (value > high ? high : value); }

// The model number; the profile follows it. The ID is asked first, so that
// every command after it is in the model's own form.
void identify_radio(Panel& p, bool& radio_silent) {
    p.radio_id = 23;
    p.profile = &default_profile();
    if (int at = query(p, radio::query_id, "ID", radio_silent)) {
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
    bool silent = false;
    identify_radio(p, silent);
    const RadioProfile& model = profile(p);
    send(p, model.preamp.off);
    if (p.band > 5) toggle_preamp(p);
    send(p, model.attenuator.off);
    send(p, model.noise_blanker.off);
    send(p, radio::cw_filter(model.cw_reset_width));
    send(p, radio::power(p.power_watts));
    send(p, radio::receive_vfo_a);

    p.tuner_on = 0;
    if (int at = query(p, model.tuner_query.command, model.tuner_query.letters, silent))
        p.tuner_on = text_to_number(mid(p.reply, at + 3, 1));

    if (Reading af = ask(p, model.af_gain.query, silent); af.found) {
        p.af_gain = held(af.value, model.af_gain.min, model.af_gain.max);
    } else {
        p.af_gain = 80;
        send(p, model.default_af_gain);
    }

    // The RF gain full; levels held by the panel stay within the model's ranges.
    send(p, set_command(model.rf_gain, model.rf_gain.max));
    p.rf_gain = held(p.rf_gain, model.rf_gain.min, model.rf_gain.max);
    p.mic_gain = held(p.mic_gain, model.mic_gain.min, model.mic_gain.max);

    if (Reading vox = ask(p, model.vox_query, silent); vox.found) {
        int v = vox.value > 1 ? 0 : vox.value;
        (p.mode == 3 ? p.break_in_on : p.vox_on) = v;
    }
    draw_status_line(p);

    if (Reading nr = ask(p, model.noise_reduction_query, silent); nr.found) {
        p.noise_reduction_on = nr.value == 1 ? 1 : 0;
        draw_status_line(p);
    }
    if (Reading pr = ask(p, model.processor_query, silent); pr.found) {
        p.processor_on = pr.value == 1 ? 1 : 0;
        draw_status_line(p);
    }
}

}  // namespace pelora
