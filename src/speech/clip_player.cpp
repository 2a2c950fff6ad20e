#include "speech/clip_player.h"

#include "speech/clip_file.h"

namespace pelora {

namespace {
constexpr ClipName kDigits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
// The radio's meters run from 0 to 30; 30 is full scale.
constexpr int kMeterFullScale = 30;
}  // namespace

std::string_view digit_clip(int digit) {
    if (digit < 0 || digit > 9) return {};
    return kDigits[digit];
}

void play_clip(Panel& p, std::string_view name) { play_clip_file(p.audio, p.clip_dir, name); }

void play_clip_async(Panel& p, std::string_view name) {
    play_clip_file_async(p.audio, p.clip_dir, name);
}

void speak_digits(Panel& p, std::string_view text) {
    for (char c : text) play_clip(p, std::string_view(&c, 1));
}

void speak_number(Panel& p, long long n) { speak_digits(p, from(number_text(n), 2)); }

void speak_s_meter(Panel& p) {
    play_clip(p, "s");
    int d = p.s_meter / 3;
    if (d <= 9) {
        speak_number(p, d < 0 ? 0 : d);
    } else {
        play_clip(p, "9");
        play_clip(p, "plus");
    }
    p.reply.clear();
    p.reply_pending = 0;
}

void speak_swr(Panel& p) {
    // No reading has come since the tuning began: none is made up.
    if (p.swr_text.size() != 2 || !all_digits(p.swr_text)) {
        play_clip(p, "SWR");
        play_clip(p, "noread");
        return;
    }
    if (p.swr_said == 0) play_clip(p, "SWR");
    int n = text_to_number(p.swr_text);
    // A reading past full scale (line noise) is spoken as full scale, not
    // as a number the meter cannot show.
    if (p.swr_text == "30" || n > kMeterFullScale) {
        play_clip(p, "gt6");
    } else {
        if (n < 0) n = 0;
        int w = n / 6;
        int r = n - 6 * w;
        play_clip(p, digit_clip(w + 1));
        play_clip(p, "point");
        play_clip(p, digit_clip(r));
    }
    if (p.swr_said == 0) {
        play_clip(p, "21");
        p.swr_said = 1;
    }
}

void speak_alc_level(Panel& p) {
    if (p.alc_mode == 1) {
        play_clip(p, "alc");
        p.alc_mode = 2;
    }
    speak_number(p, p.alc_peak);
    p.tick_count = 0;
}

void speak_keyer_speed(Panel& p) {
    int wpm = p.keyer_speed < 0 ? 0 : p.keyer_speed;
    if (wpm > 9) speak_digits(p, std::to_string(wpm / 10));
    play_clip(p, digit_clip(wpm % 10));
    play_clip(p, "wpm");
}

}  // namespace pelora
