// The playing time of a WAV file, read from its RIFF chunks: where no
// sound device plays a clip, the clip still takes this long. Decoding the
// samples is left to the system's player.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace pelora {

// How many of a file's first bytes wav_duration_ms needs: enough for the
// chunks that come before the samples in any clip file.
constexpr std::size_t wav_head_bytes = 64 * 1024;

// Milliseconds of sound in a WAV file, from head (the file's first bytes,
// at most wav_head_bytes) and the size of the whole file, so that a data
// chunk cut short by the end of the file counts only what is there.
// -1 when head is not a RIFF WAVE file with a format chunk and a data
// chunk, or when its byte rate is 0.
int wav_duration_ms(std::string_view head, std::uint64_t file_size);

}  // namespace pelora
