// An audio sink that records every clip asked for and advances simulated
// time by the length of each clip that has a file. Which clips have files
// is the real clip set: the vocabulary table in tools/clips.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "support/sim_clock.h"

namespace pelora::testing {

struct PlayedClip {
    std::string name;
    bool heard = false;       // a file exists for it
    bool background = false;  // play_async
    std::int64_t at_ms = 0;
    bool cut = false;  // the speech was ended before it began
};

class RecordingAudio : public AudioPlayer {
public:
    explicit RecordingAudio(SimClock& clock);

    void play(const Clip& clip) override;
    void play_async(const Clip& clip) override;
    AudioFault fault() const override { return fault_; }

    // Speech as the real back ends play it (platform/speech_wait.h): a
    // clip is queued and the call returns; time passes when the program
    // waits for the speech, and the program's hook hears of what happens
    // meanwhile (the events of `during_speech`, due by simulated time).
    // Off: every clip holds the thread to its end.
    bool queues_speech = false;
    // Runs the events due by then and says what came: from the network, or
    // a key press (the hook then hears of it).
    std::function<WhileSpeaking(std::int64_t now_ms)> during_speech;
    // The speech wait of the queued speech.
    void wait_until_spoken();
    // When the speech asked for so far ends.
    std::int64_t speech_end_ms() const { return speech_until_ms_; }
    // The next time an event of `during_speech` is due, if any.
    std::function<std::optional<std::int64_t>()> next_happening;

    // Names of the clips heard, in order (missing clips left out).
    std::vector<std::string> spoken() const;
    // The same without the pauses ("delay").
    std::vector<std::string> words() const;
    const std::vector<PlayedClip>& played() const { return played_; }
    void clear() { played_.clear(); }

    // Playing time of a clip; every clip not named here takes clip_ms.
    std::map<std::string, int> length_ms{{"delay", 100}};
    int clip_ms = 300;
    // Clip files that exist, by file name ("on.wav"); starts as the clip set.
    std::set<std::string> files;
    // No clip directory at all / no device: every clip is silent.
    bool no_folder = false;
    bool no_device = false;

private:
    bool has_file(const Clip& clip) const;
    int length_of(const Clip& clip) const;

    // Why the clip just asked for was not heard (when it was not).
    void note(bool found);
    // Ends the queued speech now: the clips not yet begun are cut.
    void end_speech();

    SimClock& clock_;
    std::int64_t speech_until_ms_ = 0;
    std::vector<PlayedClip> played_;
    AudioFault fault_ = AudioFault::none;
};

// File names of the clip set ("on.wav", "lsb.wav", "SWR.wav", ...).
std::set<std::string> clip_set_files();
// Clip names as the vocabulary table lists them.
std::vector<std::string> vocabulary_names();

}  // namespace pelora::testing
