// The panel's audio player on the device SDL picks (SDL_AUDIODRIVER): how
// long the device takes to open again after the silence that closed it,
// how much longer than its clip a pause lasts, and a phrase against the sum
// of its clips. Prints min/median/max; run it in a folder whose wave/ holds
// the clips (tools/make-clips).
//   bench_audio_timing [ROUNDS]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <SDL.h>

#include "platform/posix/wait_set.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/wav_file.h"
#include "platform/speech_wait.h"

namespace {

using pelora::Clip;
using pelora::SdlAudioPlayer;
using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

Clip clip(const std::string& name) { return {name, "wave\\" + name + ".wav"}; }

// Ends the program when a clip cannot be read, since a missing length would spoil every figure
// derived from it.
double clip_ms(const std::string& name) {
    pelora::ClipSound sound;
    if (!pelora::load_clip("wave/" + name + ".wav", sound)) {
        std::fprintf(stderr, "bench_audio_timing: wave/%s.wav cannot be read\n", name.c_str());
        std::exit(1);
    }
    return sound.duration_ms;
}

// Takes a copy, so sorting leaves the caller's order alone. The list must not be empty. With an
// even count the median is the upper of the two middle values: of 10, the sixth smallest.
void print(const char* what, std::vector<double> values) {
    std::sort(values.begin(), values.end());
    std::printf("%-46s %8.2f %8.2f %8.2f\n", what, values.front(), values[values.size() / 2], values.back());
}

}  // namespace

int main(int argc, char** argv) {
    // A count below 1, or text that atoi reads as 0, becomes 1, so each list has a value by the
    // time it is printed.
    int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    const std::vector<std::string> phrase = {"usb", "1", "4", "point", "0", "7", "4", "mhz"};
    double delay = clip_ms("delay"), phrase_sum = 0;
    for (const std::string& name : phrase) phrase_sum += clip_ms(name);

    pelora::WaitSet waits;
    SdlAudioPlayer player(waits);
    std::vector<double> reopen, cold_pause, pause, phrase_over;
    for (int round = 0; round < rounds; ++round) {
        // The silence that closes the device.
        auto quiet_until = Clock::now() + SdlAudioPlayer::idle_close_after + std::chrono::milliseconds(300);
        while (Clock::now() < quiet_until) waits.wait(-1, quiet_until);
        // A device still open here would make the next play call measure no opening at all, so the
        // run stops.
        if (player.has_device()) {
            std::fprintf(stderr, "bench_audio_timing: the device stayed open through the silence\n");
            return 1;
        }
        // One start serves both figures: the pause after silence therefore includes the time the
        // play call took.
        auto start = Clock::now();
        player.play(clip("delay"));
        reopen.push_back(ms_since(start));
        pelora::wait_for_speech();
        cold_pause.push_back(ms_since(start) - delay);
        // Checked only after a play, because before it the device is expected to be closed.
        if (!player.has_device()) {
            std::fprintf(stderr, "bench_audio_timing: no audio device (%s)\n", SDL_GetError());
            return 1;
        }
        // These follow without a silence between them, giving three values a round, 30 for the
        // default 10 rounds.
        for (int i = 0; i < 3; ++i) {
            start = Clock::now();
            player.play(clip("delay"));
            pelora::wait_for_speech();
            pause.push_back(ms_since(start) - delay);
        }
        // All the clips are handed over before the single wait, so gaps between them count. With
        // clips adding up to 2000 ms, a phrase lasting 2100 ms gives 1.05.
        start = Clock::now();
        for (const std::string& name : phrase) player.play(clip(name));
        pelora::wait_for_speech();
        phrase_over.push_back(ms_since(start) / phrase_sum);
    }
    std::printf("audio driver %s, %d rounds; delay clip %.0f ms, F phrase clips %.0f ms\n",
                SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?", rounds, delay, phrase_sum);
    std::printf("%-46s %8s %8s %8s\n", "", "min", "median", "max");
    print("device open after silence (play call), ms", reopen);
    print("first pause after silence, ms over the clip", cold_pause);
    print("pause with the device open, ms over the clip", pause);
    print("F phrase, x the sum of its clips", phrase_over);
    return 0;
}
