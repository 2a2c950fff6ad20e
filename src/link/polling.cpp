#include "link/polling.h"

#include "core/screen.h"
#include "core/voice.h"
#include "link/answers.h"
#include "link/first_contact.h"
#include "link/status_poll.h"
#include "link/transport.h"
#include "memory/band_memory.h"
#include "radio/commands.h"
#include "radio/radio_profile.h"
#include "speech/numbers.h"

namespace pelora {

namespace {

constexpr int kMaxTicks = 20;
constexpr int kSilentReadsBeforeLost = 20;
// A poll query's answer is waited for up to 12 ticks (600 ms): a round
// trip through a network with 200 ms each way, with room to spare.
constexpr int kPollAnswerWaitTicks = 12;
// The ALC peak is said at most every half second (ten 50 ms ticks).
constexpr int kTicksBetweenAlcWords = 10;

// The S-unit as the radio's meter marks it, or "9+" over S9.
void draw_s_meter(Panel& p) {
    if (!p.radio.s_meter) return;
    SMeterReading s = s_meter_reading(profile(p), *p.radio.s_meter);
    move_to(p, kSMeterAt);
    draw_text(p, "S");
    if (s.db_over_s9 > 0)
        draw_text(p, "9+");
    else
        draw_text(p, std::to_string(s.s_units) + "  ");
}

// The meter's reading as its two digits (the readings run to 70 at most;
// past 99 is full scale on every model).
std::string two_digits(int value) { return zero_padded(value > 99 ? 99 : value, 2); }

void take_swr_reading(Panel& p) {
    if (!p.radio.swr_reading) return;
    // A reading cut short or garbled is no reading.
    Reading r = read_meter(p.link.reply, profile(p).swr);
    if (!r.found) return;
    p.radio.swr_text = two_digits(r.value);
    if (p.config.swr_speech) speak_swr(p);
}

void take_alc_reading(Panel& p) {
    const Meter& alc = profile(p).alc;
    if (!alc_metering(p.radio.alc_mode)) return;
    Reading r = read_meter(p.link.reply, alc);
    if (!r.found) return;
    int v = calibrate(alc.cal, r.value);
    if (v > p.radio.alc_peak) p.radio.alc_peak = v;
    if (p.link.tick_count > kTicksBetweenAlcWords) speak_alc_level(p);
}

void take_s_meter_reading(Panel& p) {
    const Query& meter = profile(p).s_meter;
    if (!p.link.reply.starts_with(meter.letters) || p.radio.swr_mode) return;
    // A reading cut short or garbled is no reading: the last one stands.
    Reading r = read_value(p.link.reply, meter);
    if (!r.found) return;
    p.radio.s_meter = r.value;
    draw_s_meter(p);
}

// The SWR and ALC readings of a meters' answer, kept whoever asked.
void take_meter_values(Panel& p) {
    const RadioProfile& model = profile(p);
    for (const Meter* meter : {&model.swr, &model.alc}) {
        Reading r = read_value(p.link.reply, Query{meter->letters, meter->letters, meter->digits});
        if (r.found) (meter == &model.swr ? p.radio.swr_raw : p.radio.alc_raw) = r.value;
    }
}

// One answer of the radio, in `reply`.
void handle_answer(Panel& p) {
    take_meter_values(p);
    if (p.link.reply.starts_with(radio::answer_vfo_a)) handle_frequency_reply(p);
    if (p.link.reply.starts_with(radio::answer_vfo_b)) handle_frequency_reply(p);
    take_swr_reading(p);
    take_alc_reading(p);
    take_s_meter_reading(p);
    if (p.link.reply.starts_with(kStatusQuery)) take_status_answer(p);
}

// Reads what waits and handles every answer it completes, in order: the
// answers to the polls' own queries, unless a set of what they read went
// out after them. While an answer is still arriving (its ";" not yet read)
// the cycle waits for its end instead of sending the next query into it.
// False when nothing of the radio's was read: no byte, or only echoes.
bool read_and_handle(Panel& p) {
    if (waiting_bytes(p) == 0) return false;
    std::vector<RadioAnswer> answers = read_answers(p);
    if (!radio_heard(answers) && (p.link.answer_tail.empty() || p.link.port_echoes)) return false;
    p.link.silent_polls = 0;
    for (const RadioAnswer& a : answers) {
        if (a.kind != RadioAnswer::Kind::reply || a.asked == 0 || a.stale || a.reads != Setting::none) continue;
        p.link.reply = a.text;
        handle_answer(p);
    }
    if (!p.link.answer_tail.empty()) p.link.reply_pending = true;
    return true;
}

// A read that found nothing of the radio's: after 20 in a row the contact
// is lost, or, for a radio that has not answered at all, that is said.
void count_silent_read(Panel& p) {
    if (++p.link.silent_polls < kSilentReadsBeforeLost) return;
    p.link.silent_polls = kSilentReadsBeforeLost - 1;
    if (p.link.connected)
        lose_contact(p);
    else
        say_radio_silent(p);
}

void send_next_query(Panel& p) {
    p.link.reply_pending = true;
    // Once the radio has answered, the next query waits for the answer to
    // the last (a slow line, a network): never two in flight. An answer
    // lost on the way is waited for a bounded time, so one missing answer
    // never loses the contact; the wait counts as silence, so a radio gone
    // quiet still does.
    if (p.link.connected && awaiting_answer(p.link, p.link.poll_query) &&
        p.link.ticks - p.link.poll_sent_tick < kPollAnswerWaitTicks)
        return;
    // The meter query's form depends on the model, which the first contact
    // learns: until then both phases ask for the frequency.
    std::string_view letters;
    Answers answers = Answers::one;
    if (p.link.poll_phase == PollPhase::frequency || p.link.profile == nullptr) {
        p.link.command = split_on(p.radio.vfo_b) ? radio::query_vfo_b : radio::query_vfo_a;
        letters = split_on(p.radio.vfo_b) ? radio::answer_vfo_b : radio::answer_vfo_a;
    } else {
        const RadioProfile& model = profile(p);
        // The meters while the tune key transmits, while the microphone is
        // metered, and while a client transmits (its program reads the SWR).
        bool meters = p.radio.swr_mode || alc_metering(p.radio.alc_mode) || p.control.rigctl_transmitter;
        p.link.command = meters ? model.meters_query : model.s_meter.command;
        letters = meters ? model.meters_query : model.s_meter.letters;
        if (meters) answers = Answers::several;
        if (!meters && status_read_due(p)) p.link.command = letters = kStatusQuery;
    }
    p.link.poll_phase = p.link.poll_phase == PollPhase::frequency ? PollPhase::meter : PollPhase::frequency;
    p.link.poll_query = send_query(p, letters, Setting::none, answers);
    p.link.poll_sent_tick = p.link.ticks;
}

}  // namespace

void handle_timer_tick(Panel& p) {
    if (p.link.poll_suspended) return;
    if (++p.link.tick_count > kMaxTicks) p.link.tick_count = kMaxTicks;
    age_exchanges(p.link);
    keep_port_open(p);
    // Nothing to ask while a port on another machine is still coming up.
    if (p.link.port_coming_up) return;
    if (p.link.reply_pending) {
        p.link.reply_pending = false;
        if (!read_and_handle(p)) {
            count_silent_read(p);
            return;
        }
    } else if (waiting_bytes(p) > 0) {
        // An answer that came later than the tick after its query.
        read_and_handle(p);
    }
    if (p.link.reply_pending) return;
    send_next_query(p);
}

bool frequency_answer(std::string_view reply) {
    return find_text(reply, ";") == 14 && all_digits(mid(reply, 3, 11));
}

std::string frequency_display_text(std::string_view digits) {
    std::string text = std::string(digits.substr(0, 5)) + "." + std::string(digits.substr(5));
    for (char& c : text) {
        if (c != '0') break;
        c = ' ';
    }
    return text;
}

void take_frequency_sent(Panel& p, std::string_view command) {
    if (!frequency_answer(std::string(command) + ";")) return;
    std::string_view digits = command.substr(2);
    bool vfo_b = command[1] == 'B';
    (vfo_b ? p.radio.vfo_b_hz : p.radio.vfo_a_hz) = std::stoll(std::string(digits));
    if (vfo_b != split_on(p.radio.vfo_b)) return;
    p.radio.frequency_hz = text_to_number(digits);
    p.radio.frequency_text = frequency_display_text(digits);
}

void restore_frequency(Panel& p, bool vfo_b, long long hz) {
    (vfo_b ? p.radio.vfo_b_hz : p.radio.vfo_a_hz) = hz;
    if (vfo_b != split_on(p.radio.vfo_b)) return;
    std::string digits = zero_padded(hz, 11);
    p.radio.frequency_hz = static_cast<int>(hz);
    p.radio.frequency_text = frequency_display_text(digits);
    // The band keys start from the band the radio stayed on.
    find_band(p.bands, hz, p.radio.mode);
    move_to(p, kFrequencyAt);
    draw_text(p, p.radio.frequency_text + std::string(13, ' '));
}

void handle_frequency_reply(Panel& p) {
    // "FA" or "FB", eleven digits of hertz, ";": anything else (line noise,
    // half an answer) is neither taken for the radio nor shown, stored or
    // tuned to.
    if (!frequency_answer(p.link.reply)) return;
    if (!p.link.connected) {
        // A port that echoes what it is sent has no radio behind it.
        if (!read_radio_settings(p)) return;
        play_clip(p, "connected");
        p.link.connected = true;
        return;
    }
    std::string digits = mid(p.link.reply, 3, 11);
    FrequencyAnswer answer{p.link.reply.starts_with(radio::answer_vfo_b), std::stoll(digits)};
    p.link.last_frequency_reply = answer;
    (answer.vfo_b ? p.radio.vfo_b_hz : p.radio.vfo_a_hz) = answer.hz;
    store_band_memory(p.bands, p.link, p.radio);
    p.radio.frequency_hz = text_to_number(digits);
    std::string text = frequency_display_text(digits);
    move_to(p, kVfoMarkAt);
    if (split_on(p.radio.vfo_b)) draw_text(p, "B   ");
    if (p.radio.vfo_b == Split::just_on) {
        play_clip(p, "split");
        p.radio.vfo_b = Split::on;
    }
    if (!split_on(p.radio.vfo_b)) draw_text(p, "    ");
    move_to(p, kFrequencyAt);
    draw_text(p, text + std::string(13, ' '));
    p.radio.frequency_text = text;
    p.link.reply_pending = false;
    p.link.reply.clear();
}

}  // namespace pelora
