// Clip playback on an SDL2 audio device fed by our own callback. A clip
// played synchronously is queued behind the clips before it and play()
// returns; the speech wait (platform/speech_wait.h) holds the program's next
// outside action until the speech has ended, so the words of a sentence
// follow each other without gaps and a pause lasts its clip's length.
// When it ends is counted from the moment the device began the first clip
// after a silence, by the clips' lengths: how often a driver asks for
// samples says little about when they are heard (SDL's dummy driver asks a
// little faster than real time, a PulseAudio null sink a second late).
// The device closes after a short silence, its threads with it, and opens
// again for the next clip. Without a usable device a clip still takes its
// playing time, so pauses keep their length.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <SDL_audio.h>

#include "platform/clip_log.h"
#include "platform/platform.h"
#include "platform/posix/wait_set.h"

namespace pelora {

class SdlAudioPlayer : public AudioPlayer {
public:
    using Clock = std::chrono::steady_clock;
    // How long the device stays open after the last clip has ended: long
    // enough for the next key's words to follow at once, short enough that
    // the idle panel has no audio thread.
    static constexpr std::chrono::milliseconds idle_close_after{1500};

    // The device is closed by an alarm of `waits` (the event loop's set).
    explicit SdlAudioPlayer(WaitSet& waits = main_wait_set());
    SdlAudioPlayer(const SdlAudioPlayer&) = delete;
    SdlAudioPlayer& operator=(const SdlAudioPlayer&) = delete;
    // Lets the speech end first.
    ~SdlAudioPlayer() override;

    void play(const Clip& clip) override;
    void play_async(const Clip& clip) override;
    AudioFault fault() const override { return fault_; }
    // Returns once every clip played synchronously so far has ended.
    void wait_until_spoken();

    // When the speech asked for so far ends by the wall clock.
    Clock::time_point speech_end() const { return spoken_until_; }
    // True while a device is open.
    bool has_device() const { return device_ != 0; }
    // How many times a device was opened.
    int device_opens() const { return device_opens_; }

private:
    using Samples = std::vector<Uint8>;
    struct Sound {
        std::shared_ptr<const Samples> samples;  // in the device's format; empty without a device
        Clock::duration length{};
    };
    // Queued for the callback.
    struct Segment {
        std::shared_ptr<const Samples> samples;
        std::size_t offset;
        bool background;
        Clock::duration length;
    };

    static void fill(void* self, Uint8* stream, int len);
    void fill(Uint8* stream, int len);

    // The clip decoded (and converted for the device), or false when the
    // file is missing or cannot be played.
    bool prepare(const Clip& clip, Sound& out);
    // Looks the clip up as prepare() does and notes why it will not be heard.
    bool find(const Clip& clip, Sound& out);
    bool open_device();
    void close_device();
    void cut_background();
    void end_speech();
    void keep_open_until(Clock::time_point end);

    WaitSet& waits_;
    ClipLog log_;
    AudioFault fault_ = AudioFault::none;
    bool device_failed_ = false;
    bool audio_started_ = false;
    SDL_AudioDeviceID device_ = 0;
    SDL_AudioSpec device_format_{};
    Clock::duration device_latency_{};
    int device_opens_ = 0;
    std::map<std::string, Sound> cache_;  // emptied when the device closes
    std::uint64_t close_alarm_ = 0;

    // When the speech asked for so far ends by the wall clock.
    Clock::time_point spoken_until_{};

    // Shared with the callback, which runs on SDL's audio thread.
    std::mutex mutex_;
    std::condition_variable started_;
    std::deque<Segment> queue_;
    std::uint64_t speech_queued_ = 0;   // synchronous clips queued, ever
    std::uint64_t speech_started_ = 0;  // of those, how many the device has begun
    Clock::time_point speech_out_{};    // when the last begun one ends
    // Clips handed over without silence between them follow each other
    // exactly: the next one begins where this one ends.
    bool chained_ = false;
    Clock::time_point chain_end_{};
};

}  // namespace pelora
