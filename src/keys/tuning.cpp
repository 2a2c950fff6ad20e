#include "keys/tuning.h"

#include <algorithm>
#include <climits>

#include "core/voice.h"
#include "keys/levels.h"
#include "keys/mode.h"
#include "keys/recall.h"
#include "keys/vk.h"
#include "link/queries.h"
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

// The noise blanker's and noise reduction's levels run 0 to 10.
constexpr int kMaxNoiseLevel = 10;

constexpr long long kHzPerMhz = 1000000;

// A typed MHz part within 1..439, within the top band the radio covers, and
// holding a frequency the model tunes: elsewhere the radio has no frequency
// to go to.
bool entry_mhz_valid(const Panel& p, const std::optional<int>& mhz) {
    const Configuration& config = p.config;
    long long highest = config.top_band ? highest_mhz_of_band(*config.top_band) : kMaxEntryMhz;
    if (!mhz || *mhz < kMinEntryMhz || *mhz > std::min<long long>(highest, kMaxEntryMhz)) return false;
    return !p.link.profile || tunes_any(*p.link.profile, *mhz * kHzPerMhz, (*mhz + 1) * kHzPerMhz - 1);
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
    if (!p.bands.band) {
        play_clip(p, "band");
        play_clip(p, "un");
        return;
    }
    store_band_memory(p.bands, p.link, p.radio);
    // The store follows the last answer, which may lie outside the plan:
    // up from there wraps to the first band, down finds none.
    if (!p.bands.band) {
        if (direction > 0) p.bands.band = Band::m160;
        return recall_band_memory(p);
    }
    // The next band offered (within the top band, and the model's), round
    // from the highest to the first.
    int index = band_index(*p.bands.band);
    for (int steps = 0; steps < kBandCount; ++steps) {
        index += direction;
        if (index > kBandCount) index = 1;
        if (index < 1) index = kBandCount;
        if (band_offered(p, *band_of_index(index))) break;
    }
    p.bands.band = band_of_index(index);
    recall_band_memory(p);
}

