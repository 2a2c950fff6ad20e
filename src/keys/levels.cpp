#include "keys/levels.h"

#include "core/screen.h"
#include "core/voice.h"
#include "keys/mode.h"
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

void query(Panel& p, std::string_view command) {
    send(p, command);
    pause(p);
    read_reply(p);
}

// The number in the k characters after the letters' first occurrence;
// with the letters absent the characters near the start of the reply are
// read, which normally gives 0.
int value_after(const Panel& p, std::string_view letters, int k) {
    int at = find_text(p.link.reply, letters);
    return text_to_number(mid(p.link.reply, at + static_cast<int>(letters.size()), k));
}


// The longest menu value the radios take; a longer one is a typing slip,
// which the radio would refuse or take cut short.
constexpr std::size_t kMaxMenuValueDigits = 8;

// The tone that was on before keyer practice, on again with its mode.
void restore_saved_tone(Panel& p) {
    if (p.radio.saved_tone == "999") return;
    p.radio.ctcss_tone = p.radio.saved_tone;
    p.radio.saved_tone = "999";
    switch_tone_on_again(p);
    draw_status_line(p);
}

}  // namespace

void send_af_gain(Panel& p) { send(p, set_command(profile(p).af_gain, p.radio.af_gain)); }
void send_rf_gain(Panel& p) { send(p, set_command(profile(p).rf_gain, p.radio.rf_gain)); }
void send_mic_gain(Panel& p) { send(p, set_command(profile(p).mic_gain, p.radio.mic_gain)); }
void send_keyer_speed(Panel& p) { send(p, set_command(profile(p).keyer_speed, p.radio.keyer_speed)); }

void send_power(Panel& p) {
    send(p, radio::power(p.radio.power_watts));
    if (p.radio.power_quiet != 1) speak_power(p);
}

bool toggle_keyer_practice(Panel& p) {
    play_clip(p, "ks");
    if (p.entry.adjust_state == 11) {
        p.entry.adjust_state = 0;
        p.radio.mode = p.radio.saved_mode;
        set_mode(p);
        play_clip(p, "off");
        speak_keyer_speed(p);
        if (p.radio.break_in_on == 1) send(p, profile(p).break_in.on);
        restore_saved_tone(p);
        return true;
    }
    p.radio.saved_mode = p.radio.mode;
    // CW switches the tone off; a repeater's tone comes back with the mode.
    p.radio.saved_tone = p.radio.ctcss_on == 1 ? p.radio.ctcss_tone : Text("999");
    p.radio.mode = 3;
    set_mode(p);
    p.entry.adjust_state = 11;
    read_level(p, profile(p).keyer_speed, p.radio.keyer_speed, p.radio.keyer_speed_read);
    play_clip(p, "on");
    send(p, profile(p).break_in.off);  // no transmitting while practising
    speak_keyer_speed(p);
    return false;
}

void end_keyer_practice(Panel& p) {
    p.entry.adjust_state = 0;
    p.radio.mode = p.radio.saved_mode;
    set_mode(p);
    if (p.radio.break_in_on == 1) send(p, profile(p).break_in.on);
    restore_saved_tone(p);
}

void start_mic_gain_metering(Panel& p) {
    play_clip(p, "micgain");
    p.entry.adjust_state = 12;
    p.link.tick_count = 0;
    play_clip(p, "lev");
    const RadioProfile& model = profile(p);
    read_level(p, model.mic_gain, p.radio.mic_gain, p.radio.mic_gain_read);
    p.radio.alc_peak = 0;
    // The ALC meter chosen, then the meters read: a meter choice has no answer.
    send(p, model.alc.choose);
    query(p, model.meters_query);
    p.radio.alc_peak = calibrate(model.alc.cal, value_after(p, model.alc.letters, model.alc.digits));
    p.radio.alc_mode = -1;
    speak_alc_level(p);
    pause(p);
    p.radio.alc_peak = 0;
    p.radio.alc_mode = 1;
}

void stop_mic_gain_metering(Panel& p) {
    p.radio.alc_mode = -1;
    play_clip(p, "micgain");
    play_clip(p, "lev");
    if (p.radio.mic_gain_read == 1) {
        p.radio.alc_peak = p.radio.mic_gain;
        speak_alc_level(p);
    } else {
        play_clip(p, "noread");
    }
    p.radio.alc_mode = 0;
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
    p.entry.adjust_state = 9;
    auto wanted = static_cast<std::size_t>(profile(p).menu_digits);
    if (p.entry.menu_number.size() == wanted) {
        play_clip(p, "mp");
        p.entry.menu_value.clear();
    } else {
        play_clip(p, "invalid");
        p.entry.adjust_state = 0;
    }
}

