// The radio's modes as the panel holds them, the bands of its plan, and
// split: the types the state and the band and channel records share.
#pragma once

#include <optional>

namespace pelora {

// The panel's modes. The numbers are the mode codes the memory file and
// the report write; 6 is not one of the panel's.
enum class Mode { lsb = 1, usb = 2, cw = 3, am = 4, fm_narrow = 5, fm = 7 };

constexpr int mode_code(Mode mode) { return static_cast<int>(mode); }
// The mode of a code; none for 0, 6 and anything else.
constexpr std::optional<Mode> mode_of_code(int code) {
    if ((code >= 1 && code <= 5) || code == 7) return static_cast<Mode>(code);
    return std::nullopt;
}
constexpr bool is_fm(Mode mode) { return mode == Mode::fm_narrow || mode == Mode::fm; }
constexpr bool is_ssb(Mode mode) { return mode == Mode::lsb || mode == Mode::usb; }

// The thirteen bands of the plan, by their index 1 to 13 (160 m to 70 cm).
// A frequency outside them has no band: std::optional<Band>.
enum class Band { m160 = 1, m80, m60, m40, m30, m20, m17, m15, m12, m10, m6, m2, cm70 };

inline constexpr int kBandCount = 13;

constexpr int band_index(Band band) { return static_cast<int>(band); }
// The band of an index 1..13; none for any other.
constexpr std::optional<Band> band_of_index(int index) {
    if (index >= 1 && index <= kBandCount) return static_cast<Band>(index);
    return std::nullopt;
}

// VFO B and split. The numbers are the VFO flag the band records write.
enum class Split {
    off = 0,      // VFO A only
    just_on = 1,  // VFO B in use, split not yet said
    on = 2,       // VFO B in use, split said
};

constexpr bool split_on(Split split) { return split != Split::off; }

}  // namespace pelora
