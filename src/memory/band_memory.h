// The band plan and one 29-character record per band:
//   1 VFO flag (digit of vfo_b), 2 mode digit, 3 "A", 4-14 VFO A in Hz,
//   15 "B", 16-26 VFO B in Hz, 27-29 tone field ("999" none, "0" + number).
#pragma once

#include "core/panel.h"

namespace pelora {

inline constexpr int kOutsideBands = 99;

// The default record of band 1..13 ("" for any other index).
std::string_view default_band_record(int band);
// Band index of a whole number of MHz; 99 outside the plan.
int band_of_mhz(long long mhz);
// The highest whole MHz of band 1..13; 0 for any other index.
long long highest_mhz_of_band(int band);
// True for a digit of the panel's own modes: 1-5 and 7 (6 is not used), so
// that a record read from a file never recalls a mode set_mode cannot send.
bool panel_mode_digit(char c);
// True for a record of the 29-character layout.
bool valid_band_record(std::string_view record);
// The tone field a record takes from `ctcss_tone`: "999" while no tone is
// settled (an entry being typed or refused).
std::string band_tone_field(const Panel& p);

// Moves `band` to the band of the last frequency answer; false when that
// answer may not be stored (a new band, outside the plan, FM below 10 m).
bool find_band(Panel& p);
void band_of_frequency(Panel& p);
// Writes the last frequency answer into the record of its band; never
// sends a command.
void store_band_memory(Panel& p);

}  // namespace pelora
