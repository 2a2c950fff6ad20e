/*
 * Picks the command table that fits a radio's ID number, then answers questions from that table:
 * what a raw meter reading means, which frequencies, modes and tones the model has, and how a
 * command or reply is spelled. Replies go through read_value or read_meter first, and a raw number
 * that was found can then go through calibrate, directly or by way of s_meter_reading and
 * swr_ratio_tenths. The functions change no state; the tables are constants, so references and
 * pointers into them stay good for the whole run.
 */
#include "radio/radio_profile.h"

#include <cmath>

#include "core/panel.h"
#include "core/text.h"
#include "radio/profile_tables.h"

namespace pelora {

namespace {

const RadioProfile* const kProfiles[] = {&kTs2000Profile, &kTs480Profile, &kTs590SProfile,
                                         &kTs590SGProfile, &kTs890SProfile};

}  // namespace

const RadioProfile& default_profile() { return kTs590SProfile; }

const RadioProfile& profile_for(int id) {
    for (const RadioProfile* candidate : kProfiles)
        if (candidate->id == id) return *candidate;
    return default_profile();
}

const RadioProfile& profile(const Panel& p) { return p.link.profile ? *p.link.profile : default_profile(); }

int calibrate(const Calibration& cal, int raw) {
    if (cal.count == 0) return raw;
    const CalPoint* first = cal.points;
    const CalPoint* last = cal.points + cal.count - 1;
    if (raw <= first->raw) return first->value;
    if (raw >= last->raw) return last->value;
    for (const CalPoint* p = first; p < last; ++p) {
        const CalPoint& a = p[0];
        const CalPoint& b = p[1];
        if (raw > b.raw) continue;
        double value = a.value + double(raw - a.raw) * (b.value - a.value) / (b.raw - a.raw);
        return static_cast<int>(std::lround(value));
    }
    return last->value;
}

SMeterReading s_meter_reading(const RadioProfile& profile, int raw) {
    constexpr int kDbPerSUnit = 6;
    constexpr int kS9 = 9;
    int db = calibrate(profile.s_meter_db, raw);
    SMeterReading r;
    if (db >= 0) {
        r.s_units = kS9;
        r.db_over_s9 = db;
    } else {
        // S0 stands 54 dB below S9; readings below it are still S0.
        int units = (db + kS9 * kDbPerSUnit) / kDbPerSUnit;
        // The division drops the remainder, so a unit counts once fully reached: -44 dB gives 10 /
        // 6 = 1, S1. A table starting at -60 dB gives -1 here, hence the floor at 0.
        r.s_units = units < 0 ? 0 : units;
    }
    return r;
}

int swr_ratio_tenths(const RadioProfile& profile, int raw) { return calibrate(profile.swr.cal, raw); }

const ModeEntry* find_mode(const RadioProfile& profile, std::string_view hamlib_name) {
    for (int i = 0; i < profile.mode_count; ++i)
        if (profile.modes[i].name == hamlib_name) return &profile.modes[i];
    return nullptr;
}

bool tunes(const RadioProfile& profile, long long hz) {
    for (int i = 0; i < profile.range_count; ++i)
        if (hz >= profile.ranges[i].low_hz && hz <= profile.ranges[i].high_hz) return true;
    return false;
}

bool tunes_any(const RadioProfile& profile, long long low_hz, long long high_hz) {
    // Two closed stretches overlap when each starts no later than the other ends; low_hz must not
    // exceed high_hz.
    for (int i = 0; i < profile.range_count; ++i)
        if (profile.ranges[i].low_hz <= high_hz && profile.ranges[i].high_hz >= low_hz) return true;
    return false;
}

std::optional<int> tone_tenths_hz(const RadioProfile& profile, int number) {
    // On the TS-2000, numbered from 1, number 1 is index 0 (67.0 Hz) and number 0 falls to -1,
    // which is none.
    int index = number - profile.tones.first_number;
    if (index < 0 || index >= profile.tones.count) return std::nullopt;
    return profile.tones.tenths_hz[index];
}

bool squelch_tone(const RadioProfile& profile, int number) {
    constexpr int kBurstTenthsHz = 17500;
    std::optional<int> tone = tone_tenths_hz(profile, number);
    return tone && *tone != kBurstTenthsHz;
}

std::string tone_command(const RadioProfile& profile, int number) {
    return std::string(profile.tones.tone_letters) + zero_padded(number, 2);
}

std::string squelch_command(const RadioProfile& profile, int number) {
    return std::string(profile.tones.squelch_letters) + zero_padded(number, 2);
}

Reading read_value(std::string_view reply, const Query& query) {
    Reading r;
    int at = find_text(reply, query.letters);
    // Positions count from 1, so 0 means the letters are absent.
    if (at == 0) return r;
    std::string digits = mid(reply, at + static_cast<int>(query.letters.size()), query.digits);
    if (static_cast<int>(digits.size()) != query.digits || !all_digits(digits)) return r;
    r.found = true;
    r.value = text_to_number(digits);
    return r;
}

Reading read_meter(std::string_view reply, const Meter& meter) {
    // Hamlib's drivers read a meter's field as "%4d".
    constexpr int kMostDigits = 4;
    Reading r;
    int at = find_text(reply, meter.letters);
    if (at == 0) return r;
    std::string rest = from(reply, at + static_cast<int>(meter.letters.size()));
    std::size_t end = rest.find(';');
    std::string digits = rest.substr(0, end);
    int n = static_cast<int>(digits.size());
    // Without a ";" the substr above returns the whole rest, so a reply cut short must be refused
    // here. "RM2023;" on the TS-890S gives 23.
    if (end == std::string::npos || n < meter.digits || n > kMostDigits || !all_digits(digits)) return r;
    r.found = true;
    r.value = text_to_number(digits);
    return r;
}

int held_to(const Level& level, int value) {
    return value < level.min ? level.min : (value > level.max ? level.max : value);
}

// Pads but does not apply min and max; held_to does that.
std::string set_command(const Level& level, int value) {
    return std::string(level.set) + zero_padded(value, level.set_digits);
}

}  // namespace pelora
