// A Kenwood model as the panel speaks to it: the forms of the commands and
// answers that differ between models, its meters' calibrations, its filter
// tables and level ranges, its menu numbering and power switching. The ID
// answer at first contact chooses the profile; the TS-590S profile is the
// panel's own command set and serves every model not listed. Each model is
// one table in radio/profile_*.cpp; the code asks the profile, never the model
// number.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "core/radio_types.h"

namespace pelora {

struct Panel;

// A point of a calibration: a raw meter reading and what it stands for.
struct CalPoint {
    int raw;
    int value;
};

// Straight lines between the points, which rise in raw; a reading outside
// them is held at the nearest end.
struct Calibration {
    const CalPoint* points = nullptr;
    int count = 0;
};

template <int N>
constexpr Calibration calibration(const CalPoint (&points)[N]) {
    return {points, N};
}

// A query: the command sent, the letters that mark its answer in a reply,
// and the digits of the value right after those letters.
struct Query {
    std::string_view command;
    std::string_view letters;
    int digits;
};

// A level: how it is read (query, answer letters, answer digits), how it is
// set (letters, then the value as a fixed number of digits), and its range.
struct Level {
    Query query;
    std::string_view set;
    int set_digits;
    int min;
    int max;
};

// A feature switched by one command on and another off, and read by a
// query whose value is 0 while it is off (no query: an empty command).
struct Switch {
    std::string_view on;
    std::string_view off;
    Query read;
};

// A meter read while transmitting: the command that chooses (or shows) it,
// the letters of its reading in the answer to the meters' query, the
// digits the model answers with, and its calibration. A reading of the
// model's digits or of four is taken: Hamlib's drivers read the field with
// "%4d" and so take either.
struct Meter {
    std::string_view choose;
    std::string_view letters;
    int digits;
    Calibration cal;
};

// What F5 switches: the notch, or on a model without one its DSP's beat
// canceller.
enum class NotchKind { notch, beat_canceller };

// A stretch of frequencies the radio tunes, both ends included. An
// optional stretch is there only on the radios fitted for it (an option
// board, a market's version): the panel offers it, and the radio's own
// answer tells whether this one has it.
struct FrequencyRange {
    long long low_hz;
    long long high_hz;
    bool optional = false;
};

// The bands of the band plan a model has.
class BandSet {
public:
    constexpr BandSet(std::initializer_list<Band> bands) {
        for (Band b : bands) bits_ |= 1u << band_index(b);
    }
    constexpr bool has(Band band) const { return (bits_ >> band_index(band)) & 1u; }

private:
    unsigned bits_ = 0;
};

// The CTCSS tones of a model, in the radio's order, in tenths of a hertz
// (885 is 88.5 Hz); the last is the 1750 Hz tone burst. The radio numbers
// them from `first_number` in the tone command ("TN" + two digits); the
// tone squelch command ("CN" + two digits) takes every tone but the burst.
struct ToneTable {
    const int* tenths_hz;
    int count;
    int first_number;
    std::string_view tone_letters;     // "TN"
    std::string_view squelch_letters;  // "CN"
};

// A CW width the arrows land on but the radio lacks, and the width taken
// instead.
struct WidthRule {
    int from;
    int to;
};

// One operating mode of the radio by Hamlib's name ("PKTUSB"): its "MD"
// digit and its data-mode switch ("DA1" on the radios that have one).
struct ModeEntry {
    std::string_view name;
    char md;
    int data;
};

struct RadioProfile {
    int id;                  // the model number of the ID answer
    std::string_view name;   // "TS-590S"

    // ---- meters
    Query s_meter;           // polled; its answer starts with the letters
    Calibration s_meter_db;  // raw reading -> dB relative to S9
    std::string_view meters_query;  // answered with the meters' readings
    Meter swr;               // calibrated to the ratio in tenths (15 is 1.5:1)
    Meter alc;               // calibrated to the 0-30 steps of the ALC reading spoken

    // ---- levels
    Level af_gain;
    Level rf_gain;
    Level squelch;
    Level mic_gain;
    Level keyer_speed;
    Level nb_level;
    Level nr_level;
    std::string_view default_af_gain;  // sent when the AF gain is not answered

