// One output at a time, in the format of the clips on it; a clip in
// another format waits for the speech before it and reopens the output.
// The output closes after a short silence, noticed by the speech wait that
// every poll of the radio passes through, and opens again for the next clip.
#include "platform/win32/win32_audio.h"

#include <algorithm>

#include "platform/clip_folder.h"
#include "platform/speech_wait.h"
#include "platform/win32/wav_info.h"
#include "platform/win32/wide.h"

namespace pelora {
namespace {

// SND_NODEFAULT: a missing file is silent instead of the system's beep.
constexpr DWORD play_flags = SND_FILENAME | SND_NODEFAULT;
// How long the output stays open after the last clip has ended.
constexpr auto idle_close_after = std::chrono::milliseconds(1500);
// How long a device may take beyond the speech's length before it counts
// as stalled (unplugged); what it still holds is then dropped.
constexpr auto stalled_device_grace = std::chrono::milliseconds(2000);
// Clip files are read whole; the spoken help is the largest, a few MB.
constexpr LONGLONG largest_clip_bytes = 64LL * 1024 * 1024;

bool read_file(const std::string& path, std::string& out) {
    HANDLE f = CreateFileW(wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER size{};
    bool ok = GetFileSizeEx(f, &size) && size.QuadPart <= largest_clip_bytes;
    if (ok) {
        out.assign(static_cast<std::size_t>(size.QuadPart), '\0');
        DWORD got = 0;
        ok = out.empty() || (ReadFile(f, out.data(), static_cast<DWORD>(out.size()), &got, nullptr) &&
                             got == out.size());
    }
    CloseHandle(f);
    return ok;
}

void sleep_until(Win32AudioPlayer::Clock::time_point end) {
    auto left = std::chrono::ceil<std::chrono::milliseconds>(end - Win32AudioPlayer::Clock::now()).count();
    if (left <= 0) return;
    // The system's timer otherwise runs in steps of 15.6 ms, and a pause
    // would end up to that much late.
    timeBeginPeriod(1);
    Sleep(static_cast<DWORD>(left));
    timeEndPeriod(1);
}

// Why a clip file that could not be read is not heard.
AudioFault unreadable(const std::string& path) {
    if (!path.empty() && GetFileAttributesW(wide(path).c_str()) != INVALID_FILE_ATTRIBUTES) return AudioFault::bad_file;
    std::size_t slash = path.find_last_of('\\');
    std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash);
    bool no_folder = !folder.empty() && GetFileAttributesW(wide(folder).c_str()) == INVALID_FILE_ATTRIBUTES;
    return no_folder ? AudioFault::missing_folder : AudioFault::missing_file;
}

}  // namespace

Win32AudioPlayer::Win32AudioPlayer() : log_(ClipLog::from_environment()) {
    set_speech_wait([this] { wait_until_spoken(); });
}

Win32AudioPlayer::~Win32AudioPlayer() {
    wait_until_spoken();
    set_speech_wait({});
    close_output();
    if (done_) CloseHandle(done_);
}

// ---------------------------------------------------------------- files

int Win32AudioPlayer::clip_duration_ms(const std::string& path) {
    auto known = durations_.find(path);
    if (known != durations_.end()) return known->second;
    std::string bytes;
    if (!read_file(path, bytes)) return -1;
    int ms = wav_duration_ms(bytes, bytes.size());
    durations_[path] = ms;
    return ms;
}

bool Win32AudioPlayer::load(const std::string& path, Sound& out) {
    std::string bytes;
    WavLayout layout;
    if (!read_file(path, bytes) || !wav_layout(bytes, bytes.size(), layout) || layout.data_bytes == 0)
        return false;
    out.format = bytes.substr(layout.format_at, layout.format_bytes);
    out.samples = std::make_shared<std::string>(bytes.substr(layout.data_at, layout.data_bytes));
    out.length = std::chrono::duration_cast<Clock::duration>(
        std::chrono::nanoseconds(1000000000LL * static_cast<long long>(layout.data_bytes) / layout.byte_rate));
    return true;
}

// ---------------------------------------------------------------- output

bool Win32AudioPlayer::open_output(const std::string& format) {
    if (!done_) done_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (!done_) return false;
    // A 16-byte PCM format chunk has no cbSize; WAVEFORMATEX wants one.
    std::string wave_format = format;
    if (wave_format.size() < sizeof(WAVEFORMATEX)) wave_format.resize(sizeof(WAVEFORMATEX), '\0');
    HWAVEOUT out = nullptr;
    if (waveOutOpen(&out, WAVE_MAPPER, reinterpret_cast<const WAVEFORMATEX*>(wave_format.data()),
                    reinterpret_cast<DWORD_PTR>(done_), 0, CALLBACK_EVENT) != MMSYSERR_NOERROR)
        return false;
    out_ = out;
    out_format_ = format;
    return true;
}

void Win32AudioPlayer::close_output() {
    if (!out_) return;
    waveOutReset(out_);  // every buffer comes back done
    release_done();
    waveOutClose(out_);
    out_ = nullptr;
    out_format_.clear();
}

bool Win32AudioPlayer::queue(const Sound& sound, bool background) {
    if (out_ && out_format_ != sound.format) {
        wait_until_spoken();
        close_output();
    }
    if (!out_ && !open_output(sound.format)) return false;
    buffers_.emplace_back();
    Buffer& b = buffers_.back();
    b.samples = sound.samples;
    b.background = background;
    b.header.lpData = b.samples->data();
    b.header.dwBufferLength = static_cast<DWORD>(b.samples->size());
    if (waveOutPrepareHeader(out_, &b.header, sizeof b.header) != MMSYSERR_NOERROR) {
        buffers_.pop_back();
        return false;
    }
    if (waveOutWrite(out_, &b.header, sizeof b.header) != MMSYSERR_NOERROR) {
        waveOutUnprepareHeader(out_, &b.header, sizeof b.header);
        buffers_.pop_back();
        return false;
    }
    return true;
}

void Win32AudioPlayer::release_done() {
    for (auto it = buffers_.begin(); it != buffers_.end();) {
        if (!(it->header.dwFlags & WHDR_DONE)) {
            ++it;
            continue;
        }
        waveOutUnprepareHeader(out_, &it->header, sizeof it->header);
        it = buffers_.erase(it);
    }
}

// Background clips are only ever queued after the speech before them has
// ended, and the next clip cuts them before it is queued: resetting the
// output then stops nothing else.
void Win32AudioPlayer::cut_background() {
    PlaySoundW(nullptr, nullptr, 0);  // one that PlaySound plays
    if (!out_) return;
    release_done();
    if (std::any_of(buffers_.begin(), buffers_.end(), [](const Buffer& b) { return b.background; })) {
        waveOutReset(out_);
        release_done();
    }
}

// ---------------------------------------------------------------- clips

void Win32AudioPlayer::play(const Clip& clip) {
    log_.record(clip.name);
    const std::string path = clip.path.empty() ? std::string() : clip_file(clip.path);
    Sound sound;
    bool readable = !path.empty() && load(path, sound);
    cut_background();
    fault_ = readable ? AudioFault::none : unreadable(path);
    if (!readable) return;
    // Without a sound device the clip is silent but keeps its time.
    bool no_device = waveOutGetNumDevs() == 0;
    if (no_device || queue(sound, false)) {
        if (no_device) fault_ = AudioFault::no_device;
        spoken_until_ = std::max(spoken_until_, Clock::now()) + sound.length;
        return;
    }
    // A form waveOut cannot open (compressed, say): PlaySound plays it.
    wait_until_spoken();
    if (!PlaySoundW(wide(path).c_str(), nullptr, play_flags | SND_SYNC)) fault_ = AudioFault::bad_file;
}

void Win32AudioPlayer::play_async(const Clip& clip) {
    log_.record(clip.name);
    const std::string path = clip.path.empty() ? std::string() : clip_file(clip.path);
    Sound sound;
    bool readable = !path.empty() && load(path, sound);
    wait_until_spoken();
    cut_background();
    fault_ = readable ? AudioFault::none : unreadable(path);
    if (readable && waveOutGetNumDevs() == 0) fault_ = AudioFault::no_device;
    if (fault_ != AudioFault::none) return;
    if (!queue(sound, true)) PlaySoundW(wide(path).c_str(), nullptr, play_flags | SND_ASYNC);
}

// Drops the speech not yet heard and cuts the clip playing.
void Win32AudioPlayer::end_speech() {
    if (out_) {
        waveOutReset(out_);  // every buffer comes back done, background ones too
        release_done();
    }
    spoken_until_ = Clock::now();
}

void Win32AudioPlayer::wait_until_spoken() {
    // Most of the speech passes with the window and the sockets watched
    // (speech_wait.h): the program may act meanwhile, and may end it.
    if (watch_until_spoken(spoken_until_)) return end_speech();
    if (out_) {
        auto limit = spoken_until_ + stalled_device_grace;
        while (std::any_of(buffers_.begin(), buffers_.end(),
                           [](const Buffer& b) { return !b.background && !(b.header.dwFlags & WHDR_DONE); })) {
            auto left = std::chrono::ceil<std::chrono::milliseconds>(limit - Clock::now()).count();
            if (left <= 0) {
                waveOutReset(out_);
                break;
            }
            WaitForSingleObject(done_, static_cast<DWORD>(left));
        }
        release_done();
    }
    sleep_until(spoken_until_);
    if (out_ && buffers_.empty() && Clock::now() - spoken_until_ > idle_close_after) close_output();
}

std::unique_ptr<AudioPlayer> make_audio_player() { return std::make_unique<Win32AudioPlayer>(); }

}  // namespace pelora
