// One clip at a time, as with Windows PlaySound: a clip cuts off the
// background clip still playing. Synchronous clips are queued; the speech
// wait sleeps until the last of them ends.
#include "platform/sdl/sdl_audio.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <thread>

#include <SDL.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/clip_folder.h"
#include "platform/speech_wait.h"
#include "platform/sdl/session_bus.h"
#include "platform/sdl/wav_file.h"

namespace pelora {
namespace {

// Frames the device asks for at a time: 11.6 ms at the clips' 22050 Hz,
// so that the last word's end is known to within that.
constexpr Uint16 device_frames = 256;
// How long a device may take to begin the last clip asked for, beyond the
// speech before it, before it counts as stalled (unplugged).
constexpr auto stalled_device_grace = std::chrono::milliseconds(2000);

SdlAudioPlayer::Clock::duration playing_time(const SDL_AudioSpec& format, std::size_t bytes) {
    std::size_t frame = static_cast<std::size_t>(SDL_AUDIO_BITSIZE(format.format) / 8) * format.channels;
    if (frame == 0 || format.freq <= 0) return {};
    return std::chrono::duration_cast<SdlAudioPlayer::Clock::duration>(
        std::chrono::nanoseconds(1000000000LL * static_cast<long long>(bytes / frame) / format.freq));
}

}  // namespace

SdlAudioPlayer::SdlAudioPlayer(WaitSet& waits) : waits_(waits), log_(ClipLog::from_environment()) {
    set_speech_wait([this] { wait_until_spoken(); });
}

SdlAudioPlayer::~SdlAudioPlayer() {
    wait_until_spoken();
    set_speech_wait({});
    close_device();
}

// ---------------------------------------------------------------- device

// Opened with the first clip that can be played. SDL's own handlers for
// Ctrl+C and SIGTERM are never wanted: the panel's window handles them
// (quit_signals.h), and a program without a window keeps the default
// actions.
bool SdlAudioPlayer::open_device() {
    if (device_ != 0) return true;
    if (device_failed_) return false;
    bool events_running = SDL_WasInit(SDL_INIT_EVENTS) != 0;
    if (!events_running) SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    no_session_bus_autolaunch();
    audio_started_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (!events_running) SDL_ResetHint(SDL_HINT_NO_SIGNAL_HANDLERS);
    if (!audio_started_) {
        device_failed_ = true;
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = 22050;  // the clips' own format: no conversion
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = device_frames;
    want.callback = &SdlAudioPlayer::fill;
    want.userdata = this;
    SDL_AudioSpec got{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, SDL_AUDIO_ALLOW_ANY_CHANGE);
    if (device_ == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        audio_started_ = false;
        device_failed_ = true;
        return false;
    }
    // A device format that differs from the last one's makes the cached
    // samples useless.
    if (got.freq != device_format_.freq || got.format != device_format_.format ||
        got.channels != device_format_.channels)
        cache_.clear();
    device_format_ = got;
    // A real device plays a buffer after the one it is playing; the
    // drivers that play nowhere start at once.
    const char* driver = SDL_GetCurrentAudioDriver();
    bool nowhere = driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "disk") == 0);
    device_latency_ = nowhere ? Clock::duration{} : playing_time(got, got.size);
    ++device_opens_;
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

// Closing the device ends its thread; quitting SDL's audio ends the threads
// some drivers keep to watch for devices coming and going.
void SdlAudioPlayer::close_device() {
    if (close_alarm_ != 0) waits_.cancel_alarm(close_alarm_);
    close_alarm_ = 0;
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    device_ = 0;
    if (audio_started_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audio_started_ = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.clear();
        speech_started_ = speech_queued_;
        chained_ = false;
    }
    cache_.clear();
#if defined(__GLIBC__)
    // The decoded clips were the panel's largest allocations; give their
    // pages back while it sits idle.
    malloc_trim(0);
#endif
}

void SdlAudioPlayer::keep_open_until(Clock::time_point end) {
    if (device_ == 0) return;
    if (close_alarm_ != 0) waits_.cancel_alarm(close_alarm_);
    close_alarm_ = waits_.set_alarm(end + idle_close_after, [this] {
        close_alarm_ = 0;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Still playing: a background clip keeps the device until it ends.
            if (!queue_.empty()) {
                close_alarm_ = waits_.set_alarm(Clock::now() + idle_close_after, [this] { close_device(); });
                return;
            }
        }
        close_device();
    });
}

// ---------------------------------------------------------------- callback

void SdlAudioPlayer::fill(void* self, Uint8* stream, int len) { static_cast<SdlAudioPlayer*>(self)->fill(stream, len); }

void SdlAudioPlayer::fill(Uint8* stream, int len) {
    auto now = Clock::now();
    std::lock_guard<std::mutex> lock(mutex_);
    std::size_t wanted = static_cast<std::size_t>(len), filled = 0;
    bool begun = false;
    while (filled < wanted && !queue_.empty()) {
        Segment& s = queue_.front();
        if (s.offset == 0) {
            // Begins in this buffer, after what came before it in the
            // buffer; after the clip before it, if that is still playing.
            Clock::time_point start = now + playing_time(device_format_, filled);
            if (chained_) start = std::max(start, chain_end_);
            chain_end_ = start + s.length;
            chained_ = true;
            if (!s.background) {
                ++speech_started_;
                speech_out_ = chain_end_;
                begun = true;
            }
        }
        std::size_t n = std::min(wanted - filled, s.samples->size() - s.offset);
        std::memcpy(stream + filled, s.samples->data() + s.offset, n);
        s.offset += n;
        filled += n;
        if (s.offset == s.samples->size()) queue_.pop_front();
    }
    if (filled < wanted) chained_ = false;  // silence before the next clip
    std::memset(stream + filled, device_format_.silence, wanted - filled);
    if (begun) started_.notify_all();
}

