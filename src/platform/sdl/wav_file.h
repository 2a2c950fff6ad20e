// Decoding clip files (the clip folder lookup is clip_folder.h). Decoding
// leaves out playback; the player converts the samples to its device's format.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <SDL_audio.h>

namespace pelora {

// Playing time in milliseconds of `bytes` of samples in this format.
int sound_duration_ms(const SDL_AudioSpec& spec, std::size_t bytes);

struct ClipSound {
    SDL_AudioSpec format{};      // of the samples
    std::vector<Uint8> samples;  // decoded PCM
    int duration_ms = 0;
};

// Decodes a WAV file (any form SDL_LoadWAV accepts). False for a missing,
// unreadable or malformed file.
bool load_clip(const std::string& file, ClipSound& out);

}  // namespace pelora
