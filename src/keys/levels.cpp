#include "keys/levels.h"

#include "core/screen.h"
#include "core/voice.h"
#include "keys/mode.h"
#include "link/answers.h"
#include "link/queries.h"
#include "link/switches.h"
#include "link/transport.h"
#include "radio/commands.h"
#include "radio/radio_profile.h"
#include "speech/announcements.h"
#include "speech/numbers.h"

namespace pelora {

namespace {

void send(Panel& p, std::string_view command) {
    p.link.command = command;
    send_command(p);
}

// The longest menu value the radios take; a longer one is a typing slip,
// which the radio would refuse or take cut short.
constexpr std::size_t kMaxMenuValueDigits = 8;

// Pauses of the tune key: the radio's tuner tuning on its own, and the
// carrier's end before the power and mode are set back.
constexpr int kTunerTuningPauses = 21;
constexpr int kCarrierEndPauses = 5;

// The tone that was on before keyer practice, on again with its mode.
void restore_saved_tone(Panel& p) {
    if (!p.radio.saved_tone) return;
    p.radio.ctcss_tone = p.radio.saved_tone;
    p.radio.saved_tone.reset();
    switch_tone_on_again(p);
    draw_status_line(p);
}

// A level is sent only as the radio gave it or as stepped from that.
void send_level(Panel& p, const Level& level, const std::optional<int>& value) {
    if (value) send(p, set_command(level, *value));
}

}  // namespace

void send_af_gain(Panel& p) { send(p, set_command(profile(p).af_gain, p.radio.af_gain)); }
void send_rf_gain(Panel& p) { send(p, set_command(profile(p).rf_gain, p.radio.rf_gain)); }
void send_mic_gain(Panel& p) { send_level(p, profile(p).mic_gain, p.radio.mic_gain); }
void send_keyer_speed(Panel& p) { send_level(p, profile(p).keyer_speed, p.radio.keyer_speed); }

void send_power(Panel& p, PowerWords words) {
    send(p, radio::power(p.radio.power_watts));
    if (words == PowerWords::spoken) speak_power(p);
}

bool toggle_keyer_practice(Panel& p) {
    play_clip(p, "ks");
    if (p.entry.adjust_state == AdjustState::keyer) {
        p.entry.adjust_state = AdjustState::none;
        p.radio.mode = p.radio.saved_mode;
        set_mode(p);
        play_clip(p, "off");
        speak_keyer_speed(p);
        if (p.radio.break_in_on) send(p, profile(p).break_in.on);
        restore_saved_tone(p);
        return true;
    }
    p.radio.saved_mode = p.radio.mode;
    // CW switches the tone off; a repeater's tone comes back with the mode.
    p.radio.saved_tone = p.radio.ctcss_on ? p.radio.ctcss_tone : std::nullopt;
    p.radio.mode = Mode::cw;
    set_mode(p);
    p.entry.adjust_state = AdjustState::keyer;
    read_level(p, profile(p).keyer_speed, p.radio.keyer_speed);
    play_clip(p, "on");
    send(p, profile(p).break_in.off);  // no transmitting while practising
    speak_keyer_speed(p);
    return false;
}

void end_keyer_practice(Panel& p) {
    p.entry.adjust_state = AdjustState::none;
    p.radio.mode = p.radio.saved_mode;
    set_mode(p);
    if (p.radio.break_in_on) send(p, profile(p).break_in.on);
    restore_saved_tone(p);
}

void start_mic_gain_metering(Panel& p) {
    play_clip(p, "micgain");
    p.entry.adjust_state = AdjustState::mic_gain;
    p.link.tick_count = 0;
    const RadioProfile& model = profile(p);
    read_level(p, model.mic_gain, p.radio.mic_gain);
    p.radio.alc_peak = 0;
    // The ALC meter chosen, then the meters read: a meter choice has no
    // answer. No reading reads as 0.
    send(p, model.alc.choose);
    bool silent = false;
    await_answer(p, model.meters_query, model.alc.letters, silent);
    p.radio.alc_peak = calibrate(model.alc.cal, read_meter(p.link.reply, model.alc).value);
    // The gain as the gain, the reading as ALC.
    if (p.radio.mic_gain)
        speak_number(p, *p.radio.mic_gain);
    else
        play_clip(p, "noread");
    play_clip(p, "alc");
    p.radio.alc_mode = AlcMode::level_only;
    speak_alc_level(p);
    pause(p);
    p.radio.alc_peak = 0;
    // "alc" has been said: the readings that follow are its numbers.
    p.radio.alc_mode = AlcMode::metering;
}

void stop_mic_gain_metering(Panel& p) {
    p.radio.alc_mode = AlcMode::level_only;
    play_clip(p, "micgain");
    play_clip(p, "lev");
    if (p.radio.mic_gain) {
        p.radio.alc_peak = *p.radio.mic_gain;
        speak_alc_level(p);
    } else {
        play_clip(p, "noread");
    }
    p.radio.alc_mode = AlcMode::off;
    p.radio.alc_peak = 0;
    play_clip(p, "off");
}

void menu_number_digit(Panel& p) {
    p.entry.menu_number += static_cast<char>(p.entry.key);
    play_clip(p, digit_clip(p.entry.key - '0'));
}

void menu_value_digit(Panel& p) {
    p.entry.menu_value += static_cast<char>(p.entry.key);
    play_clip(p, digit_clip(p.entry.key - '0'));
}

void finish_menu_number(Panel& p) {
    p.entry.adjust_state = AdjustState::menu_value;
    auto wanted = static_cast<std::size_t>(profile(p).menu_digits);
    if (p.entry.menu_number.size() == wanted) {
        play_clip(p, "mp");
        p.entry.menu_value.clear();
    } else {
        // Why: the model's menu numbers have that many digits.
        play_clip(p, "invalid");
        play_clip(p, digit_clip(profile(p).menu_digits));
        play_clip(p, "digits");
        p.entry.adjust_state = AdjustState::none;
    }
}

void finish_menu_value(Panel& p) {
    p.link.poll_suspended = true;
    const RadioProfile& model = profile(p);
    std::string item = "EX" + p.entry.menu_number.str();
    if (p.entry.menu_value.empty()) {
        pause(p);
        read_answers(p);  // whatever the polling left waiting
        bool silent = false;
        await_answer(p, item + std::string(model.menu_read_filler), item, silent);
        std::string answer = p.link.reply.str();
        int end = find_text(answer, ";");
        int first = model.menu_value_position;
        int last = end > 0 ? end - 1 : static_cast<int>(answer.size());
        for (char c : mid(answer, first, last - first + 1)) {
            if (c == '.')
                play_clip(p, "point");
            else if (c >= '0' && c <= '9')
                play_clip(p, digit_clip(c - '0'));
        }
    } else if (p.entry.menu_value.size() > kMaxMenuValueDigits) {
        play_clip(p, "invalid");
    } else {
        p.link.refusal_invalid = true;
        send(p, item + std::string(model.menu_set_filler) + p.entry.menu_value.str());
        play_clip(p, "ok");
    }
    p.entry.adjust_state = AdjustState::none;
    p.link.poll_suspended = false;
}

void tune_key(Panel& p) {
    const TunerMode tuner = p.config.tuner_mode;
    play_clip(p, "tune.wav");
    send(p, profile(p).swr.choose);
    if (!p.radio.tuner_on && tuner != TunerMode::carrier_only) {
        send(p, radio::tuner_on);
        p.radio.tuner_on = true;
        p.radio.swr_said = false;
        p.radio.swr_reading = true;
    }
    if (!p.radio.swr_mode) {
        p.radio.swr_mode = true;
        p.radio.swr_reading = true;
        play_clip(p, "on.wav");
        if (tuner == TunerMode::radio_tunes) {
            send(p, radio::tuner_start);
            return;
        }
        if (tuner == TunerMode::tune_then_carrier) {
            send(p, radio::tuner_start);
            for (int i = 0; i < kTunerTuningPauses; ++i) pause(p);
            play_clip(p, "ok");
            send(p, radio::tuner_on);
        }
        if (tuner == TunerMode::carrier_only && !p.radio.tuner_on) {
            play_clip(p, "atu");
            play_clip(p, "off");
        }
        // A 5 W AM carrier to tune on.
        send(p, radio::tune_power);
        send(p, radio::mode_am);
        send(p, radio::transmit_tune);
        return;
    }
    p.radio.swr_mode = false;
    p.radio.swr_reading = false;
    play_clip(p, "off.wav");
    if (tuner == TunerMode::radio_tunes) {
        send(p, radio::tuner_on);
        return;
    }
    send(p, radio::receive);
    for (int i = 0; i < kCarrierEndPauses; ++i) pause(p);
    send_power(p, PowerWords::silent);
    set_mode(p);
}

void toggle_ctcss(Panel& p) {
    if (p.radio.ctcss_on || p.entry.tone_entry) {
        send(p, profile(p).tone.off);
        p.radio.ctcss_on = false;
        p.entry.tone_entry = false;
        p.radio.ctcss_tone.reset();
        draw_status_line(p);
        play_clip(p, "ctcss");
        play_clip(p, "off");
        return;
    }
    play_clip(p, "ec");
    p.entry.tone_entry = true;
    p.entry.tone_digits.clear();
}

void tone_digit(Panel& p) {
    p.entry.tone_digits += static_cast<char>(p.entry.key);
    play_clip(p, digit_clip(p.entry.key - '0'));
}

void finish_ctcss_entry(Panel& p) {
    p.entry.tone_entry = false;
    // The radio's refusal of a typed tone is said as the panel's own.
    p.link.refusal_invalid = true;
    int n = text_to_number(p.entry.tone_digits);
    const RadioProfile& model = profile(p);
    // A number the model has no tone for sets nothing: no tone was on when
    // the entry began.
    if (p.entry.tone_digits.size() != 2 || !all_digits(p.entry.tone_digits) || !tone_tenths_hz(model, n)) {
        play_clip(p, "invalid");
        return;
    }
    speak_tone(p, n);
    play_clip(p, "on");
    p.radio.ctcss_on = true;
    p.radio.ctcss_tone = n;
    send(p, tone_command(model, n));
    if (squelch_tone(model, n)) send(p, squelch_command(model, n));
    send(p, model.tone.on);
    draw_status_line(p);
}

void switch_tone_on_again(Panel& p) {
    // A tone field the model has no tone for (a memory file edited by hand,
    // or kept from another model) is no tone: nothing the radio would refuse
    // is sent.
    const RadioProfile& model = profile(p);
    if (!p.radio.ctcss_tone || !tone_tenths_hz(model, *p.radio.ctcss_tone)) {
        p.radio.ctcss_on = false;
        p.radio.ctcss_tone.reset();
        return;
    }
    int n = *p.radio.ctcss_tone;
    p.radio.ctcss_on = true;
    // The tone squelch takes every tone but the 1750 Hz burst, which is set
    // by the tone command alone, as its entry set it.
    send(p, squelch_tone(model, n) ? squelch_command(model, n) : tone_command(model, n));
    send(p, model.tone.on);
    speak_tone(p, n);
}

}  // namespace pelora
