// The radio's settings as the panel believes them, and its meters: what
// the panel last sent or read. Changed by the keys, recall, first contact
// and the polls.
#pragma once

#include "core/text.h"

namespace pelora {

struct RadioSettings {
    Text vfo_a_text, vfo_b_text;
    Text frequency_text;
    int frequency_hz = 0;
    int vfo_b = 0;

    // ---- meters
    int s_meter = 0;
    int swr_mode = 0;
    int swr_reading = 0;
    Text swr_text;
    int alc_mode = 0;
    int alc_peak = -1;

    int mode = 0;
    int saved_mode = 0;
    Text mode_command_lsb, mode_command_usb, mode_command_cw, mode_command_fm, mode_command_am;
    // The radio's own form of `mode` set over the network, by Hamlib's name
    // ("PKTUSB" while `mode` is USB); empty for the mode itself.
    Text mode_form;
    int filter_width = 7;
    int ssb_filter_index = 7;
    int cw_filter_width = 900;
    int fsk_filter_width = 500;
    int squelch = 60;
    int af_gain = 50;
    int rf_gain = 255;
    int mic_gain = 0;
    int keyer_speed = 15;
    int power_watts = 100;
    int power_quiet = 0;
    int preamp_on = 0, attenuator_on = 0, noise_blanker_on = 0, noise_reduction_on = 0;
    int notch_on = 0, processor_on = 0, vox_on = 0, break_in_on = 0;
    int tuner_on = 0;
    // 1 once an SWR reading was said with "SWR" and "to one": later
    // readings are the bare numbers until the tuner is switched again.
    int swr_said = 0;
    int nb_level = 0, nr_level = 0;
    // 1 while the level holds the radio's own value (read from it, or set
    // by the panel since): a level not read is never stepped.
    int mic_gain_read = 0, keyer_speed_read = 0, nb_level_read = 0, nr_level_read = 0;
    int level_select = 0;
    int ctcss_on = 0;          // 1 while a tone is on
    Text ctcss_tone = "999";   // "999" no tone; "0" + the tone number while one is on
    Text saved_tone = "999";   // the tone that was on when keyer practice began
};

}  // namespace pelora
