// Level commands and the longer key sequences: keyer practice, mic-gain
// metering, menu items by number, the tune key and the CTCSS tone entry.
#pragma once

#include "core/panel.h"
#include "radio/radio_profile.h"

namespace pelora {

void send_af_gain(Panel& p);
void send_rf_gain(Panel& p);
void send_mic_gain(Panel& p);
// Sends the power, then speaks it unless the words are left out.
enum class PowerWords { spoken, silent };
void send_power(Panel& p, PowerWords words = PowerWords::spoken);
void send_keyer_speed(Panel& p);

// K: true when it left keyer practice (the key stops there), false when
// it entered it (the key goes on down the key table).
bool toggle_keyer_practice(Panel& p);
void end_keyer_practice(Panel& p);
void start_mic_gain_metering(Panel& p);
void stop_mic_gain_metering(Panel& p);

void menu_number_digit(Panel& p);
void menu_value_digit(Panel& p);
void finish_menu_number(Panel& p);
void finish_menu_value(Panel& p);

void tune_key(Panel& p);
// I in FM: the tone off, or a tone entry begun.
void toggle_ctcss(Panel& p);
// A digit of the tone entry.
void tone_digit(Panel& p);
void finish_ctcss_entry(Panel& p);
// The tone `ctcss_tone` switched on again (a recall, the end of keyer
// practice): "CN" + its two digits, the tone on, and its number said.
void switch_tone_on_again(Panel& p);

}  // namespace pelora
