#include "keys/tuning.h"

#include <algorithm>
#include <climits>

#include "core/voice.h"
#include "keys/levels.h"
#include "keys/mode.h"
#include "keys/recall.h"
#include "keys/vk.h"
#include "link/queries.h"
#include "link/switches.h"
#include "link/transport.h"
#include "memory/band_memory.h"
#include "radio/commands.h"
#include "radio/radio_profile.h"
#include "speech/numbers.h"

namespace pelora {

namespace {

constexpr int kMinEntryMhz = 1;
constexpr int kMaxEntryMhz = 439;
// "FA" + five digits of MHz + six below the MHz: a seventh digit after the
// point would be below one hertz, which the command cannot carry.
constexpr std::size_t kFractionDigits = 6;
constexpr std::size_t kTuneCommandLength = 13;

int top_band(const Panel& p) {
    std::string_view code = p.config.top_band_code;
    if (code == "1") return 10;
    if (code == "6") return 11;
    if (code == "2") return 12;
    if (code == "7") return 13;
    return 0;
}

// A typed MHz part within 1..439 and within the top band the radio covers:
// above it the radio has no frequency to go to.
bool entry_mhz_valid(const Panel& p) {
    long long highest = highest_mhz_of_band(top_band(p));
    if (highest == 0) highest = kMaxEntryMhz;
    return p.entry.entry_mhz >= kMinEntryMhz && p.entry.entry_mhz <= std::min<long long>(highest, kMaxEntryMhz);
}

// Moves `frequency_hz` by delta, held within 0 and the largest integer:
// below 0 Hz there is no command form.
void move_frequency(Panel& p, long long delta) {
    long long hz = static_cast<long long>(p.radio.frequency_hz) + delta;
    if (hz < 0) hz = 0;
    if (hz > INT_MAX) hz = INT_MAX;
    p.radio.frequency_hz = static_cast<int>(hz);
}

void step_band(Panel& p, int direction) {
    if (p.bands.band == kOutsideBands) {
        play_clip(p, "band");
        play_clip(p, "un");
        return;
    }
    store_band_memory(p);
    int top = top_band(p);
    if (direction > 0) {
        p.bands.band += 1;
        if (p.bands.band > (top ? top : 13)) p.bands.band = 1;
    } else {
        p.bands.band -= 1;
        // Without a known top band the wrap goes to the highest band, as
        // stepping up wraps after it.
        if (p.bands.band < 1) p.bands.band = top ? top : 13;
    }
    recall_band_memory(p);
}

void step_power(Panel& p, int direction) {
    if (direction > 0) {
        p.radio.power_watts += 10;
        if (p.radio.power_watts == 15) p.radio.power_watts = 10;
        if (p.radio.power_watts > p.config.max_power_watts) p.radio.power_watts = p.config.max_power_watts;
        if (p.radio.power_watts == p.config.max_power_watts) play_clip(p, "max");
        int quarter = p.config.max_power_watts / 4;
        if (p.radio.mode == 4 && p.radio.power_watts > quarter) {
            p.radio.power_watts = quarter;
            play_clip(p, "max");
        }
    } else {
        p.radio.power_watts -= 10;
        if (p.radio.power_watts < 5) p.radio.power_watts = 5;
        if (p.radio.power_watts == 5) play_clip(p, "min");
    }
    send_power(p);
}

void step_level(Panel& p, int direction) {
    const RadioProfile& model = profile(p);
    if (p.radio.level_select == 2) {
        if (!level_in_hand(p, model.nb_level, p.radio.nb_level, p.radio.nb_level_read)) return;
        p.radio.nb_level += direction;
        if (p.radio.nb_level > 10) {
            p.radio.nb_level = 10;
            play_clip(p, "max");
        }
        if (p.radio.nb_level < 1) {
            p.radio.nb_level = 0;
            play_clip(p, "min");
        }
        p.link.command = set_command(model.nb_level, p.radio.nb_level);
        send_command(p);
    } else if (p.radio.level_select == 3) {
        if (!level_in_hand(p, model.nr_level, p.radio.nr_level, p.radio.nr_level_read)) return;
        p.radio.nr_level += direction;
        if (p.radio.nr_level > 10) {
            p.radio.nr_level = 10;
            play_clip(p, "max");
        }
        if (p.radio.nr_level < 0) {
            p.radio.nr_level = 0;
            play_clip(p, "min");
        }
        p.link.command = set_command(model.nr_level, p.radio.nr_level);
        send_command(p);
    }
}

void step(Panel& p, int direction) {
    const RadioProfile& model = profile(p);
    switch (p.entry.adjust_state) {
        case 0:
            move_frequency(p, direction * (p.radio.mode == 3 ? 500 : 1000));
            break;
        case 1:
            step_band(p, direction);
            break;
        case 2:
            p.radio.filter_width += direction * (p.radio.mode < 3 ? 1 : 100);
            send_filter_width(p);
            break;
        case 3:
            step_power(p, direction);
            break;
        case 4: {
            const Level& rf = model.rf_gain;
            p.radio.rf_gain += direction * 20;
            if (p.radio.rf_gain > rf.max) p.radio.rf_gain = rf.max;
            if (p.radio.rf_gain < rf.min) p.radio.rf_gain = rf.min;
            send_rf_gain(p);
            if (direction > 0 && p.radio.rf_gain == rf.max) play_clip(p, "max");
            break;
        }
        case 7:
            p.radio.af_gain += direction * 10;
            if (p.radio.af_gain > model.af_gain.max) p.radio.af_gain = model.af_gain.max;
            if (p.radio.af_gain < 0) p.radio.af_gain = 0;
            if (direction > 0) {
                send_af_gain(p);
                if (p.radio.af_gain == model.af_gain.max) play_clip(p, "max");
            } else {
                if (p.radio.af_gain == 0) play_clip(p, "min");
                send_af_gain(p);
            }
            break;
        case 10:
            step_level(p, direction);
            break;
        case 11:
            if (!level_in_hand(p, model.keyer_speed, p.radio.keyer_speed, p.radio.keyer_speed_read)) break;
            p.radio.keyer_speed += direction;
            if (p.radio.keyer_speed > model.keyer_speed.max) p.radio.keyer_speed = model.keyer_speed.max;
            if (p.radio.keyer_speed < model.keyer_speed.min) p.radio.keyer_speed = model.keyer_speed.min;
            if (direction > 0 && p.radio.keyer_speed == model.keyer_speed.max) play_clip(p, "max");
            if (direction < 0 && p.radio.keyer_speed == model.keyer_speed.min) play_clip(p, "min");
            send_keyer_speed(p);
            break;
        case 12:
            if (!level_in_hand(p, model.mic_gain, p.radio.mic_gain, p.radio.mic_gain_read)) break;
            p.radio.mic_gain += direction;
            if (p.radio.mic_gain > model.mic_gain.max) {
                p.radio.mic_gain = model.mic_gain.max;
                play_clip(p, "max");
            }
            if (p.radio.mic_gain < 0) {
                p.radio.mic_gain = 0;
                play_clip(p, "min");
            }
            p.radio.alc_peak = 0;
            send_mic_gain(p);
            break;
        default:
            break;
    }
}

}  // namespace

void send_tuning_command(Panel& p) {
    if (p.radio.frequency_hz < 0) p.radio.frequency_hz = 0;
    p.link.command = radio::tune(p.radio.frequency_hz);
    send_command(p);
}

void start_frequency_entry(Panel& p) {
    p.entry.entry_mhz = 0;
    p.entry.entry_fraction = 0;
    p.entry.adjust_state = 0;
    play_clip(p, "EF");
    p.entry.entry_point = 0;
    p.entry.freq_entry = 1;
}

void frequency_digit(Panel& p) {
    int d = p.entry.key - '0';
    if (p.entry.entry_point == 1) {
        // Digits below one hertz are spoken but not kept.
        std::size_t kept = p.entry.entry_zeros.size();
        if (p.entry.entry_fraction != 0) kept += std::to_string(p.entry.entry_fraction).size();
        if (kept < kFractionDigits) {
            if (p.entry.entry_fraction == 0 && d == 0) p.entry.entry_zeros += '0';
            p.entry.entry_fraction = p.entry.entry_fraction * 10 + d;
        }
    } else if (p.entry.entry_mhz <= kMaxEntryMhz) {
        // A refused MHz part is held at 440, so it never reads as 999, the
        // value that means no E was pressed since start.
        p.entry.entry_mhz = std::min(p.entry.entry_mhz * 10 + d, kMaxEntryMhz + 1);
    }
    play_clip(p, digit_clip(d));
    if (!entry_mhz_valid(p)) {
        play_clip(p, "invalid");
        p.entry.freq_entry = 0;
    }
}

void finish_frequency_entry(Panel& p) {
    p.entry.freq_entry = 0;
    p.link.tick_count = 0;
    // E then Enter with no MHz typed: there is no frequency to tune to.
    if (!entry_mhz_valid(p)) {
        play_clip(p, "invalid");
        return;
    }
    int split_before = p.radio.vfo_b;
    band_of_frequency(p);
    // Outside the band plan there is no record to take a mode from: the
    // mode stays as it is.
    if (p.bands.band >= 1 && p.bands.band <= 13) p.radio.mode = text_to_number(mid(p.bands.band_memory[static_cast<std::size_t>(p.bands.band)], 2, 1));
    if (p.entry.entry_mhz < 25 && p.radio.mode == 5) p.radio.mode = 4;
    set_mode(p);
    if (p.bands.band == kOutsideBands) p.radio.vfo_b = 0;
    // Outside the band plan the panel leaves split; the radio leaves it too.
    if (split_before > 0 && p.radio.vfo_b == 0) {
        play_clip(p, "split");
        play_clip(p, "off");
        send_simplex(p);
    }
    std::string command = p.radio.vfo_b == 0 ? "FA" : "FB";
    command += zero_padded(p.entry.entry_mhz, 5);
    command += p.entry.entry_zeros.str();
    command += p.entry.entry_fraction == 0 ? std::string("0") : std::to_string(p.entry.entry_fraction);
    if (command.size() > kTuneCommandLength) command.resize(kTuneCommandLength);
    while (command.size() < kTuneCommandLength) command += '0';
    p.link.command = command;
    send_command(p);
    p.radio.preamp_on = p.bands.band >= 6 && p.bands.band <= 13 ? 0 : 1;
    toggle_preamp(p);
    play_clip(p, "ok");
}

void tune_by_key(Panel& p) {
    switch (p.entry.key) {
        case vk::plus:
        case vk::keypad_plus:
            move_frequency(p, 1000000);
            break;
        case vk::minus:
        case vk::keypad_minus:
            move_frequency(p, -1000000);
            break;
        case vk::page_up:
        case vk::page_down: {
            int channel = p.radio.mode == 5 && (p.bands.band == 12 || p.bands.band == 13) ? 12500 : 10000;
            move_frequency(p, p.entry.key == vk::page_up ? channel : -channel);
            break;
        }
        case vk::right:
        case vk::left: {
            int direction = p.entry.key == vk::right ? 1 : -1;
            if (p.radio.mode == 5) {
                // In narrow FM the side arrows set the squelch instead.
                const Level& squelch = profile(p).squelch;
                p.radio.squelch += 5 * direction;
                if (p.radio.squelch > squelch.max) {
                    p.radio.squelch = squelch.max;
                    play_clip(p, "max");
                }
                if (p.radio.squelch < 1) {
                    p.radio.squelch = 0;
                    play_clip(p, "0");
                }
                p.link.command = set_command(squelch, p.radio.squelch);
                send_command(p);
                return;
            }
            move_frequency(p, direction * (p.radio.mode == 3 ? 10 : 100));
            break;
        }
        default:
            break;
    }
    send_tuning_command(p);
}

void zero_frequency(Panel& p) {
    int r = p.radio.frequency_hz % 1000;
    p.radio.frequency_hz -= r;
    if (r == 0) move_frequency(p, p.radio.mode == 2 ? 1000 : -1000);
    if (r != 0 && p.radio.mode == 2) move_frequency(p, 1000);
    send_tuning_command(p);
}

void step_up(Panel& p) { step(p, 1); }

void step_down(Panel& p) { step(p, -1); }

}  // namespace pelora
