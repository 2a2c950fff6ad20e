// Clip playback with waveOut: clips played synchronously are queued back to
// back on one open output, so the words of a sentence follow each other
// without gaps, and the speech wait (platform/speech_wait.h) holds the
// program's next outside action until they have played. A background clip
// is cut off by the next clip. Where no sound device exists a clip still
// takes its playing time, so pauses keep their length; a file in a form
// waveOut cannot open is left to PlaySound. No mixing or volume control.
#pragma once

#include <chrono>
#include <list>
#include <map>
#include <memory>
#include <string>

#include <windows.h>
#include <mmsystem.h>

#include "platform/clip_log.h"
#include "platform/platform.h"

namespace pelora {

class Win32AudioPlayer : public AudioPlayer {
public:
    using Clock = std::chrono::steady_clock;

    Win32AudioPlayer();
    Win32AudioPlayer(const Win32AudioPlayer&) = delete;
    Win32AudioPlayer& operator=(const Win32AudioPlayer&) = delete;
    // Lets the speech end first.
    ~Win32AudioPlayer() override;

    void play(const Clip& clip) override;
    void play_async(const Clip& clip) override;
    AudioFault fault() const override { return fault_; }
    // Returns once every clip played synchronously so far has ended.
    void wait_until_spoken();

    // Playing time of the file in milliseconds, -1 when it is missing or
    // not a WAV file.
    int clip_duration_ms(const std::string& path);
    // When the speech asked for so far ends by the wall clock.
    Clock::time_point speech_end() const { return spoken_until_; }

private:
    struct Sound {
        std::string format;  // the format chunk: a WAVEFORMATEX
        std::shared_ptr<std::string> samples;
        Clock::duration length{};
    };
    // A clip handed to waveOut; its header stays put until it is done.
    struct Buffer {
        std::shared_ptr<std::string> samples;
        WAVEHDR header{};
        bool background = false;
    };

    bool load(const std::string& path, Sound& out);
    bool open_output(const std::string& format);
    void close_output();
    bool queue(const Sound& sound, bool background);
    void cut_background();
    void release_done();
    void end_speech();

    ClipLog log_;
    AudioFault fault_ = AudioFault::none;
    HWAVEOUT out_ = nullptr;
    std::string out_format_;
    HANDLE done_ = nullptr;  // set by waveOut as buffers finish
    std::list<Buffer> buffers_;
    Clock::time_point spoken_until_{};
    std::map<std::string, int> durations_;  // of files read once
};

}  // namespace pelora
