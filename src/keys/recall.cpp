#include "keys/recall.h"

#include "core/screen.h"
#include "core/voice.h"
#include "keys/levels.h"
#include "keys/mode.h"
#include "keys/tuning.h"
#include "keys/vk.h"
#include "link/switches.h"
#include "link/transport.h"
#include "memory/band_memory.h"
#include "memory/channels.h"
#include "memory/memory_file.h"
#include "radio/commands.h"
#include "radio/radio_profile.h"
#include "speech/announcements.h"
#include "speech/numbers.h"

namespace pelora {

namespace {

std::string band_field(int band) {
    if (band >= 10 && band <= 13) return "1" + std::to_string(band - 10);
    if (band >= 0 && band <= 9) return "0" + std::to_string(band);
    return "99";
}

// "0" + the tone number while a tone is on; "999" while none is on or one
// is still being typed, so the record's last three characters stay a tone.
std::string channel_tone_field(const Panel& p) {
    std::string_view tone = p.radio.ctcss_tone;
    if (p.radio.ctcss_on == 0 || tone.size() != 3 || tone[0] != '0' || !all_digits(tone)) return "999";
    return "0" + p.radio.ctcss_tone;
}

}  // namespace

void recall_band_memory(Panel& p) {
    // Only bands of the plan have records; element 0 holds none.
    if (p.bands.band < 1 || p.bands.band > 13) return;
    std::string record = p.bands.band_memory[static_cast<std::size_t>(p.bands.band)].str();
    if (p.radio.vfo_b > 0 && char_at(record, 1) == '0') {
        play_clip(p, "split");
        play_clip(p, "off");
        send_simplex(p);
    }
    p.link.tick_count = 0;
    move_to(p, 50, 45);
    p.radio.mode = text_to_number(mid(record, 2, 1));
    p.radio.vfo_b = 0;
    p.link.command = "F" + mid(record, 3, 12);
    send_command(p);
    p.radio.vfo_b = text_to_number(mid(record, 1, 1));
    if (p.radio.vfo_b > 0) {
        p.link.command = "F" + mid(record, 15, 12);
        send_command(p);
        play_clip(p, "split");
        p.link.command = radio::transmit_vfo_b;
        send_command(p);
        // Split is said: the next frequency answer does not say it again.
        p.radio.vfo_b = 2;
    }
    p.radio.ctcss_tone = right(record, 3);
    if (p.radio.mode == 5 && p.radio.ctcss_tone != "999") switch_tone_on_again(p);
    p.radio.preamp_on = p.bands.band > 5 ? 0 : 1;
    toggle_preamp(p);
    speak_band(p);
    set_mode(p);
}

void send_simplex(Panel& p) {
    p.link.command = radio::transmit_vfo_a;
    send_command(p);
    p.link.command = radio::receive_vfo_a;
    send_command(p);
}

void band_digit(Panel& p) {
    int d = p.entry.key - '0';
    p.bands.band = d == 0 ? 10 : d;
    recall_band_memory(p);
}

void startup_tune(Panel& p) {
    if (p.bands.band == 0) p.bands.band = 4;
    std::string record =
        p.bands.band >= 1 && p.bands.band <= 13 ? p.bands.band_memory[static_cast<std::size_t>(p.bands.band)].str()
                                    : std::string(default_band_record(4));
    p.link.command = "F" + mid(record, 3, 12);
    std::string mhz = mid(p.link.command, 3, 5);
    std::size_t zeros = 0;
    while (zeros < mhz.size() && zeros < 5 && mhz[zeros] == '0') ++zeros;
    std::string start_text = mhz.substr(zeros) + "." + right(p.link.command, 6);
    p.radio.frequency_hz = text_to_number(mid(p.link.command, 3, 11));
    send_command(p);
    // Until the first answer the frequency is said in its start-up form.
    p.radio.frequency_text = start_text;
    p.radio.mode = text_to_number(mid(record, 2, 1));
    p.radio.saved_mode = p.radio.mode;
    set_mode(p);
}

void handle_digit_key(Panel& p) {
    if (p.entry.key < '0' || p.entry.key > '9') return;
    if (p.entry.adjust_state == 0 && p.entry.freq_entry == 0 && p.entry.channel_entry == 0 && p.entry.tone_entry == 0) return;
    int d = p.entry.key - '0';
    p.link.command.clear();
    if (p.entry.channel_bank == -1) {
        p.entry.channel_bank = d;
        play_clip(p, digit_clip(d));
        play_clip(p, "channel");
        return;
    }
    if (p.entry.adjust_state == 8) {
        menu_number_digit(p);
        return;
    }
    if (p.entry.adjust_state == 9) menu_value_digit(p);
    if (p.entry.channel_entry == 1) {
        save_channel(p, d);
        return;
    }
    if (p.entry.channel_entry == 2) {
        recall_channel(p, d);
        return;
    }
    if (p.entry.adjust_state == 0 && p.entry.freq_entry > 0) {
        frequency_digit(p);
        return;
    }
    if (p.entry.adjust_state == 1) {
        band_digit(p);
        return;
    }
    if (p.entry.tone_entry == 1) tone_digit(p);
}

void save_channel(Panel& p, int slot) {
    std::string record = p.radio.vfo_b != 0 ? "1" : "0";
    record += std::to_string(p.radio.mode >= 0 && p.radio.mode <= 9 ? p.radio.mode : 0);
    record += band_field(p.bands.band);
    record += p.radio.vfo_a_text.str();
    record += p.radio.vfo_b != 0 ? p.radio.vfo_b_text.str() : "B" + right(p.radio.vfo_a_text, 11);
    record += channel_tone_field(p);
    int bank = p.entry.channel_bank >= 0 && p.entry.channel_bank <= 9 ? p.entry.channel_bank : 0;
    p.bands.channel_memory[static_cast<std::size_t>(bank * 10 + slot)] = record;
    p.entry.channel_entry = 0;
    play_clip(p, digit_clip(slot));
    // A save that fails says so itself, in place of "ok".
    bool saved = save_memory_file(p);
    write_memory_report(p);
    if (saved) play_clip(p, "ok");
}

void recall_channel(Panel& p, int slot) {
    p.entry.channel_entry = 0;
    p.bands.browse_bank = p.entry.channel_bank;
    p.bands.browse_slot = slot;
    std::string old_tone = p.radio.ctcss_tone.str();
    play_clip(p, digit_clip(slot));
    int bank = p.entry.channel_bank >= 0 && p.entry.channel_bank <= 9 ? p.entry.channel_bank : 0;
    std::string r = p.bands.channel_memory[static_cast<std::size_t>(bank * 10 + slot)].str();
    // An empty slot, or a damaged record from the memory file: nothing is sent.
    if (!valid_channel_record(r)) {
        play_clip(p, "invalid");
        p.bands.browse_bank = 99;
        return;
    }
    p.link.tick_count = 0;
    if (r[0] == '0' && p.radio.vfo_b > 0) {
        play_clip(p, "split");
        play_clip(p, "off");
    }
    p.radio.vfo_b = 0;
    p.bands.band = text_to_number(mid(r, 3, 2));
    p.radio.mode = r[1] - '0';
    set_mode(p);
    p.link.command = "FA" + mid(r, 6, 11);
    p.radio.vfo_a_text = "A" + mid(r, 6, 11);
    send_command(p);
    p.radio.ctcss_tone = right(r, 3);
    if (old_tone != "999" && p.radio.ctcss_tone == "999") {
        play_clip(p, "ctcss");
        play_clip(p, "off");
    }
    if (p.radio.mode == 5 && p.radio.ctcss_tone != "999") {
        switch_tone_on_again(p);
    } else {
        p.radio.ctcss_on = 0;
        p.radio.ctcss_tone = "999";
        p.link.command = profile(p).tone.off;
        send_command(p);
    }
    p.radio.vfo_b = r[0] - '0';
    if (p.radio.vfo_b == 1) {
        p.link.command = "FB" + mid(r, 18, 11);
        send_command(p);
        p.link.command = radio::transmit_vfo_b;
        send_command(p);
    } else {
        p.link.command = profile(p).receive;
        send_command(p);
        send_simplex(p);
    }
    p.radio.preamp_on = p.bands.band < 6 || p.bands.band == 99 ? 1 : 0;
    toggle_preamp(p);
    play_clip(p, "ok");
}

void recall_next_channel(Panel& p) {
    int bank = p.bands.browse_bank;
    if (bank < 0 || bank > 9) return;
    // Ten steps visit every slot once; a bank without a used slot ends
    // browsing. A damaged record is passed over: its recall would end browsing.
    for (int steps = 0; steps < 10; ++steps) {
        p.bands.browse_slot = (p.bands.browse_slot + 1) % 10;
        if (valid_channel_record(p.bands.channel_memory[static_cast<std::size_t>(bank * 10 + p.bands.browse_slot)])) {
            p.entry.key = vk::digit_0 + p.bands.browse_slot;
            play_clip(p, "channel");
            p.entry.channel_entry = 2;
            handle_digit_key(p);
            return;
        }
    }
    p.bands.browse_bank = 99;
}

}  // namespace pelora
