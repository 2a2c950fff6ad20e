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
#include "speech/announcements.h"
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

// A stepped level's words: its number, then "maximum" or "minimum" when it
// stands at that end of its range.
void say_limit(Panel& p, Limit limit) {
    if (limit == Limit::highest) play_clip(p, "max");
    if (limit == Limit::lowest) play_clip(p, "min");
}

Limit limit_of(int value, int lowest, int highest) {
    return value == highest ? Limit::highest : value == lowest ? Limit::lowest : Limit::none;
}

void say_level(Panel& p, int value, int lowest, int highest) {
    speak_number(p, value);
    say_limit(p, limit_of(value, lowest, highest));
}

// The lowest power the arrows reach.
constexpr int kMinPowerWatts = 5;

void step_power(Panel& p, int direction) {
    int highest = p.config.max_power_watts;
    // In AM the carrier is a quarter of the power at most.
    if (p.radio.mode == Mode::am) highest = p.config.max_power_watts / 4;
    if (direction > 0) {
        p.radio.power_watts += 10;
        if (p.radio.power_watts == 15) p.radio.power_watts = 10;
        if (p.radio.power_watts > highest) p.radio.power_watts = highest;
    } else {
        p.radio.power_watts -= 10;
        if (p.radio.power_watts < kMinPowerWatts) p.radio.power_watts = kMinPowerWatts;
    }
    send_power(p);
    say_limit(p, limit_of(p.radio.power_watts, kMinPowerWatts, highest));
}

// The noise blanker's or noise reduction's level, one step.
void step_noise_level(Panel& p, const Level& level, std::optional<int>& value, int direction) {
    if (!level_in_hand(p, level, value)) return;
    int& v = *value;
    v += direction;
    if (v > kMaxNoiseLevel) v = kMaxNoiseLevel;
    if (v < 0) v = 0;
    p.link.command = set_command(level, v);
    send_command(p);
    say_level(p, v, 0, kMaxNoiseLevel);
}

void step_level(Panel& p, int direction) {
    const RadioProfile& model = profile(p);
    if (p.radio.level_select == LevelChoice::noise_blanker)
        step_noise_level(p, model.nb_level, p.radio.nb_level, direction);
    else if (p.radio.level_select == LevelChoice::noise_reduction)
        step_noise_level(p, model.nr_level, p.radio.nr_level, direction);
    else
        play_clip(p, "nolev");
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
            speak_width_value(p);
            say_limit(p, filter_width_limit(p));
            break;
        case AdjustState::power:
            step_power(p, direction);
            break;
        case AdjustState::rf_gain: {
            const Level& rf = model.rf_gain;
            p.radio.rf_gain = held_to(rf, p.radio.rf_gain + direction * 20);
            send_rf_gain(p);
            say_level(p, p.radio.rf_gain, rf.min, rf.max);
            break;
        }
        case AdjustState::af_gain: {
            const Level& af = model.af_gain;
            p.radio.af_gain = held_to(af, p.radio.af_gain + direction * 10);
            send_af_gain(p);
            say_level(p, p.radio.af_gain, af.min, af.max);
            break;
        }
        case AdjustState::level:
            step_level(p, direction);
            break;
        case AdjustState::keyer: {
            const Level& ks = model.keyer_speed;
            if (!level_in_hand(p, ks, p.radio.keyer_speed)) break;
            *p.radio.keyer_speed = held_to(ks, *p.radio.keyer_speed + direction);
            send_keyer_speed(p);
            speak_keyer_speed(p);
            say_limit(p, limit_of(*p.radio.keyer_speed, ks.min, ks.max));
            break;
        }
        case AdjustState::mic_gain: {
            const Level& mg = model.mic_gain;
            if (!level_in_hand(p, mg, p.radio.mic_gain)) break;
            *p.radio.mic_gain = held_to(mg, *p.radio.mic_gain + direction);
            p.radio.alc_peak = 0;
            send_mic_gain(p);
            // The gain is said as the gain; the next ALC reading says "alc"
            // again, so that the two numbers are never taken for each other.
            play_clip(p, "micgain");
            say_level(p, *p.radio.mic_gain, mg.min, mg.max);
            if (alc_metering(p.radio.alc_mode)) p.radio.alc_mode = AlcMode::starting;
            break;
        }
        case AdjustState::menu_number:
        case AdjustState::menu_value:
            play_clip(p, "notmode");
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
                if (p.radio.squelch > squelch.max) p.radio.squelch = squelch.max;
                if (p.radio.squelch < 1) p.radio.squelch = 0;
                p.link.command = set_command(squelch, p.radio.squelch);
                send_command(p);
                say_level(p, p.radio.squelch, 0, squelch.max);
                return;
            }
            move_frequency(p, direction * (p.radio.mode == Mode::cw ? 10 : 100));
            break;
        }
        default:
            break;
    }
    if (p.radio.frequency_hz != hz_before) send_tuning_command(p);
    bool arrow_tuned = (p.entry.key == vk::up || p.entry.key == vk::down) && p.entry.adjust_state == AdjustState::none;
    if (is_tuning_key(p.entry.key) || arrow_tuned) start_tuning_rest(p);
}

bool is_tuning_key(int key) {
    switch (key) {
        case vk::plus:
        case vk::keypad_plus:
        case vk::minus:
        case vk::keypad_minus:
        case vk::page_up:
        case vk::page_down:
        case vk::left:
        case vk::right:
            return true;
        default:
            return false;
    }
}

// The tuning keys are silent: the operator hears the radio. With
// saytune=1 the frequency is said once they have rested half a second.
constexpr int kTuningRestTicks = 10;

void start_tuning_rest(Panel& p) {
    if (p.config.say_tuned_frequency) p.entry.tuning_rest_ticks = kTuningRestTicks;
}

void tuning_rest_tick(Panel& p) {
    if (!p.entry.tuning_rest_ticks) return;
    if (--*p.entry.tuning_rest_ticks > 0) return;
    p.entry.tuning_rest_ticks.reset();
    speak_frequency(p);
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