    // ---- what the model has: the frequencies it tunes, the bands of the
    // plan among them, its tones
    const FrequencyRange* ranges;
    int range_count;
    BandSet bands;
    ToneTable tones;

    // ---- switches
    Switch preamp;
    Switch attenuator;
    Switch noise_blanker;
    Switch noise_reduction;
    Switch notch;           // a beat canceller where the model has no notch
    NotchKind notch_kind;   // which of the two it is, for its name
    Switch processor;
    Switch vox;        // also break-in in CW
    Switch break_in;
    Switch tone;       // the CTCSS tone on and off
    Switch fm_narrow;  // on: narrow FM; off: normal (wide) FM

    // ---- first contact reads the tuner, and the switches' states
    Query tuner_query;

    // ---- filters
    const int* ssb_high_cut_hz;  // "SH" index -> high cut in hertz
    int ssb_max_index;           // highest index the arrows reach
    int cw_max_width;            // widths above are pulled down to it
    int cw_below;                // widths below it become the narrowest
    int cw_min_width;            // the narrowest
    const WidthRule* cw_rules;   // applied in order after the arrows' step
    int cw_rule_count;
    int cw_reset_width;          // sent at first contact

    // ---- menu: "EX" + number (+ read filler) to read, + set filler + value to set
    int menu_digits;
    std::string_view menu_read_filler;
    std::string_view menu_set_filler;
    int menu_value_position;     // where the value starts in the answer, "E" being 1

    // ---- transmit and power
    std::string_view receive;    // ends transmitting, with the receive VFO left as it is
    std::string_view power_off;  // sent at exit when the panel switches the radio

    const ModeEntry* modes;
    int mode_count;
};

// The profile of a model number; the TS-590S profile for any other.
const RadioProfile& profile_for(int id);
// The profile before any ID answer, and for an unknown one.
const RadioProfile& default_profile();
// The panel's current profile.
const RadioProfile& profile(const Panel& p);

// The calibrated value of a raw reading.
int calibrate(const Calibration& cal, int raw);

// The S-meter as the radio's own meter marks it: S-units 0 to 9 (six dB
// each), and at S9 the decibels over it.
struct SMeterReading {
    int s_units = 0;
    int db_over_s9 = 0;
};
SMeterReading s_meter_reading(const RadioProfile& profile, int raw);

// The SWR as the ratio in tenths (15 is 1.5:1) of a reading of the meter's
// digits; a reading at or past full scale gives the full-scale ratio.
int swr_ratio_tenths(const RadioProfile& profile, int raw);
// The mode of that name the radio has, or nullptr.
const ModeEntry* find_mode(const RadioProfile& profile, std::string_view hamlib_name);

// Whether the model tunes the frequency (an optional stretch counts: the
// radio says itself when it is not fitted).
bool tunes(const RadioProfile& profile, long long hz);
// Whether it tunes any frequency from low_hz to high_hz.
bool tunes_any(const RadioProfile& profile, long long low_hz, long long high_hz);
// The tone a tone number of the model stands for, in tenths of a hertz;
// none for a number the model does not have.
std::optional<int> tone_tenths_hz(const RadioProfile& profile, int number);
// Whether the tone squelch takes the tone (every tone but the 1750 Hz burst).
bool squelch_tone(const RadioProfile& profile, int number);
// The tone command and the tone squelch command of a tone number.
std::string tone_command(const RadioProfile& profile, int number);
std::string squelch_command(const RadioProfile& profile, int number);

// The value read from a reply: the number in the digits right after the
// first occurrence of the letters. found is false when they are absent or
// the digits are not all there: a garbled answer is no reading.
struct Reading {
    bool found = false;
    int value = 0;
};
Reading read_value(std::string_view reply, const Query& query);
// A meter's reading: the digits right after the meter's letters, the
// model's number of them or four; not found otherwise.
Reading read_meter(std::string_view reply, const Meter& meter);

// Commands of a level: the set, with the value held to its digits.
std::string set_command(const Level& level, int value);
// The value held within the level's range.
int held_to(const Level& level, int value);

}  // namespace pelora
