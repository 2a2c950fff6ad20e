#include "speech/numbers.h"

#include "radio/radio_profile.h"
#include "core/faults.h"
#include "core/clip_file.h"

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

namespace {

// Names of the vocabulary: letters, digits, "." and "_". Spoken texts ask
// for clips that do not exist on purpose (the blanks before the megahertz,
// a minus sign): their silence is no fault.
bool vocabulary_like(std::string_view name) {
    if (name.empty()) return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
              c == '_'))
            return false;
    return true;
}

// Each way of not being heard is said once a run; every missing clip is
// named once, its clip heard the first time only.
void note_audio_fault(Panel& p, std::string_view name) {
    if (!p.audio) return;
    switch (p.audio->fault()) {
    case AudioFault::none:
        return;
    case AudioFault::no_device:
        if (p.no_audio_said == 0) {
            p.no_audio_said = 1;
            write_fault_line(p, Fault::no_audio_device);
        }
        return;
    case AudioFault::missing_folder:
        if (p.no_clips_said == 0) {
            p.no_clips_said = 1;
            write_fault_line(p, Fault::no_clip_folder);
        }
        return;
    case AudioFault::missing_file:
    case AudioFault::bad_file:
        if (!vocabulary_like(name) || !p.clips_said_missing.insert(std::string(name)).second) return;
        if (p.missing_clip_heard == 0) {
            p.missing_clip_heard = 1;
            report_fault(p, Fault::clip_missing, name);
        } else {
            write_fault_line(p, Fault::clip_missing, name);
        }
        return;
    }
}

}  // namespace

void play_clip(Panel& p, std::string_view name) {
    play_clip_file(p.audio, p.clip_dir, name);
    note_audio_fault(p, name);
}

void play_clip_async(Panel& p, std::string_view name) {
    play_clip_file_async(p.audio, p.clip_dir, name);
    note_audio_fault(p, name);
}

void speak_digits(Panel& p, std::string_view text) {
    for (char c : text) play_clip(p, std::string_view(&c, 1));
}

void speak_number(Panel& p, long long n) { speak_digits(p, from(number_text(n), 2)); }

// S0 to S9 as the radio's meter marks them; over S9 "9", "plus" and the
// decibels in ten-dB steps, when there are ten or more.
void speak_s_meter(Panel& p) {
    SMeterReading s = s_meter_reading(profile(p), p.s_meter);
    play_clip(p, "s");
    if (s.db_over_s9 <= 0) {
        play_clip(p, digit_clip(s.s_units));
    } else {
        play_clip(p, "9");
        play_clip(p, "plus");
        int step = s.db_over_s9 / 10;
        if (step >= 1) play_clip(p, kDbSteps[step > 6 ? 5 : step - 1]);
    }
    p.reply.clear();
    p.reply_pending = 0;
}

// The ratio to one decimal ("1", "point", "5"), by the model's calibration.
void speak_swr(Panel& p) {
    // No reading has come since the tuning began: none is made up.
    if (p.swr_text.size() != 2 || !all_digits(p.swr_text)) {
        play_clip(p, "SWR");
        play_clip(p, "noread");
        return;
    }
    if (p.swr_said == 0) play_clip(p, "SWR");
    int raw = text_to_number(p.swr_text);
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
    if (p.keyer_speed_read == 0) return play_clip(p, "noread");
    int wpm = p.keyer_speed < 0 ? 0 : p.keyer_speed;
    if (wpm > 9) speak_digits(p, std::to_string(wpm / 10));
    play_clip(p, digit_clip(wpm % 10));
    play_clip(p, "wpm");
}

}  // namespace pelora
