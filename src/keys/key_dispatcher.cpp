#include "keys/key_dispatcher.h"

#include "core/clip_file.h"
#include "core/debug_log.h"
#include "core/voice.h"
#include "keys/levels.h"
#include "keys/mode.h"
#include "keys/recall.h"
#include "keys/tuning.h"
#include "keys/vk.h"
#include "link/switches.h"
#include "link/transport.h"
#include "memory/band_memory.h"
#include "memory/channels.h"
#include "radio/commands.h"
#include "radio/radio_profile.h"
#include "speech/announcements.h"
#include "speech/numbers.h"

namespace pelora {

namespace {

bool is_digit_key(int key) { return key >= vk::digit_0 && key <= vk::digit_9; }

bool blocks_other_keys(int key) { return key == vk::ctrl || key == vk::insert || key == vk::windows; }

// The entries that take digits and Enter: only one is open at a time, so
// no digit meant for one lands in another.
enum class Entry { none, frequency, tone, menu, channel };

// The entry a key opens when it acts (I only in FM; E, N, C and G only once
// the radio has answered).
Entry entry_opened_by(const Panel& p) {
    if (p.entry.key == 'I') return p.radio.mode == 5 || p.radio.mode == 7 ? Entry::tone : Entry::none;
    if (!p.link.connected) return Entry::none;
    if (p.entry.key == 'E') return Entry::frequency;
    if (p.entry.key == 'N') return Entry::menu;
    if (p.entry.key == 'C' || p.entry.key == 'G') return Entry::channel;
    return Entry::none;
}

// Ends every open entry but `keep`, with nothing sent; true when one was open.
bool end_entries(Panel& p, Entry keep) {
    bool ended = false;
    if (keep != Entry::frequency && p.entry.freq_entry != 0) {
        p.entry.freq_entry = 0;
        ended = true;
    }
    if (keep != Entry::tone && p.entry.tone_entry != 0) {
        p.entry.tone_entry = 0;
        p.entry.tone_digits.clear();
        ended = true;
    }
    if (keep != Entry::menu && (p.entry.adjust_state == 8 || p.entry.adjust_state == 9)) {
        p.entry.adjust_state = 0;
        ended = true;
    }
    if (keep != Entry::channel && (p.entry.channel_entry != 0 || p.entry.channel_bank == -1)) {
        p.entry.channel_entry = 0;
        p.entry.channel_bank = 0;
        ended = true;
    }
    return ended;
}

// The key as typed, before normalisation: its code read as a character.
std::string key_line(int code) {
    if (code == vk::enter) return "C/R";
    if (code == vk::full_stop) return ".";
    std::string line(1, static_cast<char>(code));
    if (code >= vk::keypad_0 && code <= vk::keypad_9)
        line += " (" + std::to_string(code - vk::keypad_0) + ")";
    return line;
}

int normalise(int key) {
    if (key == vk::right_bracket) return vk::plus;
    if (key == vk::left_bracket) return vk::minus;
    if (key >= vk::keypad_0 && key <= vk::keypad_9) return key - vk::keypad_0 + vk::digit_0;
    if (key == vk::keypad_point) return vk::full_stop;
    return key;
}

void send(Panel& p, std::string_view command) {
    p.link.command = command;
    send_command(p);
}

// F: the mode, the frequency, and the tone when one is on.
void speak_frequency_key(Panel& p) {
    p.entry.adjust_state = 0;
    speak_mode(p);
    speak_frequency(p);
    if (p.radio.ctcss_on == 1) {
        play_clip(p, "ctcss");
        play_clip(p, mid(p.radio.ctcss_tone, 2, 1));
        play_clip(p, mid(p.radio.ctcss_tone, 3, 1));
    }
}

void band_key(Panel& p) {
    if (p.entry.channel_entry > 0) {
        play_clip(p, "bank");
        p.entry.channel_bank = -1;
        return;
    }
    p.entry.adjust_state = 1;
    play_clip(p, "band");
    speak_band(p);
    store_band_memory(p);
}

void extended_command_key(Panel& p) {
    play_clip(p, "extcm");
    if (p.entry.adjust_state == 14) {
        p.entry.adjust_state = 0;
        play_clip(p, "off");
    } else {
        p.entry.adjust_state = 14;
        play_clip(p, "on");
    }
}

// X then any key: M swaps the two FM modes; every key re-announces the mode.
void extended_command(Panel& p) {
    if (p.entry.key == 'M') {
        if (p.radio.mode == 5)
            p.radio.mode = 7;
        else if (p.radio.mode == 7)
            p.radio.mode = 5;
    }
    set_mode(p);
    speak_mode(p);
    p.entry.adjust_state = 0;
}

void six_metre_key(Panel& p) {
    store_band_memory(p);
    p.bands.band = 11;
    recall_band_memory(p);
    p.entry.adjust_state = 0;
}

void level_key(Panel& p) {
    if (p.radio.level_select <= 0) return;
    p.entry.adjust_state = 10;
    if (p.radio.level_select == 2) play_clip(p, "nb");
    if (p.radio.level_select == 3) play_clip(p, "nr");
    play_clip(p, "lev");
}

// The key table, rows in the order of testing. Returns when a row stops
// the key; a key that no row stops reaches the end step.
void walk_key_table(Panel& p) {
    const int key = p.entry.key;
    if (key == 'U') {
        if (p.bands.browse_bank != 99) recall_next_channel(p);
        return;
    }
    if (key != 'S' && key != 'F') p.bands.browse_bank = 99;
    if (key == vk::escape && end_entries(p, Entry::none)) return play_clip(p, "entcan");
    if (Entry opened = entry_opened_by(p); opened != Entry::none) end_entries(p, opened);
    if (key == 'L') return level_key(p);
    if (key == 'K' && toggle_keyer_practice(p)) return;
    if (key == 'I' && (p.radio.mode == 5 || p.radio.mode == 7)) return toggle_ctcss(p);
    if (key == vk::enter && p.entry.tone_entry == 1 && p.entry.freq_entry == 0) return finish_ctcss_entry(p);
    if (!is_digit_key(key) && key != 'B' && p.entry.channel_entry > 0) {
        p.entry.channel_entry = 0;
        p.entry.channel_bank = 0;
    }
    if (key == 'Q') {
        p.main_window.running = false;
        play_clip(p, "quit");
        return;
    }
    if (!p.link.connected) return play_clip(p, "nc");
    if (key == 'N') {
        p.entry.adjust_state = 8;
        p.entry.menu_number.clear();
        return play_clip(p, "mn");
    }
    if (key == 'O') return speak_options(p);
    if (key == 'A') {
        p.entry.adjust_state = 7;
        return play_clip(p, "ag");
    }
    if (key == 'C') {
        p.entry.channel_entry = 1;
        play_clip(p, "sch");
    }
    if (key == 'G') {
        p.entry.channel_bank = 0;
        p.entry.channel_entry = 2;
        play_clip(p, "gch");
    }
    if (key == 'E') start_frequency_entry(p);
    if (key == vk::full_stop) {
        p.entry.entry_point = 1;
        p.entry.entry_zeros.clear();
        return play_clip(p, "point");
    }
    if (key == vk::enter && p.entry.adjust_state == 8) return finish_menu_number(p);
    if (key == vk::enter && p.entry.adjust_state == 9) return finish_menu_value(p);
    if (key == vk::enter && p.entry.entry_mhz != 999) {
        if (p.entry.freq_entry != 0) finish_frequency_entry(p);
        return;
    }
    if (key == 'V' && !toggle_split(p)) return;
    if (key == 'Z') {
        play_clip(p, "0");
        play_clip(p, "ok");
        if (p.radio.mode == 3)
            send(p, radio::cw_zero_beat);
        else
            zero_frequency(p);
        return;
    }
    switch (key) {
        case vk::f1: return toggle_preamp(p);
        case vk::f2: return toggle_attenuator(p);
        case vk::f3: return toggle_noise_blanker(p);
        case vk::f4: return toggle_noise_reduction(p);
        case vk::f5: return toggle_notch(p);
        case vk::f6: return;
        default: break;
    }
    if (key == vk::f7) toggle_processor(p);
    if (key == vk::f8) return toggle_vox(p);
    if (key == vk::f12) return toggle_tuner(p);
    if (key == vk::minus && p.entry.adjust_state == 1 && p.config.top_band_code != "1") return six_metre_key(p);
    if (is_digit_key(key)) {
        handle_digit_key(p);
        if (p.entry.adjust_state != 8 && p.entry.adjust_state != 9) p.entry.adjust_state = 0;
        return;
    }
    if (key == 'H') play_clip_async(p, "help.wav");
    if (key == 'F') return speak_frequency_key(p);
    if (key == 'P') {
        play_clip(p, "Power");
        p.entry.adjust_state = 3;
        return speak_power(p);
    }
    if (key == vk::f11) return start_mic_gain_metering(p);
    if (key == 'R') {
        play_clip(p, "rf");
        p.entry.adjust_state = 4;
        return;
    }
    if (key == 'S') return p.radio.swr_mode == 1 ? speak_swr(p) : s_meter_key(p);
    if (key == 'T') return tune_key(p);
    if (key == 'B') return band_key(p);
    if (key == 'W') {
        if (p.radio.mode > 3) return;
        p.entry.adjust_state = 2;
        return speak_filter_width(p);
    }
    if (key == 'X') return extended_command_key(p);
    if (p.entry.adjust_state == 14) return extended_command(p);
    if (key == 'M') return next_mode(p);
    if (key == vk::up) step_up(p);
    if (key == vk::down) step_down(p);
    if (p.entry.adjust_state == 0 || p.entry.adjust_state == 2) tune_by_key(p);
}

}  // namespace

void handle_key_down(Panel& p, int key_code) {
    // A key-down of the key that is down is the keyboard's auto-repeat; the
    // next key pressed before the last one is released (typing at speed)
    // acts. While Ctrl, Insert or the Windows key is down (a screen reader's
    // own commands) no key acts.
    if (p.entry.key_held != 0 && (p.entry.key_held == key_code || blocks_other_keys(p.entry.key_held))) return;
    p.entry.key = key_code;
    if (p.entry.key == vk::shift) return;
    p.entry.key_held = key_code;
    if (p.config.debug_log == 1) write_debug_line(p, key_line(key_code));
    if (p.radio.swr_mode == 1 && p.entry.key != 'T' && p.entry.key != 'S') return play_clip(p, "ton");
    p.entry.key = normalise(p.entry.key);
    p.link.command.clear();
    if (p.entry.key == vk::ctrl || p.entry.key == vk::insert || p.entry.key == vk::windows) return;
    if (p.entry.adjust_state == 11 && p.entry.key != 'K' && p.entry.key != vk::up && p.entry.key != vk::down)
        end_keyer_practice(p);
    if (p.radio.alc_mode > 0 && p.entry.key != vk::up && p.entry.key != vk::down) {
        stop_mic_gain_metering(p);
        if (p.entry.key == vk::f11) return;
    }
    walk_key_table(p);
}

void handle_key_up(Panel& p, int key_code) {
    if (p.entry.key_held == key_code || blocks_other_keys(p.entry.key_held)) p.entry.key_held = 0;
}

void switch_split(Panel& p, bool on) {
    p.radio.vfo_b = on ? 1 : 0;
    if (on) {
        send(p, radio::transmit_vfo_b);
        return;
    }
    send(p, profile(p).receive);
    send_simplex(p);
    Text& record = p.bands.band_memory[static_cast<std::size_t>(p.bands.band)];
    std::string vfo_a = "F" + mid(record, 3, 12);
    record = mid(record, 1, 14) + mid(record, 15, 12) + band_tone_field(p);
    send(p, vfo_a);
}

bool toggle_split(Panel& p) {
    if (!split_allowed(p)) {
        play_clip(p, "split");
        play_clip(p, "invalid");
        return false;
    }
    p.entry.adjust_state = 0;
    bool on = p.radio.vfo_b == 0;
    switch_split(p, on);
    if (on) return true;
    // The end step's tuning command would put VFO A back on VFO B's spot.
    p.link.skip_next_send = true;
    play_clip(p, "split");
    play_clip(p, "off");
    return true;
}

bool fm_allowed(const Panel& p) {
    // FM is offered on the 10 m band and above only.
    return !(p.bands.band < 10 || (p.bands.band == kOutsideBands && p.radio.frequency_hz < 27000000));
}

bool split_allowed(const Panel& p) { return p.bands.band != kOutsideBands && p.bands.band >= 1 && p.bands.band <= 13; }

void next_mode(Panel& p) {
    p.radio.mode += 1;
    if (p.radio.mode > 5) p.radio.mode = 1;
    if (p.radio.mode == 5 && !fm_allowed(p)) p.radio.mode = 1;
    set_mode(p);
    speak_mode(p);
}

void s_meter_key(Panel& p) {
    speak_s_meter(p);
    p.link.reply.clear();
    p.link.reply_pending = false;
}

void speak_options(Panel& p) {
    play_clip(p, "options");
    static constexpr std::pair<int RadioSettings::*, ClipName> kFeatures[] = {
        {&RadioSettings::preamp_on, "preamp"}, {&RadioSettings::attenuator_on, "at"}, {&RadioSettings::noise_blanker_on, "nb"},
        {&RadioSettings::noise_reduction_on, "nr"}, {&RadioSettings::notch_on, "notch"}, {&RadioSettings::processor_on, "spc"},
        {&RadioSettings::break_in_on, "bkin"}, {&RadioSettings::vox_on, "vox"},
    };
    for (const auto& [state, clip] : kFeatures) {
        if (p.radio.*state != 0) {
            play_clip(p, clip);
            play_clip(p, "on");
        }
    }
    play_clip(p, "tuner");
    play_clip(p, "is");
    if (p.radio.tuner_on == 1) play_clip(p, "on");
    if (p.radio.tuner_on == 0) play_clip(p, "off");
}

void toggle_tuner(Panel& p) {
    p.radio.swr_said = 0;
    play_clip(p, "tuner");
    if (p.radio.tuner_on == 0) {
        send(p, radio::tuner_on);
        play_clip(p, "on");
        p.radio.tuner_on = 1;
    } else {
        send(p, radio::tuner_off);
        play_clip(p, "off");
        p.radio.tuner_on = 0;
    }
}

}  // namespace pelora
