/*
 * Compares band and channel records field by field: a field added to either struct is ignored
 * until listed here, and an unset tone differs from tone 0.
 */
#include "core/bands.h"

namespace pelora {

bool operator==(const BandRecord& a, const BandRecord& b) {
    return a.split == b.split && a.mode == b.mode && a.vfo_a_hz == b.vfo_a_hz && a.vfo_b_hz == b.vfo_b_hz &&
           a.tone == b.tone;
}

bool operator==(const ChannelRecord& a, const ChannelRecord& b) {
    return a.split == b.split && a.mode == b.mode && a.band == b.band && a.vfo_a_hz == b.vfo_a_hz &&
           a.vfo_b_hz == b.vfo_b_hz && a.tone == b.tone;
}

}  // namespace pelora