// ---------------------------------------------------------------- clips

bool SdlAudioPlayer::prepare(const Clip& clip, Sound& out) {
    std::string file = clip_file(clip.path);
    auto cached = cache_.find(file);
    if (cached != cache_.end()) {
        out = cached->second;
        return true;
    }
    ClipSound sound;
    if (!load_clip(file, sound)) return false;
    out.length = std::chrono::milliseconds(sound.duration_ms);
    if (!open_device()) {
        out.samples.reset();
        return true;
    }
    SDL_AudioCVT cvt;
    const SDL_AudioSpec& to = device_format_;
    int rc = SDL_BuildAudioCVT(&cvt, sound.format.format, sound.format.channels, sound.format.freq, to.format,
                               to.channels, to.freq);
    if (rc < 0) return false;
    auto samples = std::make_shared<Samples>();
    if (rc == 0) {
        *samples = std::move(sound.samples);
    } else {
        cvt.len = static_cast<int>(sound.samples.size());
        samples->resize(sound.samples.size() * static_cast<std::size_t>(cvt.len_mult));
        std::copy(sound.samples.begin(), sound.samples.end(), samples->begin());
        cvt.buf = samples->data();
        if (SDL_ConvertAudio(&cvt) != 0) return false;
        samples->resize(static_cast<std::size_t>(cvt.len_cvt));
    }
    out.samples = std::move(samples);
    cache_[file] = out;
    return true;
}

bool SdlAudioPlayer::find(const Clip& clip, Sound& out) {
    fault_ = AudioFault::none;
    if (prepare(clip, out)) {
        if (!out.samples) fault_ = AudioFault::no_device;
        return true;
    }
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path file = clip_file(clip.path);
    if (fs::exists(file, ec))
        fault_ = AudioFault::bad_file;
    else if (file.has_parent_path() && !fs::is_directory(file.parent_path(), ec))
        fault_ = AudioFault::missing_folder;
    else
        fault_ = AudioFault::missing_file;
    return false;
}

void SdlAudioPlayer::cut_background() {
    std::lock_guard<std::mutex> lock(mutex_);
    auto cut = std::stable_partition(queue_.begin(), queue_.end(), [](const Segment& s) { return !s.background; });
    // A clip cut off while playing ends now, not where it would have.
    if (std::any_of(cut, queue_.end(), [](const Segment& s) { return s.offset > 0; })) chained_ = false;
    queue_.erase(cut, queue_.end());
}

void SdlAudioPlayer::play(const Clip& clip) {
    log_.record(clip.name);
    cut_background();
    Sound sound;
    if (!find(clip, sound)) return;
    auto now = Clock::now();
    spoken_until_ = std::max(spoken_until_, now) + sound.length;
    if (!sound.samples || device_ == 0) return;
    if (close_alarm_ != 0) waits_.cancel_alarm(close_alarm_);
    close_alarm_ = 0;
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back({sound.samples, 0, false, sound.length});
    ++speech_queued_;
}

void SdlAudioPlayer::play_async(const Clip& clip) {
    log_.record(clip.name);
    cut_background();
    Sound sound;
    if (!find(clip, sound) || !sound.samples || device_ == 0) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back({sound.samples, 0, true, sound.length});
    }
    keep_open_until(std::max(spoken_until_, Clock::now()) + sound.length);
}

// Drops the speech not yet heard and cuts the clip playing; background
// clips play on.
void SdlAudioPlayer::end_speech() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto cut = std::remove_if(queue_.begin(), queue_.end(), [](const Segment& s) { return !s.background; });
        if (cut != queue_.end()) chained_ = false;
        queue_.erase(cut, queue_.end());
        speech_started_ = speech_queued_;
    }
    spoken_until_ = Clock::now();
    if (close_alarm_ == 0) keep_open_until(spoken_until_);
}

void SdlAudioPlayer::wait_until_spoken() {
    // Most of the speech passes with the window and the sockets watched
    // (speech_wait.h): the program may act meanwhile, and may end it.
    if (watch_until_spoken(spoken_until_)) return end_speech();
    Clock::time_point end = spoken_until_;
    if (device_ != 0) {
        std::unique_lock<std::mutex> lock(mutex_);
        bool begun = started_.wait_until(lock, spoken_until_ + stalled_device_grace,
                                         [this] { return speech_started_ == speech_queued_; });
        if (!begun) {
            // The device stopped taking samples (unplugged): the speech is
            // dropped rather than waited for again.
            queue_.erase(std::remove_if(queue_.begin(), queue_.end(),
                                        [](const Segment& s) { return !s.background; }),
                         queue_.end());
            speech_started_ = speech_queued_;
        } else if (speech_queued_ > 0) {
            end = speech_out_ + device_latency_;
        }
    }
    // The device may have begun the speech later than it was queued (a
    // loaded machine, a clip chained behind another): the time it still
    // plays is watched too, or a key pressed then would wait for its end.
    if (Clock::now() < end && watch_through_speech(end)) return end_speech();
    std::this_thread::sleep_until(end);
    if (close_alarm_ == 0) keep_open_until(end);
}

std::unique_ptr<AudioPlayer> make_audio_player() { return std::make_unique<SdlAudioPlayer>(); }

}  // namespace pelora
