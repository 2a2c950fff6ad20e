#include "memory/band_memory.h"

#include "core/text.h"

namespace pelora {

namespace {

constexpr std::string_view kDefaults[14] = {
    "",
    "01A00001900000B00001900000999",
    "01A00003600000B00003600000999",
    "02A00005400000B00005400000999",
    "01A00007100000B00007100000999",
    "03A00010100000B00010100000999",
    "02A00014200000B00014200000999",
    "02A00018100000B00018100000999",
    "02A00021200000B00021200000999",
    "02A00024890000B00024890000999",
    "02A00028500000B00028500000999",
    "02A00050150000B00050150000999",
    "05A00145000000B00145000000999",
    "05A00432000000B00432000000999",
};

struct BandRange {
    int band;
    long long low_mhz, high_mhz;
};

constexpr BandRange kPlan[] = {
    {1, 1, 1},      {2, 3, 3},      {3, 5, 5},    {4, 7, 7},     {5, 10, 10},
    {6, 14, 14},    {7, 18, 18},    {8, 21, 21},  {9, 24, 24},   {10, 28, 29},
    {11, 50, 54},   {12, 144, 148}, {13, 430, 439},
};

bool settled_tone(std::string_view tone) {
    return tone == "999" || (tone.size() == 3 && tone[0] == '0' && all_digits(tone));
}

std::string digit_of(int n) { return std::to_string(n < 0 || n > 9 ? 0 : n); }

}  // namespace

std::string_view default_band_record(int band) {
    return band >= 1 && band <= 13 ? kDefaults[band] : std::string_view();
}

int band_of_mhz(long long mhz) {
    for (const BandRange& r : kPlan)
        if (mhz >= r.low_mhz && mhz <= r.high_mhz) return r.band;
    return kOutsideBands;
}

long long highest_mhz_of_band(int band) {
    for (const BandRange& r : kPlan)
        if (r.band == band) return r.high_mhz;
    return 0;
}

bool panel_mode_digit(char c) { return (c >= '1' && c <= '5') || c == '7'; }

bool valid_band_record(std::string_view r) {
    return r.size() == 29 && (r[0] >= '0' && r[0] <= '2') && panel_mode_digit(r[1]) &&
           r[2] == 'A' && all_digits(r.substr(3, 11)) && r[14] == 'B' &&
           all_digits(r.substr(15, 11)) && settled_tone(r.substr(26, 3));
}

std::string band_tone_field(const Panel& p) {
    return settled_tone(p.radio.ctcss_tone) ? p.radio.ctcss_tone.str() : std::string("999");
}

bool find_band(Panel& p) {
    bool may_store = true;
    long long hz = text_to_number(right(p.link.last_frequency_reply, 9));
    int found = band_of_mhz(hz / 1000000);
    if (found != p.bands.band || p.bands.band == kOutsideBands) may_store = false;
    p.bands.band = found;
    // FM is never stored on the bands from 160 to 15 metres.
    if (found >= 1 && found <= 8 && p.radio.mode > 4) may_store = false;
    return may_store;
}

void band_of_frequency(Panel& p) {
    p.bands.band = band_of_mhz(p.entry.entry_mhz);
    if (p.bands.band == kOutsideBands && p.radio.vfo_b == 1) p.radio.vfo_b = 0;
}

void store_band_memory(Panel& p) {
    // Until the radio has answered a frequency query (first contact takes
    // the first answer) there is no frequency to store and no band to move to.
    std::string f = right(p.link.last_frequency_reply, 11);
    if (p.link.last_frequency_reply.size() != 13 || !all_digits(f)) return;
    std::string prefix = digit_of(p.radio.vfo_b) + digit_of(p.radio.mode);
    bool may_store = find_band(p);
    if (!may_store || p.bands.band < 1 || p.bands.band > 13) return;
    const Text& old = p.bands.band_memory[static_cast<std::size_t>(p.bands.band)];
    std::string record;
    if (p.radio.vfo_b != 0)
        record = prefix + "A" + mid(old, 4, 11) + "B" + f + band_tone_field(p);
    else
        record = prefix + "A" + f + "B" + mid(old, 16, 11) + band_tone_field(p);
    p.bands.band_memory[static_cast<std::size_t>(p.bands.band)] = record;
}

}  // namespace pelora
