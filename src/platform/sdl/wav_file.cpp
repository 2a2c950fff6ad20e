// Clip file names and WAV decoding through SDL_LoadWAV, which needs no
// audio device.
#include "platform/sdl/wav_file.h"


#include <SDL_rwops.h>

namespace pelora {

int sound_duration_ms(const SDL_AudioSpec& format, std::size_t bytes) {
    std::size_t frame = static_cast<std::size_t>(SDL_AUDIO_BITSIZE(format.format) / 8) * format.channels;
    // Formats under 8 bits, zero channels or no sample rate would divide by zero below.
    if (frame == 0 || format.freq <= 0) return 0;
    auto frames = static_cast<unsigned long long>(bytes / frame);
    // Half the rate is added to round to the nearest millisecond: 100 frames at 8000 Hz give
    // (100000 + 4000) / 8000 = 13.
    return static_cast<int>((frames * 1000 + static_cast<unsigned>(format.freq) / 2) /
                            static_cast<unsigned>(format.freq));
}

bool load_clip(const std::string& file, ClipSound& out) {
    SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
    if (!rw) return false;
    SDL_AudioSpec format{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    // The 1 hands rw to SDL, which closes it on failure too; out is written only after decoding
    // succeeded.
    if (!SDL_LoadWAV_RW(rw, 1, &format, &buffer, &length)) return false;
    out.format = format;
    out.samples.assign(buffer, buffer + length);
    out.duration_ms = sound_duration_ms(format, length);
    SDL_FreeWAV(buffer);
    return true;
}

}  // namespace pelora
