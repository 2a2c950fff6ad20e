// Spoken numbers and meter readings, clip by clip.
#pragma once

#include <string_view>

#include "core/panel.h"

namespace pelora {

// One clip per character, the character being the clip's name.
void speak_digits(Panel& p, std::string_view text);
// The number text from its second character: 105 is "1", "0", "5".
void speak_number(Panel& p, long long n);
void speak_s_meter(Panel& p);
void speak_swr(Panel& p);
void speak_alc_level(Panel& p);
void speak_keyer_speed(Panel& p);

// The clip of one digit 0-9.
std::string_view digit_clip(int digit);

}  // namespace pelora
