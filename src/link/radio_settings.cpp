#include "link/radio_settings.h"

#include "keys/toggles.h"
#include "link/answers.h"
#include "link/commands.h"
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

    bool silent = false;
    p.radio_id = 23;
    if (int at = query(p, radio::query_id, "ID", silent)) {
        // "ID" + 3 digits, or a four-digit form whose last three count.
        if (from(p.reply, at + 6) == ";")
            p.radio_id = text_to_number(mid(p.reply, at + 3, 3));
        else
            p.radio_id = text_to_number(mid(p.reply, at + 2, 3));
    }

    p.tuner_on = 0;
    if (int at = query(p, radio::query_tuner, "AC", silent)) p.tuner_on = text_to_number(mid(p.reply, at + 3, 1));

    if (int at = query(p, radio::query_af_gain, "AG", silent)) {
        p.af_gain = text_to_number(mid(p.reply, at + 3, 3));
    } else {
        p.af_gain = 80;
        send(p, radio::default_af_gain);
    }

    send(p, radio::full_rf_gain);

    if (int at = query(p, radio::query_vox, "VX", silent)) {
        int v = text_to_number(mid(p.reply, at + 2, 1));
        if (v > 1) v = 0;
        (p.mode == 3 ? p.break_in_on : p.vox_on) = v;
    }
    draw_status_line(p);

    if (int at = query(p, radio::query_noise_reduction, "NR", silent)) {
        p.noise_reduction_on = flag_at(p, at + 2);
        draw_status_line(p);
    }
    if (int at = query(p, radio::query_processor, "PR", silent)) {
        p.processor_on = flag_at(p, at + 2);
        draw_status_line(p);
    }
}

}  // namespace pelora