void finish_menu_value(Panel& p) {
    p.link.poll_suspended = true;
    const RadioProfile& model = profile(p);
    std::string item = "EX" + p.entry.menu_number.str();
    if (p.entry.menu_value.empty()) {
        pause(p);
        read_reply(p);  // whatever the polling left waiting
        query(p, item + std::string(model.menu_read_filler));
        std::string answer = p.link.reply.str();
        int ex = find_text(answer, "EX");
        if (ex > 0) answer = from(answer, ex);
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
        send(p, item + std::string(model.menu_set_filler) + p.entry.menu_value.str());
        play_clip(p, "ok");
    }
    p.entry.adjust_state = 0;
    p.link.poll_suspended = false;
}

void tune_key(Panel& p) {
    play_clip(p, "tune.wav");
    send(p, profile(p).swr.choose);
    if (p.radio.tuner_on == 0 && p.config.tuner_mode != 1) {
        send(p, radio::tuner_on);
        p.radio.tuner_on = 1;
        p.radio.swr_said = 0;
        p.radio.swr_reading = 1;
    }
    if (p.radio.swr_mode == 0) {
        p.radio.swr_mode = 1;
        p.radio.swr_reading = 1;
        play_clip(p, "on.wav");
        if (p.config.tuner_mode == 0) {
            send(p, radio::tuner_start);
            return;
        }
        if (p.config.tuner_mode == 2) {
            send(p, radio::tuner_start);
            for (int i = 0; i < 21; ++i) pause(p);  // the tuner's own tuning time
            play_clip(p, "ok");
            send(p, radio::tuner_on);
        }
        if (p.config.tuner_mode == 1 && p.radio.tuner_on == 0) {
            play_clip(p, "atu");
            play_clip(p, "off");
        }
        // A 5 W AM carrier to tune on.
        send(p, radio::tune_power);
        send(p, p.radio.mode_command_am);
        send(p, radio::transmit_tune);
        return;
    }
    p.radio.swr_mode = 0;
    p.radio.swr_reading = 0;
    play_clip(p, "off.wav");
    if (p.config.swr_speech == 2) p.config.swr_speech = 1;
    if (p.config.tuner_mode == 0) {
        send(p, radio::tuner_on);
        return;
    }
    send(p, radio::receive);
    for (int i = 0; i < 5; ++i) pause(p);
    p.radio.power_quiet = 1;
    send_power(p);
    p.radio.power_quiet = 0;
    set_mode(p);
}

void toggle_ctcss(Panel& p) {
    if (p.radio.ctcss_on == 1 || p.entry.tone_entry == 1) {
        send(p, profile(p).tone.off);
        p.radio.ctcss_on = 0;
        p.entry.tone_entry = 0;
        p.radio.ctcss_tone = "999";
        draw_status_line(p);
        play_clip(p, "ctcss");
        play_clip(p, "off");
        return;
    }
    play_clip(p, "ec");
    p.entry.tone_entry = 1;
    p.entry.tone_digits.clear();
}

void tone_digit(Panel& p) {
    p.entry.tone_digits += static_cast<char>(p.entry.key);
    play_clip(p, digit_clip(p.entry.key - '0'));
}

void finish_ctcss_entry(Panel& p) {
    p.entry.tone_entry = 0;
    int n = text_to_number(p.entry.tone_digits);
    // A refused number sets nothing: no tone was on when the entry began.
    if (p.entry.tone_digits.size() != 2 || !all_digits(p.entry.tone_digits) || n > 42) {
        play_clip(p, "invalid");
        return;
    }
    play_clip(p, "ctcss");
    play_clip(p, "on");
    p.radio.ctcss_on = 1;
    p.radio.ctcss_tone = "0" + p.entry.tone_digits;
    std::string number = right(p.radio.ctcss_tone, 2);
    send(p, "TN" + number);
    if (n < 42) send(p, "CN" + number);
    send(p, profile(p).tone.on);
    draw_status_line(p);
}

void switch_tone_on_again(Panel& p) {
    std::string number = right(p.radio.ctcss_tone, 2);
    int n = text_to_number(number);
    // A tone field beyond the radio's tones (a memory file edited by hand)
    // is no tone: nothing malformed reaches the radio.
    if (p.radio.ctcss_tone.size() != 3 || !all_digits(p.radio.ctcss_tone) || n > 42) {
        p.radio.ctcss_on = 0;
        p.radio.ctcss_tone = "999";
        return;
    }
    p.radio.ctcss_on = 1;
    // "CN" takes the CTCSS numbers 00-41; tone 42 is set by "TN" alone, as
    // its entry set it.
    send(p, (n < 42 ? "CN" : "TN") + number);
    send(p, profile(p).tone.on);
    play_clip(p, "ctcss");
    play_clip(p, mid(p.radio.ctcss_tone, 2, 1));
    play_clip(p, mid(p.radio.ctcss_tone, 3, 1));
}

}  // namespace pelora
