#include "keys/key_dispatcher.h"

#include "core/clip_file.h"
#include "core/debug_log.h"
#include "core/voice.h"
#include "keys/answers.h"
#include "keys/levels.h"
#include "keys/mode.h"
#include "keys/recall.h"
#include "keys/tuning.h"
#include "keys/vk.h"
#include "link/switches.h"
#include "link/transport.h"
#include "memory/band_memory.h"
#include "memory/records.h"
#include "radio/commands.h"
#include "radio/radio_profile.h"
#include "speech/announcements.h"
#include "speech/numbers.h"

namespace pelora {

namespace {

bool is_digit_key(int key) { return key >= vk::digit_0 && key <= vk::digit_9; }

// A screen reader's own keys: while one is down no key acts (its chords,
// Insert+F or Caps Lock+F, are the screen reader's).
bool blocks_other_keys(int key) {
    return key == vk::ctrl || key == vk::insert || key == vk::windows || key == vk::caps_lock;
}

// The entries that take digits and Enter: only one is open at a time, so
// no digit meant for one lands in another.
enum class Entry { none, frequency, tone, menu, channel };

// The entry a key opens when it acts (I only in FM; E, N, C and G only once
// the radio has answered).
Entry entry_opened_by(const Panel& p) {
    if (p.entry.key == 'I') return is_fm(p.radio.mode) ? Entry::tone : Entry::none;
    if (!p.link.connected) return Entry::none;
    if (p.entry.key == 'E') return Entry::frequency;
    if (p.entry.key == 'N') return Entry::menu;
    if (p.entry.key == 'C' || p.entry.key == 'G') return Entry::channel;
    return Entry::none;
}

bool in_menu_entry(const KeyEntry& e) {
    return e.adjust_state == AdjustState::menu_number || e.adjust_state == AdjustState::menu_value;
}

// The channel entry abandoned: the bank goes back to 0.
void end_channel_entry(KeyEntry& e) {
    e.channel_entry = ChannelEntry::none;
    e.channel_bank = 0;
    e.bank_digit_next = false;
}

// Ends every open entry but `keep`, with nothing sent; true when one was open.
bool end_entries(Panel& p, Entry keep) {
    bool ended = false;
    KeyEntry& e = p.entry;
    if (keep != Entry::frequency && e.freq_entry) {
        e.freq_entry = false;
        ended = true;
    }
    if (keep != Entry::tone && e.tone_entry) {
        e.tone_entry = false;
        e.tone_digits.clear();
        ended = true;
    }
    if (keep != Entry::menu && in_menu_entry(e)) {
        e.adjust_state = AdjustState::none;
        ended = true;
    }
    if (keep != Entry::channel && (e.channel_entry != ChannelEntry::none || e.bank_digit_next)) {
        end_channel_entry(e);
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
    p.entry.adjust_state = AdjustState::none;
    speak_mode(p);
    speak_frequency(p);
    // A tone is said only with its number: never one the radio's state
    // does not back.
    if (p.radio.ctcss_on && p.radio.ctcss_tone) speak_tone(p, *p.radio.ctcss_tone);
}

void band_key(Panel& p) {
    if (p.entry.channel_entry != ChannelEntry::none) {
        play_clip(p, "bank");
        p.entry.bank_digit_next = true;
        return;
    }
    p.entry.adjust_state = AdjustState::band;
    play_clip(p, "band");
    speak_band(p);
    store_band_memory(p.bands, p.link, p.radio);
}

void extended_command_key(Panel& p) {
    play_clip(p, "extcm");
    if (p.entry.adjust_state == AdjustState::extended) {
        p.entry.adjust_state = AdjustState::none;
        play_clip(p, "off");
    } else {
        p.entry.adjust_state = AdjustState::extended;
        play_clip(p, "on");
    }
}

// X then any key: M swaps the two FM modes; every key re-announces the mode.
void extended_command(Panel& p) {
    if (p.entry.key == 'M') {
        if (p.radio.mode == Mode::fm_narrow)
            p.radio.mode = Mode::fm;
        else if (p.radio.mode == Mode::fm)
            p.radio.mode = Mode::fm_narrow;
    }
    set_mode(p);
    speak_mode(p);
    p.entry.adjust_state = AdjustState::none;
}

void six_metre_key(Panel& p) {
    if (!band_offered(p, Band::m6)) return play_clip(p, "invalid");
    store_band_memory(p.bands, p.link, p.radio);
    p.bands.band = Band::m6;
    recall_band_memory(p);
    p.entry.adjust_state = AdjustState::none;
}

void level_key(Panel& p) {
    if (p.radio.level_select == LevelChoice::none) return play_clip(p, "nolev");
    p.entry.adjust_state = AdjustState::level;
    bool blanker = p.radio.level_select == LevelChoice::noise_blanker;
    play_clip(p, blanker ? "nb" : "nr");
    play_clip(p, "lev");
    const std::optional<int>& level = blanker ? p.radio.nb_level : p.radio.nr_level;
    if (level) speak_number(p, *level);
}

// A key that chooses what the arrows change says its value too.
constexpr ClipName kAfGainWord = "ag", kRfGainWord = "rf";

void gain_key(Panel& p, AdjustState state, ClipName name, int value) {
    p.entry.adjust_state = state;
    play_clip(p, name);
    speak_number(p, value);
}

// Keys the key table lets go on to the end step by design; any other key
// that gets there has no function.
bool goes_on_by_design(int key) {
    return key == 'C' || key == 'G' || key == 'E' || key == 'V' || key == 'K' || key == vk::f7 ||
           key == vk::up || key == vk::down || is_tuning_key(key);
}

// The key table, rows in the order of testing. Returns when a row stops
// the key; a key that no row stops reaches the end step.
void walk_key_table(Panel& p) {
    const int key = p.entry.key;
    // Keys that only answer: they end no entry and need no radio.
    if (key == vk::space) return say_again(p);
    if (key == 'J') return speak_utc_time(p);
    if (p.entry.help_topic && is_digit_key(key)) return help_topic_digit(p);
    if (key != 'H') p.entry.help_topic.reset();
    if (key == 'U') {
        if (p.bands.browse_bank) return recall_next_channel(p);
        return play_clip(p, "nobrowse");
    }
    if (key != 'S' && key != 'F') p.bands.browse_bank.reset();
    if (key == vk::escape) return play_clip(p, end_entries(p, Entry::none) ? "entcan" : "noentry");
    if (Entry opened = entry_opened_by(p); opened != Entry::none) end_entries(p, opened);
    if (key == 'H') {
        end_entries(p, Entry::none);
        return help_key(p);
    }
    if (key == 'L') return level_key(p);
    if (key == 'K' && toggle_keyer_practice(p)) return;
    if (key == 'I' && is_fm(p.radio.mode)) return toggle_ctcss(p);
    if (key == vk::enter && p.entry.tone_entry && !p.entry.freq_entry) return finish_ctcss_entry(p);
    if (!is_digit_key(key) && key != 'B' && p.entry.channel_entry != ChannelEntry::none) end_channel_entry(p.entry);
    if (key == 'Q') {
        p.main_window.running = false;
        play_clip(p, "quit");
        return;
    }
    if (!p.link.connected) return play_clip(p, "nc");
    if (key == 'I') {
        // The tone is an FM setting.
        play_clip(p, "ctcss");
        return play_clip(p, "notmode");
    }
    if (key == 'N') {
        p.entry.adjust_state = AdjustState::menu_number;
        p.entry.menu_number.clear();
        return play_clip(p, "mn");
    }
    if (key == 'O') return speak_options(p);
    if (key == 'A') return gain_key(p, AdjustState::af_gain, kAfGainWord, p.radio.af_gain);
    if (key == 'C') {
        p.entry.channel_entry = ChannelEntry::save;
        play_clip(p, "sch");
    }
    if (key == 'G') {
        p.entry.channel_bank = 0;
        p.entry.bank_digit_next = false;
        p.entry.channel_entry = ChannelEntry::recall;
        play_clip(p, "gch");
    }
    if (key == 'E') start_frequency_entry(p);
    if (key == vk::full_stop) {
        p.entry.entry_point = true;
        p.entry.entry_zeros.clear();
        return play_clip(p, "point");
    }
    if (key == vk::enter && p.entry.adjust_state == AdjustState::menu_number) return finish_menu_number(p);
    if (key == vk::enter && p.entry.adjust_state == AdjustState::menu_value) return finish_menu_value(p);
    if (key == vk::enter) {
        if (p.entry.freq_entry) return finish_frequency_entry(p);
        return play_clip(p, "noentry");
    }
    if (key == 'V' && !toggle_split(p)) return;
    if (key == 'Z') {
        play_clip(p, "0");
        play_clip(p, "ok");
        if (p.radio.mode == Mode::cw)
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
        case vk::f6: return speak_split(p);
        default: break;
    }
    if (key == vk::f7) toggle_processor(p);
    if (key == vk::f8) return toggle_vox(p);
    if (key == vk::f9) return speak_tone_status(p);
    if (key == vk::f12) return toggle_tuner(p);
    if (key == vk::minus && p.entry.adjust_state == AdjustState::band && p.config.top_band != Band::m10)
        return six_metre_key(p);
    if (is_digit_key(key)) {
        if (!handle_digit_key(p)) play_clip(p, "noentry");
        if (!in_menu_entry(p.entry)) p.entry.adjust_state = AdjustState::none;
        return;
    }
    if (key == 'F') return speak_frequency_key(p);
    if (key == 'P') {
        play_clip(p, "Power");
        p.entry.adjust_state = AdjustState::power;
        return speak_power(p);
    }
    if (key == vk::f11) return start_mic_gain_metering(p);
    if (key == 'R') return gain_key(p, AdjustState::rf_gain, kRfGainWord, p.radio.rf_gain);
    if (key == 'S') return p.radio.swr_mode ? speak_swr(p) : s_meter_key(p);
    if (key == 'T') return tune_key(p);
    if (key == 'B') return band_key(p);
    if (key == 'W') {
        // The filter width is set in SSB and CW only: in AM and FM the key
        // says so and the arrows keep what they changed.
        if (!is_ssb(p.radio.mode) && p.radio.mode != Mode::cw) {
            play_clip(p, "bw");
            return play_clip(p, "notmode");
        }
        p.entry.adjust_state = AdjustState::filter_width;
        return speak_filter_width(p);
    }
    if (key == 'X') return extended_command_key(p);
    if (p.entry.adjust_state == AdjustState::extended) return extended_command(p);
    if (key == 'M') return next_mode(p);
    const int hz_before = p.radio.frequency_hz;
    if (key == vk::up) step_up(p);
    if (key == vk::down) step_down(p);
    bool tuning_state =
        p.entry.adjust_state == AdjustState::none || p.entry.adjust_state == AdjustState::filter_width;
    if (!goes_on_by_design(key)) play_clip(p, "nofunc");
    // A tuning key while the arrows adjust a level does nothing.
    else if (is_tuning_key(key) && !tuning_state) play_clip(p, "notmode");
    if (tuning_state) tune_by_key(p, hz_before);
}

}  // namespace

void handle_key_down(Panel& p, int key_code) {
    KeyEntry& e = p.entry;
    // interrupt=1: a new key cuts what is being said, as screen readers do
    // (a screen reader's own chord too); the auto-repeat of a held key does not.
    if (p.config.interrupt && !(e.key_held && *e.key_held == key_code)) cut_speech(p);
    // A key-down of the key that is down is the keyboard's auto-repeat; the
    // next key pressed before the last one is released (typing at speed)
    // acts. While Ctrl, Insert or the Windows key is down (a screen reader's
    // own commands) no key acts.
    if (e.key_held && (*e.key_held == key_code || blocks_other_keys(*e.key_held))) return;
    e.key = key_code;
    if (e.key == vk::shift) return;
    e.key_held = key_code;
    if (p.config.debug_log) write_debug_line(p, key_line(key_code));
    if (p.radio.swr_mode && e.key != 'T' && e.key != 'S') return play_clip(p, "ton");
    e.key = normalise(e.key);
    p.link.command.clear();
    p.link.refusal_invalid = false;
    ++p.link.key_presses;
    if (blocks_other_keys(e.key)) return;
    // D, then a key: what the key does, and nothing else.
    if (e.describe_next) {
        e.describe_next = false;
        return describe_key(p, e.key);
    }
    if (e.key == 'D') {
        e.describe_next = true;
        return play_clip(p, "desc");
    }
    bool ended = false;
    if (e.adjust_state == AdjustState::keyer && e.key != 'K' && e.key != vk::up && e.key != vk::down) {
        end_keyer_practice(p);
        ended = true;
    }
    if (alc_metering(p.radio.alc_mode) && e.key != vk::up && e.key != vk::down) {
        stop_mic_gain_metering(p);
        if (e.key == vk::f11) return;
        ended = true;
    }
    // Escape that ended keyer practice or the metering has done its work.
    if (ended && e.key == vk::escape) return;
    walk_key_table(p);
}

void handle_key_up(Panel& p, int key_code) {
    const std::optional<int>& held = p.entry.key_held;
    if (held && (*held == key_code || blocks_other_keys(*held))) p.entry.key_held.reset();
}

void switch_split(Panel& p, bool on) {
    p.radio.vfo_b = on ? Split::just_on : Split::off;
    if (on) {
        // VFO B starts on the frequency VFO A is on.
        const long long hz = p.radio.frequency_hz;
        send(p, radio::transmit_vfo_b);
        send(p, radio::tune_vfo_b(hz));
        return;
    }
    send(p, profile(p).receive);
    send_simplex(p);
    BandRecord& record = p.bands.band_memory[*p.bands.band];
    record.tone = p.radio.ctcss_tone;
    send(p, radio::tune(record.vfo_a_hz));
}

bool toggle_split(Panel& p) {
    if (!split_allowed(p.bands.band)) {
        play_clip(p, "split");
        play_clip(p, "invalid");
        return false;
    }
    p.entry.adjust_state = AdjustState::none;
    bool on = !split_on(p.radio.vfo_b);
    switch_split(p, on);
    if (on) return true;
    play_clip(p, "split");
    play_clip(p, "off");
    return true;
}

bool fm_allowed(const std::optional<Band>& band, long long frequency_hz) {
    // FM is offered on the 10 m band and above only; outside the plan, from
    // 27 MHz up.
    constexpr long long kLowestFmHz = 27000000;
    return band ? band_index(*band) >= band_index(Band::m10) : frequency_hz >= kLowestFmHz;
}

bool split_allowed(const std::optional<Band>& band) { return band.has_value(); }

void next_mode(Panel& p) {
    Mode& mode = p.radio.mode;
    switch (mode) {
        case Mode::lsb: mode = Mode::usb; break;
        case Mode::usb: mode = Mode::cw; break;
        case Mode::cw: mode = Mode::am; break;
        case Mode::am: mode = fm_allowed(p.bands.band, p.radio.frequency_hz) ? Mode::fm_narrow : Mode::lsb; break;
        case Mode::fm_narrow:
        case Mode::fm: mode = Mode::lsb; break;
    }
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
    static constexpr std::pair<bool RadioSettings::*, ClipName> kFeatures[] = {
        {&RadioSettings::preamp_on, "preamp"},      {&RadioSettings::attenuator_on, "at"},
        {&RadioSettings::noise_blanker_on, "nb"},   {&RadioSettings::noise_reduction_on, "nr"},
        {&RadioSettings::notch_on, ""},             {&RadioSettings::processor_on, "spc"},
        {&RadioSettings::break_in_on, "bkin"},      {&RadioSettings::vox_on, "vox"},
    };
    for (const auto& [state, clip] : kFeatures) {
        if (p.radio.*state) {
            play_clip(p, clip.empty() ? notch_name(p) : clip);
            play_clip(p, "on");
        }
    }
    play_clip(p, "tuner");
    play_clip(p, "is");
    play_clip(p, p.radio.tuner_on ? "on" : "off");
}

void toggle_tuner(Panel& p) {
    p.radio.swr_said = false;
    play_clip(p, "tuner");
    if (!p.radio.tuner_on) {
        send(p, radio::tuner_on);
        play_clip(p, "on");
        p.radio.tuner_on = true;
    } else {
        send(p, radio::tuner_off);
        play_clip(p, "off");
        p.radio.tuner_on = false;
    }
}

}  // namespace pelora
