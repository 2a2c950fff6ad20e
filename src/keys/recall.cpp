#include "keys/recall.h"

#include "core/screen.h"
#include "core/text.h"
#include "core/voice.h"
#include "keys/levels.h"
#include "keys/mode.h"
#include "keys/tuning.h"
#include "keys/vk.h"
#include "link/switches.h"
#include "link/transport.h"
#include "memory/band_memory.h"
#include "memory/memory_file.h"
#include "memory/records.h"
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

}  // namespace

bool band_offered(const Panel& p, Band band) {
    if (p.config.top_band && band_index(band) > band_index(*p.config.top_band)) return false;
    return !p.link.profile || p.link.profile->bands.has(band);
}

bool frequency_offered(const Panel& p, long long hz) { return !p.link.profile || tunes(*p.link.profile, hz); }

void preamp_by_band(Panel& p, const std::optional<Band>& band) {
    p.radio.preamp_on = !(band && band_index(*band) >= band_index(Band::m20));
    toggle_preamp(p);
}

void recall_band_memory(Panel& p) {
    // Only bands of the plan have records.
    if (!p.bands.band) return;
    const Band band = *p.bands.band;
    const BandRecord record = p.bands.band_memory[band];
    // A record the model cannot tune (a memory file kept from another
    // radio) is not sent.
    if (!frequency_offered(p, record.vfo_a_hz) || (split_on(record.split) && !frequency_offered(p, record.vfo_b_hz))) {
        play_clip(p, "invalid");
        return;
    }
    if (split_on(p.radio.vfo_b) && record.split == Split::off) {
        play_clip(p, "split");
        play_clip(p, "off");
        send_simplex(p);
    }
    p.link.tick_count = 0;
    move_to(p, kModeAt);
    p.radio.mode = record.mode;
    p.radio.vfo_b = Split::off;
    send(p, radio::tune(record.vfo_a_hz));
    p.radio.vfo_b = record.split;
    if (split_on(p.radio.vfo_b)) {
        send(p, radio::tune_vfo_b(record.vfo_b_hz));
        play_clip(p, "split");
        send(p, radio::transmit_vfo_b);
        // Split is said: the next frequency answer does not say it again.
        p.radio.vfo_b = Split::on;
    }
    p.radio.ctcss_tone = record.tone;
    if (is_fm(p.radio.mode) && p.radio.ctcss_tone) {
        switch_tone_on_again(p);
    } else if (p.radio.ctcss_on && is_fm(p.radio.mode)) {
        // A band whose record has no tone: the radio's tone goes off too, as
        // set_mode switches it off in every other mode.
        send(p, profile(p).tone.off);
        p.radio.ctcss_on = false;
    }
    preamp_by_band(p, band);
    speak_band(p);
    set_mode(p);
}

void send_simplex(Panel& p) {
    send(p, radio::transmit_vfo_a);
    send(p, radio::receive_vfo_a);
}

void band_digit(Panel& p) {
    int d = p.entry.key - '0';
    std::optional<Band> band = band_of_index(d == 0 ? band_index(Band::m10) : d);
    if (!band || !band_offered(p, *band)) return play_clip(p, "invalid");
    p.bands.band = band;
    recall_band_memory(p);
}

void startup_tune(Panel& p) {
    const BandRecord record = p.bands.band ? p.bands.band_memory[*p.bands.band] : default_band(Band::m40);
    std::string digits = zero_padded(record.vfo_a_hz, 11);
    // Until the first answer the frequency is said in its start-up form:
    // the MHz without leading zeros, ".", six digits.
    std::string mhz = digits.substr(0, 5);
    std::size_t zeros = mhz.find_first_not_of('0');
    std::string start_text = (zeros == std::string::npos ? std::string() : mhz.substr(zeros)) + "." + digits.substr(5);
    p.radio.frequency_hz = static_cast<int>(record.vfo_a_hz);
    send(p, radio::tune(record.vfo_a_hz));
    p.radio.frequency_text = start_text;
    p.radio.mode = record.mode;
    p.radio.saved_mode = p.radio.mode;
    set_mode(p);
}

bool handle_digit_key(Panel& p) {
    KeyEntry& e = p.entry;
    if (e.key < '0' || e.key > '9') return false;
    if (e.adjust_state == AdjustState::none && !e.freq_entry && e.channel_entry == ChannelEntry::none &&
        !e.tone_entry)
        return false;
    int d = e.key - '0';
    p.link.command.clear();
    if (e.bank_digit_next) {
        e.channel_bank = d;
        e.bank_digit_next = false;
        play_clip(p, digit_clip(d));
        play_clip(p, "channel");
        return true;
    }
    if (e.adjust_state == AdjustState::menu_number) {
        menu_number_digit(p);
        return true;
    }
    bool taken = false;
    if (e.adjust_state == AdjustState::menu_value) {
        menu_value_digit(p);
        taken = true;
    }
    if (e.channel_entry == ChannelEntry::save) {
        save_channel(p, d);
        return true;
    }
    if (e.channel_entry == ChannelEntry::recall) {
        recall_channel(p, d);
        return true;
    }
    if (e.adjust_state == AdjustState::none && e.freq_entry) {
        frequency_digit(p);
        return true;
    }
    if (e.adjust_state == AdjustState::band) {
        band_digit(p);
        return true;
    }
    if (e.tone_entry) {
        tone_digit(p);
        return true;
    }
    return taken;
}

