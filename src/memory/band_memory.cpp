#include "memory/band_memory.h"

namespace pelora {

namespace {

constexpr long long kHzPerMhz = 1000000;
// The frequency answer's last nine digits: the band plan ends below 1 GHz.
constexpr long long kPlanHzModulus = 1000000000;

struct BandRange {
    Band band;
    long long low_mhz, high_mhz;
    Mode default_mode;
    long long default_hz;
};

constexpr BandRange kPlan[] = {
    {Band::m160, 1, 1, Mode::lsb, 1900000},         {Band::m80, 3, 3, Mode::lsb, 3600000},
    {Band::m60, 5, 5, Mode::usb, 5400000},          {Band::m40, 7, 7, Mode::lsb, 7100000},
    {Band::m30, 10, 10, Mode::cw, 10100000},        {Band::m20, 14, 14, Mode::usb, 14200000},
    {Band::m17, 18, 18, Mode::usb, 18100000},       {Band::m15, 21, 21, Mode::usb, 21200000},
    {Band::m12, 24, 24, Mode::usb, 24890000},       {Band::m10, 28, 29, Mode::usb, 28500000},
    {Band::m6, 50, 54, Mode::usb, 50150000},        {Band::m2, 144, 148, Mode::fm_narrow, 145000000},
    {Band::cm70, 430, 439, Mode::fm_narrow, 432000000},
};

const BandRange& range_of(Band band) { return kPlan[band_index(band) - 1]; }

}  // namespace

BandRecord default_band(Band band) {
    const BandRange& r = range_of(band);
    BandRecord record;
    record.mode = r.default_mode;
    record.vfo_a_hz = record.vfo_b_hz = r.default_hz;
    return record;
}

std::optional<Band> band_of_mhz(long long mhz) {
    for (const BandRange& r : kPlan)
        if (mhz >= r.low_mhz && mhz <= r.high_mhz) return r.band;
    return std::nullopt;
}

long long highest_mhz_of_band(Band band) { return range_of(band).high_mhz; }

bool record_fits_band(const BandRecord& record, Band band) {
    return band_of_mhz(record.vfo_a_hz / kHzPerMhz) == band;
}

bool find_band(Bands& bands, long long reported_hz, Mode mode) {
    bool may_store = true;
    std::optional<Band> found = band_of_mhz(reported_hz % kPlanHzModulus / kHzPerMhz);
    if (!found || found != bands.band) may_store = false;
    bands.band = found;
    // FM is never stored on the bands from 160 to 15 metres.
    if (found && band_index(*found) <= band_index(Band::m15) && is_fm(mode)) may_store = false;
    return may_store;
}

void band_of_frequency(Bands& bands, Split& vfo_b, int mhz) {
    bands.band = band_of_mhz(mhz);
    if (!bands.band && vfo_b == Split::just_on) vfo_b = Split::off;
}

void store_band_memory(Bands& bands, const Link& link, const RadioSettings& radio) {
    // Until the radio has answered a frequency query (first contact takes
    // the first answer) there is no frequency to store and no band to move to.
    if (!link.last_frequency_reply) return;
    // The working VFO's frequency: the last the panel set, or the radio
    // answered after it; never an answer asked for before the panel set one.
    long long hz = split_on(radio.vfo_b) ? radio.vfo_b_hz : radio.vfo_a_hz;
    if (!find_band(bands, hz, radio.mode) || !bands.band) return;
    BandRecord& record = bands.band_memory[*bands.band];
    record.split = radio.vfo_b;
    record.mode = radio.mode;
    (split_on(radio.vfo_b) ? record.vfo_b_hz : record.vfo_a_hz) = hz;
    record.tone = radio.ctcss_tone;
}

}  // namespace pelora
