#include "speech/numbers.h"

#include "core/clip_file.h"
#include "core/voice.h"
#include "radio/radio_profile.h"

namespace pelora {

namespace {
constexpr ClipName kDigits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
// Decibels over S9, in the ten-dB steps the radios' meters mark.
constexpr ClipName kDbSteps[] = {"10", "20", "30", "40", "50", "60"};
// Ratios above 6:1 are spoken "greater than six".
constexpr int kHighestSpokenSwrTenths = 60;
}  // namespace

std::string_view digit_clip(int digit) {
    if (digit < 0 || digit > 9) return {};
    return kDigits[digit];
}

void speak_digits(Panel& p, std::string_view text) {
    for (char c : text) play_clip(p, std::string_view(&c, 1));
}

void speak_number(Panel& p, long long n) { speak_digits(p, from(number_text(n), 2)); }

// S0 to S9 as the radio's meter marks them; over S9 "9", "plus" and the
// decibels in ten-dB steps, when there are ten or more.
void speak_s_meter(Panel& p) {
    play_clip(p, "s");
    // No reading has come yet: none is made up.
    if (!p.radio.s_meter) return play_clip(p, "noread");
    SMeterReading s = s_meter_reading(profile(p), *p.radio.s_meter);
    if (s.db_over_s9 <= 0) {
        play_clip(p, digit_clip(s.s_units));
    } else {
        play_clip(p, "9");
        play_clip(p, "plus");
        int step = s.db_over_s9 / 10;
        if (step >= 1) play_clip(p, kDbSteps[step > 6 ? 5 : step - 1]);
    }
}

// The ratio to one decimal ("1", "point", "5"), by the model's calibration.
void speak_swr(Panel& p) {
    // No reading has come since the tuning began: none is made up.
    if (p.radio.swr_text.size() != 2 || !all_digits(p.radio.swr_text)) {
        play_clip(p, "SWR");
        play_clip(p, "noread");
        return;
    }
    if (!p.radio.swr_said) play_clip(p, "SWR");
    int raw = text_to_number(p.radio.swr_text);
    int tenths = swr_ratio_tenths(profile(p), raw < 0 ? 0 : raw);
    // Past 6:1 the meter nears full scale, shown as infinity; line noise past
    // full scale reads as full scale.
    if (tenths > kHighestSpokenSwrTenths) {
        play_clip(p, "gt6");
    } else {
        play_clip(p, digit_clip(tenths / 10));
        play_clip(p, "point");
        play_clip(p, digit_clip(tenths % 10));
    }
    if (!p.radio.swr_said) {
        play_clip(p, "21");
        p.radio.swr_said = true;
    }
}

void speak_alc_level(Panel& p) {
    if (p.radio.alc_mode == AlcMode::starting) {
        play_clip(p, "alc");
        p.radio.alc_mode = AlcMode::metering;
    }
    speak_number(p, p.radio.alc_peak);
    p.link.tick_count = 0;
}

void speak_keyer_speed(Panel& p) {
    if (!p.radio.keyer_speed) return play_clip(p, "noread");
    int wpm = *p.radio.keyer_speed < 0 ? 0 : *p.radio.keyer_speed;
    if (wpm > 9) speak_digits(p, std::to_string(wpm / 10));
    play_clip(p, digit_clip(wpm % 10));
    play_clip(p, "wpm");
}

}  // namespace pelora
