// What the keyboard is in the middle of: the key being handled, the entry
// open (frequency, tone, menu, channel) and what the arrows adjust.
// Changed by keys/ and the window's events.
#pragma once

#include <optional>

#include "core/text.h"

namespace pelora {

// What the arrow keys change, and what digits mean. The numbers are the
// states' numbers in the key table.
enum class AdjustState {
    none = 0,  // the arrows tune
    band = 1,
    filter_width = 2,
    power = 3,
    rf_gain = 4,
    af_gain = 7,
    menu_number = 8,
    menu_value = 9,
    level = 10,  // the noise blanker's or noise reduction's level
    keyer = 11,  // keyer practice: the keyer speed
    mic_gain = 12,
    extended = 14,  // X: the next key is an extended command
};

// A channel entry: the next slot digit saves (C) or recalls (G, U).
enum class ChannelEntry { none, save, recall };

struct KeyEntry {
    int key = 0;  // the key being handled, after normalisation
    // The key down since its accepted key-down; none when all are up.
    std::optional<int> key_held;
    bool keys_dropping = false;  // while keys typed ahead are dropped
    int keys_dropped = 0;        // how many since the dropping began
    AdjustState adjust_state = AdjustState::none;
    bool freq_entry = false;       // a typed frequency is open
    std::optional<int> entry_mhz;  // the whole MHz typed; none until the first E
    bool entry_point = false;      // the point has been typed
    int entry_fraction = 0;        // the digits after the point, as a number
    Text entry_zeros;              // zeros typed right after the point
    Text menu_number, menu_value;
    bool tone_entry = false;  // a tone number is being typed (after I)
    Text tone_digits;         // the digits typed in it
    ChannelEntry channel_entry = ChannelEntry::none;
    int channel_bank = 0;            // 0 to 9
    bool bank_digit_next = false;  // B in a channel entry: the next digit is the bank
    bool describe_next = false;    // D: the next key says what it does instead
    // The help topic said last (0 the menu, then 1 ...); none outside the help.
    std::optional<int> help_topic;
    // Ticks until the frequency is said after the tuning keys rest (saytune=1).
    std::optional<int> tuning_rest_ticks;
};

}  // namespace pelora
