// PlaySound by file name, synchronously or in the background; clip lengths
// are read from the files only when there is no sound device.
#include "platform/win32/win32_audio.h"

#include <chrono>

#include <windows.h>
#include <mmsystem.h>

#include "platform/clip_folder.h"
#include "platform/win32/wav_info.h"

namespace pelora {
namespace {

// SND_NODEFAULT: a missing file is silent instead of the system's beep.
constexpr DWORD play_flags = SND_FILENAME | SND_NODEFAULT;

}  // namespace

int Win32AudioPlayer::clip_duration_ms(const std::string& path) {
    auto known = durations_.find(path);
    if (known != durations_.end()) return known->second;

    HANDLE f = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE) return -1;
    LARGE_INTEGER size{};
    std::string head(wav_head_bytes, '\0');
    DWORD got = 0;
    bool read = GetFileSizeEx(f, &size) &&
                ReadFile(f, head.data(), static_cast<DWORD>(head.size()), &got, nullptr);
    CloseHandle(f);
    if (!read) return -1;
    head.resize(got);
    int ms = wav_duration_ms(head, static_cast<std::uint64_t>(size.QuadPart));
    durations_[path] = ms;
    return ms;
}

void Win32AudioPlayer::play(const Clip& clip) {
    log_.record(clip.name);
    if (clip.path.empty()) {
        PlaySoundA(nullptr, nullptr, 0);  // stops a background clip
        return;
    }
    // steady_clock, not GetTickCount: under Wine the tick count moves in
    // steps of about 16 ms.
    auto start = std::chrono::steady_clock::now();
    const std::string path = clip_file(clip.path);
    if (PlaySoundA(path.c_str(), nullptr, play_flags | SND_SYNC)) return;
    // With a sound device, a clip that failed could not be played. Without
    // one PlaySound fails at once, and the clip's playing time is waited
    // here instead; a missing file has none.
    if (waveOutGetNumDevs() != 0) return;
    int ms = clip_duration_ms(path);
    if (ms <= 0) return;
    auto end = start + std::chrono::milliseconds(ms);
    auto left = std::chrono::ceil<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    if (left.count() > 0) Sleep(static_cast<DWORD>(left.count()));
}

void Win32AudioPlayer::play_async(const Clip& clip) {
    log_.record(clip.name);
    if (clip.path.empty()) {
        PlaySoundA(nullptr, nullptr, 0);
        return;
    }
    PlaySoundA(clip_file(clip.path).c_str(), nullptr, play_flags | SND_ASYNC);
}

std::unique_ptr<AudioPlayer> make_audio_player() { return std::make_unique<Win32AudioPlayer>(); }

}  // namespace pelora