void step_power(Panel& p, int direction) {
    if (direction > 0) {
        p.radio.power_watts += 10;
        if (p.radio.power_watts == 15) p.radio.power_watts = 10;
        if (p.radio.power_watts > p.config.max_power_watts) p.radio.power_watts = p.config.max_power_watts;
        if (p.radio.power_watts == p.config.max_power_watts) play_clip(p, "max");
        int quarter = p.config.max_power_watts / 4;
        if (p.radio.mode == Mode::am && p.radio.power_watts > quarter) {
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
    if (p.radio.level_select == LevelChoice::noise_blanker) {
        if (!level_in_hand(p, model.nb_level, p.radio.nb_level)) return;
        int& level = *p.radio.nb_level;
        level += direction;
        if (level > kMaxNoiseLevel) {
            level = kMaxNoiseLevel;
            play_clip(p, "max");
        }
        if (level < 1) {
            level = 0;
            play_clip(p, "min");
        }
        p.link.command = set_command(model.nb_level, level);
        send_command(p);
    } else if (p.radio.level_select == LevelChoice::noise_reduction) {
        if (!level_in_hand(p, model.nr_level, p.radio.nr_level)) return;
        int& level = *p.radio.nr_level;
        level += direction;
        if (level > kMaxNoiseLevel) {
            level = kMaxNoiseLevel;
            play_clip(p, "max");
        }
        if (level < 0) {
            level = 0;
            play_clip(p, "min");
        }
        p.link.command = set_command(model.nr_level, level);
        send_command(p);
    }
}

void step(Panel& p, int direction) {
    const RadioProfile& model = profile(p);
    switch (p.entry.adjust_state) {
        case AdjustState::none:
            move_frequency(p, direction * (p.radio.mode == Mode::cw ? 500 : 1000));
            break;
        case AdjustState::band:
            step_band(p, direction);
            break;
        case AdjustState::filter_width:
            p.radio.filter_width += direction * (is_ssb(p.radio.mode) ? 1 : 100);
            send_filter_width(p);
            break;
        case AdjustState::power:
            step_power(p, direction);
            break;
        case AdjustState::rf_gain: {
            const Level& rf = model.rf_gain;
            p.radio.rf_gain += direction * 20;
            if (p.radio.rf_gain > rf.max) p.radio.rf_gain = rf.max;
            if (p.radio.rf_gain < rf.min) p.radio.rf_gain = rf.min;
            send_rf_gain(p);
            if (direction > 0 && p.radio.rf_gain == rf.max) play_clip(p, "max");
            break;
        }
        case AdjustState::af_gain:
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
        case AdjustState::level:
            step_level(p, direction);
            break;
        case AdjustState::keyer: {
            if (!level_in_hand(p, model.keyer_speed, p.radio.keyer_speed)) break;
            int& wpm = *p.radio.keyer_speed;
            wpm += direction;
            if (wpm > model.keyer_speed.max) wpm = model.keyer_speed.max;
            if (wpm < model.keyer_speed.min) wpm = model.keyer_speed.min;
            if (direction > 0 && wpm == model.keyer_speed.max) play_clip(p, "max");
            if (direction < 0 && wpm == model.keyer_speed.min) play_clip(p, "min");
            send_keyer_speed(p);
            break;
        }
        case AdjustState::mic_gain: {
            if (!level_in_hand(p, model.mic_gain, p.radio.mic_gain)) break;
            int& gain = *p.radio.mic_gain;
            gain += direction;
            if (gain > model.mic_gain.max) {
                gain = model.mic_gain.max;
                play_clip(p, "max");
            }
            if (gain < 0) {
                gain = 0;
                play_clip(p, "min");
            }
            p.radio.alc_peak = 0;
            send_mic_gain(p);
            break;
        }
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
    p.entry.adjust_state = AdjustState::none;
    play_clip(p, "EF");
    p.entry.entry_point = false;
    p.entry.freq_entry = true;
}

void frequency_digit(Panel& p) {
    KeyEntry& e = p.entry;
    int d = e.key - '0';
    int mhz = e.entry_mhz.value_or(0);
    if (e.entry_point) {
        // Digits below one hertz are spoken but not kept.
        std::size_t kept = e.entry_zeros.size();
        if (e.entry_fraction != 0) kept += std::to_string(e.entry_fraction).size();
        if (kept < kFractionDigits) {
            if (e.entry_fraction == 0 && d == 0) e.entry_zeros += '0';
            e.entry_fraction = e.entry_fraction * 10 + d;
        }
    } else if (mhz <= kMaxEntryMhz) {
        // A refused MHz part is held just above the highest, so that it
        // stays refused and never grows.
        e.entry_mhz = std::min(mhz * 10 + d, kMaxEntryMhz + 1);
    }
    play_clip(p, digit_clip(d));
    if (!entry_mhz_valid(p, e.entry_mhz)) {
        play_clip(p, "invalid");
        e.freq_entry = false;
    }
}

void finish_frequency_entry(Panel& p) {
    p.entry.freq_entry = false;
    // The radio's refusal of a typed frequency is said as the panel's own.
    p.link.refusal_invalid = true;
    p.link.tick_count = 0;
    // E then Enter with no MHz typed: there is no frequency to tune to.
    if (!entry_mhz_valid(p, p.entry.entry_mhz)) {
        play_clip(p, "invalid");
        return;
    }
    const int mhz = *p.entry.entry_mhz;
    std::string digits = zero_padded(mhz, 5);
    digits += p.entry.entry_zeros.str();
    digits += p.entry.entry_fraction == 0 ? std::string("0") : std::to_string(p.entry.entry_fraction);
    if (digits.size() > kTuneCommandLength - 2) digits.resize(kTuneCommandLength - 2);
    while (digits.size() < kTuneCommandLength - 2) digits += '0';
    // A frequency the model does not tune is not sent.
    if (!frequency_offered(p, std::stoll(digits))) {
        play_clip(p, "invalid");
        return;
    }
    Split split_before = p.radio.vfo_b;
    band_of_frequency(p.bands, p.radio.vfo_b, mhz);
    // Outside the band plan there is no record to take a mode from: the
    // mode stays as it is.
    if (p.bands.band) p.radio.mode = p.bands.band_memory[*p.bands.band].mode;
    // Below 25 MHz narrow FM is not offered: AM instead.
    if (mhz < 25 && p.radio.mode == Mode::fm_narrow) p.radio.mode = Mode::am;
    set_mode(p);
    if (!p.bands.band) p.radio.vfo_b = Split::off;
    // Outside the band plan the panel leaves split; the radio leaves it too.
    if (split_on(split_before) && !split_on(p.radio.vfo_b)) {
        play_clip(p, "split");
        play_clip(p, "off");
        send_simplex(p);
    }
    std::string command = (split_on(p.radio.vfo_b) ? "FB" : "FA") + digits;
    p.link.command = command;
    send_command(p);
    preamp_by_band(p, p.bands.band);
    play_clip(p, "ok");
}

void tune_by_key(Panel& p, int hz_before) {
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
            bool fm_repeater_band = p.bands.band == Band::m2 || p.bands.band == Band::cm70;
            int channel = p.radio.mode == Mode::fm_narrow && fm_repeater_band ? 12500 : 10000;
            move_frequency(p, p.entry.key == vk::page_up ? channel : -channel);
            break;
        }
        case vk::right:
        case vk::left: {
            int direction = p.entry.key == vk::right ? 1 : -1;
            if (p.radio.mode == Mode::fm_narrow) {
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
            move_frequency(p, direction * (p.radio.mode == Mode::cw ? 10 : 100));
            break;
        }
        default:
            break;
    }
    if (p.radio.frequency_hz != hz_before) send_tuning_command(p);
}

void zero_frequency(Panel& p) {
    int r = p.radio.frequency_hz % 1000;
    p.radio.frequency_hz -= r;
    if (r == 0) move_frequency(p, p.radio.mode == Mode::usb ? 1000 : -1000);
    if (r != 0 && p.radio.mode == Mode::usb) move_frequency(p, 1000);
    send_tuning_command(p);
}

void step_up(Panel& p) { step(p, 1); }

void step_down(Panel& p) { step(p, -1); }

}  // namespace pelora
