// An audio sink that records every clip asked for and advances simulated
// time by the length of each clip that has a file. Which clips have files
// is the real clip set: the vocabulary table in tools/clips.
#pragma once

#include <map>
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
};

class RecordingAudio : public AudioPlayer {
public:
    explicit RecordingAudio(SimClock& clock);

    void play(const Clip& clip) override;
    void play_async(const Clip& clip) override;
    AudioFault fault() const override { return fault_; }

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

    SimClock& clock_;
    std::vector<PlayedClip> played_;
    AudioFault fault_ = AudioFault::none;
};

// File names of the clip set ("on.wav", "lsb.wav", "SWR.wav", ...).
std::set<std::string> clip_set_files();
// Clip names as the vocabulary table lists them.
std::vector<std::string> vocabulary_names();

}  // namespace pelora::testing
