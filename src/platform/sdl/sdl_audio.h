// Clip playback on SDL2's queued audio. Without a usable audio device a
// clip still takes its playing time, so pauses keep their length.
#pragma once

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include <SDL_audio.h>

#include "platform/platform.h"
#include "platform/clip_log.h"

namespace pelora {

class SdlAudioPlayer : public AudioPlayer {
public:
    SdlAudioPlayer();
    SdlAudioPlayer(const SdlAudioPlayer&) = delete;
    SdlAudioPlayer& operator=(const SdlAudioPlayer&) = delete;
    ~SdlAudioPlayer() override;

    void play(const Clip& clip) override;
    void play_async(const Clip& clip) override;
    AudioFault fault() const override { return fault_; }

    // True once a device is open; false before the first clip that can be
    // played, and when no device could be opened.
    bool has_device() const { return device_ != 0; }

private:
    struct Prepared {
        std::vector<Uint8> samples;  // in the device's format
        int duration_ms = 0;
    };

    // The clip decoded (and converted for the device), or nullptr when the
    // file is missing or cannot be played.
    const Prepared* prepare(const Clip& clip);
    // Looks up the clip and says why it will not be heard.
    const Prepared* find(const Clip& clip);
    void open_device();
    void start(const Prepared& sound);
    void wait_until_played(const Prepared& sound) const;

    ClipLog log_;
    bool tried_device_ = false;
    bool audio_started_ = false;
    SDL_AudioDeviceID device_ = 0;
    SDL_AudioSpec device_format_{};
    AudioFault fault_ = AudioFault::none;
    std::map<std::string, Prepared> cache_;
};

}  // namespace pelora
