// What the keyboard is in the middle of: the key being handled, the entry
// open (frequency, tone, menu, channel) and what the arrows adjust.
// Changed by keys/ and the window's events.
#pragma once

#include "core/text.h"

namespace pelora {

struct KeyEntry {
    int key = 0;
    int key_held = 0;  // code of the key down since its accepted key-down; 0 none
    bool keys_dropping = false;  // while keys typed ahead are dropped
    int keys_dropped = 0;   // how many since the dropping began
    int adjust_state = 0;
    int freq_entry = 0;
    int entry_mhz = 999;
    int entry_point = 0;
    int entry_fraction = 0;
    Text entry_zeros;
    Text menu_number, menu_value;
    int tone_entry = 0;        // 1 while a tone number is being typed (after I)
    Text tone_digits;          // the digits typed in it
    int channel_entry = 0;
    int channel_bank = 0;
};

}  // namespace pelora
