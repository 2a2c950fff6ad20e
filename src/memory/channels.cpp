#include "memory/channels.h"

#include "keys/levels.h"
#include "keys/mode.h"
#include "link/switches.h"
#include "keys/tuning.h"
#include "radio/commands.h"
#include "radio/radio_profile.h"
#include "link/transport.h"
#include "memory/band_memory.h"
#include "memory/memory_file.h"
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
    std::string_view tone = p.ctcss_tone;
    if (p.ctcss_on == 0 || tone.size() != 3 || tone[0] != '0' || !all_digits(tone)) return "999";
    return "0" + p.ctcss_tone;
}

}  // namespace

bool channel_used(std::string_view record) { return !record.empty() && record[0] != '9'; }

bool valid_channel_record(std::string_view r) {
    if (r.size() < 31 || (r[0] != '0' && r[0] != '1')) return false;
    if (!panel_mode_digit(r[1]) || !all_digits(r.substr(2, 2))) return false;
    int band = text_to_number(r.substr(2, 2));
    if (!((band >= 1 && band <= 13) || band == 99)) return false;
    return r[4] == 'A' && all_digits(r.substr(5, 11)) && r[16] == 'B' &&
           all_digits(r.substr(17, 11)) && all_digits(r.substr(r.size() - 3));
}

void handle_digit_key(Panel& p) {
    if (p.key < '0' || p.key > '9') return;
    if (p.adjust_state == 0 && p.freq_entry == 0 && p.channel_entry == 0 && p.tone_entry == 0) return;
    int d = p.key - '0';
    p.command.clear();
    if (p.channel_bank == -1) {
        p.channel_bank = d;
        play_clip(p, digit_clip(d));
        play_clip(p, "channel");
        return;
    }
    if (p.adjust_state == 8) {
        menu_number_digit(p);
        return;
    }
    if (p.adjust_state == 9) menu_value_digit(p);
    if (p.channel_entry == 1) {
        save_channel(p, d);
        return;
    }
    if (p.channel_entry == 2) {
        recall_channel(p, d);
        return;
    }
    if (p.adjust_state == 0 && p.freq_entry > 0) {
        frequency_digit(p);
        return;
    }
    if (p.adjust_state == 1) {
        band_digit(p);
        return;
    }
    if (p.tone_entry == 1) tone_digit(p);
}

void save_channel(Panel& p, int slot) {
    std::string record = p.vfo_b != 0 ? "1" : "0";
    record += std::to_string(p.mode >= 0 && p.mode <= 9 ? p.mode : 0);
    record += band_field(p.band);
    record += p.vfo_a_text.str();
    record += p.vfo_b != 0 ? p.vfo_b_text.str() : "B" + right(p.vfo_a_text, 11);
    record += channel_tone_field(p);
    int bank = p.channel_bank >= 0 && p.channel_bank <= 9 ? p.channel_bank : 0;
    p.channel_memory[static_cast<std::size_t>(bank * 10 + slot)] = record;
    p.channel_entry = 0;
    play_clip(p, digit_clip(slot));
    // A save that fails says so itself, in place of "ok".
    bool saved = save_memory_file(p);
    write_memory_report(p);
    if (saved) play_clip(p, "ok");
}

void recall_channel(Panel& p, int slot) {
    p.channel_entry = 0;
    p.browse_bank = p.channel_bank;
    p.browse_slot = slot;
    std::string old_tone = p.ctcss_tone.str();
    play_clip(p, digit_clip(slot));
    int bank = p.channel_bank >= 0 && p.channel_bank <= 9 ? p.channel_bank : 0;
    std::string r = p.channel_memory[static_cast<std::size_t>(bank * 10 + slot)].str();
    // An empty slot, or a damaged record from the memory file: nothing is sent.
    if (!valid_channel_record(r)) {
        play_clip(p, "invalid");
        p.browse_bank = 99;
        return;
    }
    p.tick_count = 0;
    if (r[0] == '0' && p.vfo_b > 0) {
        play_clip(p, "split");
        play_clip(p, "off");
    }
    p.vfo_b = 0;
    p.band = text_to_number(mid(r, 3, 2));
    p.mode = r[1] - '0';
    set_mode(p);
    p.command = "FA" + mid(r, 6, 11);
    p.vfo_a_text = "A" + mid(r, 6, 11);
    send_command(p);
    p.ctcss_tone = right(r, 3);
    if (old_tone != "999" && p.ctcss_tone == "999") {
        play_clip(p, "ctcss");
        play_clip(p, "off");
    }
    if (p.mode == 5 && p.ctcss_tone != "999") {
        switch_tone_on_again(p);
    } else {
        p.ctcss_on = 0;
        p.ctcss_tone = "999";
        p.command = profile(p).tone.off;
        send_command(p);
    }
    p.vfo_b = r[0] - '0';
    if (p.vfo_b == 1) {
        p.command = "FB" + mid(r, 18, 11);
        send_command(p);
        p.command = radio::transmit_vfo_b;
        send_command(p);
    } else {
        p.command = profile(p).receive;
        send_command(p);
        send_simplex(p);
    }
    p.preamp_on = p.band < 6 || p.band == 99 ? 1 : 0;
    toggle_preamp(p);
    play_clip(p, "ok");
}

}  // namespace pelora
