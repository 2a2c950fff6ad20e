// The radio's settings as the panel believes them, and its meters: what
// the panel last sent or read. Changed by the keys, recall, first contact
// and the polls.
#pragma once

#include <optional>

#include "core/radio_types.h"
#include "core/text.h"

namespace pelora {

// Which level L and the arrows adjust.
enum class LevelChoice { none, noise_blanker, noise_reduction };

// Mic-gain metering (F11): the ALC readings while the operator speaks.
enum class AlcMode {
    level_only = -1,  // a level spoken without the word "alc"
    off = 0,
    starting = 1,     // on, "alc" still to be said
    metering = 2,     // on, "alc" said
};

constexpr bool alc_metering(AlcMode mode) { return mode == AlcMode::starting || mode == AlcMode::metering; }

struct RadioSettings {
    // The VFO frequencies last sent or reported, in hertz.
    long long vfo_a_hz = 0, vfo_b_hz = 0;
    // The frequency as shown and spoken: MHz digits, ".", six digits.
    Text frequency_text;
    int frequency_hz = 0;
    Split vfo_b = Split::off;

    // ---- meters
    std::optional<int> s_meter;  // the raw reading; none before the first answer
    bool swr_mode = false;     // the tune key's SWR mode is on
    bool swr_reading = false;  // SWR readings are taken from the answers
    // The two digits of the last SWR reading, as the meter gave them;
    // empty before the first.
    Text swr_text;
    AlcMode alc_mode = AlcMode::off;
    int alc_peak = 0;  // the highest ALC reading since metering began

    Mode mode = Mode::lsb;
    Mode saved_mode = Mode::lsb;  // the mode to return to after keyer practice
    // The radio's own form of `mode` set over the network, by Hamlib's name
    // ("PKTUSB" while `mode` is USB); empty for the mode itself.
    Text mode_form;
    int filter_width = 7;  // an index in LSB and USB, hertz in CW
    int ssb_filter_index = 7;
    int cw_filter_width = 900;
    int fsk_filter_width = 500;
    int squelch = 60;
    int af_gain = 50;
    int rf_gain = 255;
    int power_watts = 100;
    // Levels the radio has to give before they are stepped: none until read
    // (and again after every first contact), so that no guess is sent.
    std::optional<int> mic_gain, keyer_speed, nb_level, nr_level;
    bool preamp_on = false, attenuator_on = false, noise_blanker_on = false, noise_reduction_on = false;
    bool notch_on = false, processor_on = false, vox_on = false, break_in_on = false;
    bool tuner_on = false;
    // An SWR reading was said with "SWR" and "to one": later readings are
    // the bare numbers until the tuner is switched again.
    bool swr_said = false;
    LevelChoice level_select = LevelChoice::none;
    bool ctcss_on = false;  // the radio's tone is on
    // The radio's tone number (as typed, by the model's table; a record may
    // hold up to 99), or none. It may be held while the radio's tone is off: it goes into the
    // band record all the same.
    std::optional<int> ctcss_tone;
    std::optional<int> saved_tone;  // the tone on when keyer practice began
};

}  // namespace pelora
