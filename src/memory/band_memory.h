// The band plan and the band records: one record per band, following every
// frequency the radio reports, so that a band is left and found again
// where it was. Never sends a command.
#pragma once

#include <optional>

#include "core/panel.h"

namespace pelora {

// The default record of a band: its usual spot and mode, no split, no tone.
BandRecord default_band(Band band);
// The band of a whole number of MHz; none outside the plan.
std::optional<Band> band_of_mhz(long long mhz);
// The highest whole MHz of a band.
long long highest_mhz_of_band(Band band);
// Whether a record may stand for the band: its VFO A tunes a frequency of
// that band (a record one line out of place would tune another band).
bool record_fits_band(const BandRecord& record, Band band);

// Moves `band` to the band of the frequency reported; false when that
// report may not be stored (a new band, outside the plan, FM below 10 m).
bool find_band(Bands& bands, long long reported_hz, Mode mode);
// The band of a typed whole MHz; outside the plan split is left unsaid.
void band_of_frequency(Bands& bands, Split& vfo_b, int mhz);
// Writes the working VFO's frequency (the one the panel set, or the radio
// answered after it) into the record of its band, with the split, mode and
// tone the panel holds.
void store_band_memory(Bands& bands, const Link& link, const RadioSettings& radio);

}  // namespace pelora
