#include "radio/tone_table.h"

#include <iterator>

namespace pelora {

namespace {

// TN 00-41: the 42 CTCSS tones of Hamlib's kenwood42 list (rigs/kenwood/
// kenwood.c), 42 the 1750 Hz burst, as the TS-590S numbers them.
constexpr int kTs590TonesTenths[] = {
    670,  693,  719,  744,  770,  797,  825,  854,  885,  915,  948,  974,  1000, 1035, 1072,
    1109, 1148, 1188, 1230, 1273, 1318, 1365, 1413, 1462, 1514, 1567, 1622, 1679, 1738, 1799,
    1862, 1928, 2035, 2065, 2107, 2181, 2257, 2291, 2336, 2418, 2503, 2541, 17500,
};

}  // namespace

std::optional<int> tone_tenths_hz(const RadioProfile&, int n) {
    if (n < 0 || n >= static_cast<int>(std::size(kTs590TonesTenths))) return std::nullopt;
    return kTs590TonesTenths[n];
}

}  // namespace pelora
