// A WAV file's RIFF chunks: where its format and samples stand, and its
// playing time (where no sound device plays a clip, the clip still takes
// this long). Decoding the samples is left to the system.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace pelora {

// How many of a file's first bytes wav_duration_ms needs: enough for the
// chunks that come before the samples in any clip file.
constexpr std::size_t wav_head_bytes = 64 * 1024;

// Where a WAV file's format and samples stand, from head (the file's first
// bytes, at most wav_head_bytes) and the size of the whole file.
struct WavLayout {
    std::size_t format_at = 0;     // the format chunk's body (a WAVEFORMATEX)
    std::size_t format_bytes = 0;
    std::size_t data_at = 0;       // the first sample byte
    std::uint64_t data_bytes = 0;  // as many as the file holds
    std::uint32_t byte_rate = 0;
};
// False when head is not a RIFF WAVE file with a format chunk and a data
// chunk, or when its byte rate is 0.
bool wav_layout(std::string_view head, std::uint64_t file_size, WavLayout& out);

// Milliseconds of sound in a WAV file, from head (the file's first bytes,
// at most wav_head_bytes) and the size of the whole file, so that a data
// chunk cut short by the end of the file counts only what is there.
// -1 when head is not a RIFF WAVE file with a format chunk and a data
// chunk, or when its byte rate is 0.
int wav_duration_ms(std::string_view head, std::uint64_t file_size);

}  // namespace pelora
