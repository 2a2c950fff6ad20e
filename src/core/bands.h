// The band records, the memory channels and the memory file's own state.
// Records change through memory/ (store_band_memory, the file) and the
// keys that set a mode or split or save a channel.
#pragma once

#include <array>
#include <string>

#include "core/text.h"

namespace pelora {

// A band line of the memory file that was not used (damaged, or its
// frequency outside the band): written back in its place for as long as
// the band's record is still the one that stood in for it.
struct KeptBandLine {
    bool kept = false;
    Text line;
    Text stand_in;
};

struct Bands {
    int band = 4;
    std::array<Text, 14> band_memory;     // elements 1..13; 0 is not used
    std::array<Text, 100> channel_memory;  // entry 10 * bank + slot; "9" empty
    int browse_bank = 99;
    int browse_slot = 0;
    // 1: "savmem.dat" exists but could not be read at start; it is left as
    // it is and never written during the run.
    int memory_file_unreadable = 0;
    std::array<KeptBandLine, 14> kept_band_lines;  // elements 1..13
    std::string memory_file_tail;  // the bytes after the 114th line, written back
};

}  // namespace pelora