void save_channel(Panel& p, int slot) {
    const RadioSettings& r = p.radio;
    ChannelRecord channel;
    channel.split = split_on(r.vfo_b);
    channel.mode = r.mode;
    channel.band = p.bands.band;
    channel.vfo_a_hz = r.vfo_a_hz;
    channel.vfo_b_hz = channel.split ? r.vfo_b_hz : r.vfo_a_hz;
    // A tone is saved only while the radio's is on.
    if (r.ctcss_on) channel.tone = r.ctcss_tone;
    p.bands.channel_memory[static_cast<std::size_t>(p.entry.channel_bank * kSlotsPerBank + slot)] = channel;
    p.entry.channel_entry = ChannelEntry::none;
    play_clip(p, digit_clip(slot));
    // A save that fails says so itself, in place of "ok".
    bool saved = save_memory_file(p);
    write_memory_report(p);
    if (saved) play_clip(p, "ok");
}

void recall_channel(Panel& p, int slot) {
    p.entry.channel_entry = ChannelEntry::none;
    p.bands.browse_bank = p.entry.channel_bank;
    p.bands.browse_slot = slot;
    std::optional<int> old_tone = p.radio.ctcss_tone;
    play_clip(p, digit_clip(slot));
    const ChannelRecord* found = channel_in(p.bands, p.entry.channel_bank * kSlotsPerBank + slot);
    // An empty slot, or a line of the memory file that is no record:
    // nothing is sent.
    if (!found) {
        play_clip(p, "invalid");
        p.bands.browse_bank.reset();
        return;
    }
    const ChannelRecord channel = *found;
    // A channel the model cannot tune (saved with another radio) is refused
    // as an empty one: nothing is sent.
    if (!frequency_offered(p, channel.vfo_a_hz) || (channel.split && !frequency_offered(p, channel.vfo_b_hz))) {
        play_clip(p, "invalid");
        p.bands.browse_bank.reset();
        return;
    }
    // The radio's refusal of a channel is said as the panel's own.
    p.link.refusal_invalid = true;
    // What the channel holds, after its number.
    speak_hz(p, channel.vfo_a_hz);
    speak_mode_name(p, channel.mode);
    p.link.tick_count = 0;
    if (!channel.split && split_on(p.radio.vfo_b)) {
        play_clip(p, "split");
        play_clip(p, "off");
    }
    p.radio.vfo_b = Split::off;
    p.bands.band = channel.band;
    p.radio.mode = channel.mode;
    set_mode(p);
    p.radio.vfo_a_hz = channel.vfo_a_hz;
    send(p, radio::tune(channel.vfo_a_hz));
    p.radio.ctcss_tone = channel.tone;
    if (old_tone && !p.radio.ctcss_tone) {
        play_clip(p, "ctcss");
        play_clip(p, "off");
    }
    // A tone the model has not is none: the radio's tone goes off as for a
    // channel without one.
    p.radio.ctcss_on = false;
    if (is_fm(p.radio.mode) && p.radio.ctcss_tone) switch_tone_on_again(p);
    if (!p.radio.ctcss_on) {
        p.radio.ctcss_tone.reset();
        send(p, profile(p).tone.off);
    }
    p.radio.vfo_b = channel.split ? Split::just_on : Split::off;
    if (channel.split) {
        send(p, radio::tune_vfo_b(channel.vfo_b_hz));
        send(p, radio::transmit_vfo_b);
    } else {
        send(p, profile(p).receive);
        send_simplex(p);
    }
    preamp_by_band(p, channel.band);
    play_clip(p, "ok");
}

void recall_next_channel(Panel& p) {
    if (!p.bands.browse_bank) return;
    int bank = *p.bands.browse_bank;
    // Ten steps visit every slot once; a bank without a channel ends
    // browsing. A kept line is passed over: its recall would end browsing.
    for (int steps = 0; steps < kSlotsPerBank; ++steps) {
        p.bands.browse_slot = (p.bands.browse_slot + 1) % kSlotsPerBank;
        if (channel_in(p.bands, bank * kSlotsPerBank + p.bands.browse_slot)) {
            p.entry.key = vk::digit_0 + p.bands.browse_slot;
            play_clip(p, "channel");
            p.entry.channel_entry = ChannelEntry::recall;
            handle_digit_key(p);
            return;
        }
    }
    p.bands.browse_bank.reset();
}

}  // namespace pelora
