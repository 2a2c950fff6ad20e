// Plays one clip at a time: starting a clip cuts off the one still queued,
// as a Windows PlaySound call stops the sound before it. Clips are decoded
// once and kept, because the pause clip plays several times a second.
#include "platform/sdl/sdl_audio.h"

#include <filesystem>
#include <thread>

#include <SDL.h>

#include "platform/sdl/wav_file.h"

namespace pelora {

SdlAudioPlayer::SdlAudioPlayer() : log_(ClipLog::from_environment()) {}

SdlAudioPlayer::~SdlAudioPlayer() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    if (audio_started_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Opened with the first clip that can be played. By then the panel's
// window is open and SDL has taken Ctrl+C and SIGTERM as close requests;
// a program without a window keeps the default signal actions.
void SdlAudioPlayer::open_device() {
    tried_device_ = true;
    bool events_running = SDL_WasInit(SDL_INIT_EVENTS) != 0;
    if (!events_running) SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    audio_started_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (!events_running) SDL_ResetHint(SDL_HINT_NO_SIGNAL_HANDLERS);
    if (!audio_started_) return;

    // The clips are 22050 Hz mono 16-bit; a short buffer keeps the end of
    // a clip close to the end of its queue.
    SDL_AudioSpec want{};
    want.freq = 22050;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &device_format_, SDL_AUDIO_ALLOW_ANY_CHANGE);
    if (device_ != 0) SDL_PauseAudioDevice(device_, 0);
}

const SdlAudioPlayer::Prepared* SdlAudioPlayer::prepare(const Clip& clip) {
    std::string file = native_clip_path(clip.path);
    auto cached = cache_.find(file);
    if (cached != cache_.end()) return &cached->second;

    ClipSound sound;
    if (!load_clip(file, sound)) return nullptr;
    if (!tried_device_) open_device();

    Prepared prepared;
    prepared.duration_ms = sound.duration_ms;
    if (device_ != 0) {
        SDL_AudioCVT cvt;
        const SDL_AudioSpec& to = device_format_;
        int rc = SDL_BuildAudioCVT(&cvt, sound.format.format, sound.format.channels, sound.format.freq,
                                   to.format, to.channels, to.freq);
        if (rc < 0) return nullptr;
        if (rc == 0) {
            prepared.samples = std::move(sound.samples);
        } else {
            cvt.len = static_cast<int>(sound.samples.size());
            prepared.samples.resize(sound.samples.size() * static_cast<std::size_t>(cvt.len_mult));
            std::copy(sound.samples.begin(), sound.samples.end(), prepared.samples.begin());
            cvt.buf = prepared.samples.data();
            if (SDL_ConvertAudio(&cvt) != 0) return nullptr;
            prepared.samples.resize(static_cast<std::size_t>(cvt.len_cvt));
        }
    }
    return &cache_.emplace(file, std::move(prepared)).first->second;
}

const SdlAudioPlayer::Prepared* SdlAudioPlayer::find(const Clip& clip) {
    const Prepared* sound = prepare(clip);
    fault_ = AudioFault::none;
    if (!sound) {
        namespace fs = std::filesystem;
        std::error_code ec;
        fs::path file = native_clip_path(clip.path);
        if (fs::exists(file, ec))
            fault_ = AudioFault::bad_file;
        else if (file.has_parent_path() && !fs::is_directory(file.parent_path(), ec))
            fault_ = AudioFault::missing_folder;
        else
            fault_ = AudioFault::missing_file;
    } else if (device_ == 0) {
        fault_ = AudioFault::no_device;
    }
    return sound;
}

void SdlAudioPlayer::start(const Prepared& sound) {
    SDL_QueueAudio(device_, sound.samples.data(), static_cast<Uint32>(sound.samples.size()));
}

void SdlAudioPlayer::wait_until_played(const Prepared& sound) const {
    using namespace std::chrono;
    auto end = steady_clock::now() + milliseconds(sound.duration_ms);
    std::this_thread::sleep_until(end);
    // The device may have started late; give it a bounded while to drain.
    auto limit = end + milliseconds(1000);
    while (SDL_GetQueuedAudioSize(device_) > 0 && steady_clock::now() < limit)
        std::this_thread::sleep_for(milliseconds(2));
    // The last buffer taken from the queue is still in the device.
    if (device_format_.freq > 0)
        std::this_thread::sleep_for(microseconds(1000000LL * device_format_.samples / device_format_.freq));
}

void SdlAudioPlayer::play(const Clip& clip) {
    log_.record(clip.name);
    if (device_ != 0) SDL_ClearQueuedAudio(device_);
    const Prepared* sound = find(clip);
    if (!sound) return;
    if (device_ == 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(sound->duration_ms));
        return;
    }
    start(*sound);
    wait_until_played(*sound);
}

void SdlAudioPlayer::play_async(const Clip& clip) {
    log_.record(clip.name);
    if (device_ != 0) SDL_ClearQueuedAudio(device_);
    const Prepared* sound = find(clip);
    if (!sound || device_ == 0) return;
    start(*sound);
}

std::unique_ptr<AudioPlayer> make_audio_player() { return std::make_unique<SdlAudioPlayer>(); }

}  // namespace pelora
