// The band records, the memory channels and the memory file's own state.
// The records are typed here; memory/records turns them into the text of
// the memory file and back. Records change through memory/
// (store_band_memory, the file) and the keys that set a mode or split or
// save a channel.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <variant>

#include "core/radio_types.h"
#include "core/text.h"

namespace pelora {

// One record per band: where the band was left, to come back to.
struct BandRecord {
    Split split = Split::off;
    Mode mode = Mode::lsb;
    long long vfo_a_hz = 0;
    long long vfo_b_hz = 0;
    std::optional<int> tone;  // a tone number 0 to 99
};

// A memory channel: a station to come back to.
struct ChannelRecord {
    bool split = false;
    Mode mode = Mode::lsb;
    std::optional<Band> band;  // none: saved outside the band plan
    long long vfo_a_hz = 0;
    long long vfo_b_hz = 0;   // VFO A's frequency again when not split
    std::optional<int> tone;  // a tone number 0 to 99
};

bool operator==(const BandRecord& a, const BandRecord& b);
bool operator==(const ChannelRecord& a, const ChannelRecord& b);

// A memory file line in a channel's place that is no channel record: kept
// as read and written back unchanged; never recalled.
struct KeptChannelLine {
    Text line;
};
inline bool operator==(const KeptChannelLine& a, const KeptChannelLine& b) { return a.line == b.line.str(); }

// A channel slot: empty, a channel, or a line kept from the memory file.
using ChannelSlot = std::variant<std::monostate, ChannelRecord, KeptChannelLine>;

// A band line of the memory file that was not used (damaged, or its
// frequency outside the band): written back in its place for as long as
// the band's record is still the one that stood in for it.
struct KeptBandLine {
    Text line;
    BandRecord stand_in;
};

// One of T per band of the plan.
template <class T>
class PerBand {
public:
    T& operator[](Band band) { return items_[static_cast<std::size_t>(band_index(band) - 1)]; }
    const T& operator[](Band band) const { return items_[static_cast<std::size_t>(band_index(band) - 1)]; }
    friend bool operator==(const PerBand& a, const PerBand& b) { return a.items_ == b.items_; }

private:
    std::array<T, kBandCount> items_{};
};

inline constexpr int kChannelBanks = 10;
inline constexpr int kSlotsPerBank = 10;

struct Bands {
    std::optional<Band> band = Band::m40;  // none: outside the band plan
    PerBand<BandRecord> band_memory;
    std::array<ChannelSlot, kChannelBanks * kSlotsPerBank> channel_memory;  // entry 10 * bank + slot
    // The bank U browses: that of the last channel recalled; none after
    // any other key.
    std::optional<int> browse_bank;
    int browse_slot = 0;
    // "savmem.dat" exists but could not be read at start: it is left as it
    // is and never written during the run.
    bool memory_file_unreadable = false;
    PerBand<std::optional<KeptBandLine>> kept_band_lines;
    std::string memory_file_tail;  // the bytes after the 114th line, written back
};

// The channel in slot `entry`, or nullptr when it holds none.
inline const ChannelRecord* channel_in(const Bands& bands, int entry) {
    return std::get_if<ChannelRecord>(&bands.channel_memory[static_cast<std::size_t>(entry)]);
}

}  // namespace pelora
