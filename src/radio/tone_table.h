// The CTCSS tones by their numbers in the radio's commands ("TN08" is
// 88.5 Hz), for saying a tone in hertz.
#pragma once

#include <optional>

#include "radio/radio_profile.h"

namespace pelora {

// The tone of number n in tenths of a hertz (885 for 88.5 Hz); none for a
// number beyond the model's table.
std::optional<int> tone_tenths_hz(const RadioProfile& model, int n);

}  // namespace pelora
