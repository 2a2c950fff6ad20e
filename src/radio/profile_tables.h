// The model tables, one file each (profile_*.cpp).
#pragma once

#include "radio/radio_profile.h"

namespace pelora {

extern const RadioProfile kTs2000Profile;
extern const RadioProfile kTs480Profile;
extern const RadioProfile kTs590SProfile;
extern const RadioProfile kTs590SGProfile;
extern const RadioProfile kTs890SProfile;

}  // namespace pelora
