// Clip playback with PlaySound: one sound at a time, a new one stopping
// the one before. Where PlaySound cannot play (no sound device), a clip
// that is a WAV file still takes its playing time, so pauses keep their
// length. No mixing or volume control.
#pragma once

#include <map>
#include <string>

#include "platform/platform.h"
#include "platform/clip_log.h"

namespace pelora {

class Win32AudioPlayer : public AudioPlayer {
public:
    Win32AudioPlayer() : log_(ClipLog::from_environment()) {}

    void play(const Clip& clip) override;
    void play_async(const Clip& clip) override;
    AudioFault fault() const override { return fault_; }

    // Playing time of the file in milliseconds, -1 when it is missing or
    // not a WAV file.
    int clip_duration_ms(const std::string& path);

private:
    // Why a clip that PlaySound could not play was not heard; no_device is
    // told only when the devices are asked for.
    AudioFault why_not_heard(const std::string& path, bool ask_devices);

    ClipLog log_;
    AudioFault fault_ = AudioFault::none;
    std::map<std::string, int> durations_;  // of files read once
};

}  // namespace pelora
