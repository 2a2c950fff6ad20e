// The panel's voice: the phrase being said, the last thing said (for the
// repeat key) and the system's speech service when it speaks. Changed by
// core/voice only.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace pelora {

using ClipList = std::vector<std::string>;

struct VoiceState {
    // At start the words wait until the configuration has chosen the voice.
    bool holding = false;
    // The system's speech service says the phrases; otherwise the clips.
    bool system = false;
    // Words of the phrase not yet said (with the system's voice, or held).
    ClipList phrase;
    // The words said while the event being handled runs, and those of the
    // last event that said anything: what the repeat key says again.
    ClipList said_in_event, last_said;
    // Those words were the help, said in the background.
    bool event_background = false, last_background = false;
    // The last phrase was the help, said in the background: the next one
    // cuts it short.
    bool background = false;
    // Sentences handed to the service that it has not taken yet: said with
    // the clips when it fails.
    struct Sentence {
        std::uint64_t number;
        ClipList clips;
    };
    std::deque<Sentence> untaken;
    // interrupt=1: a key came while the clips played. The speech before it
    // is ended, until the panel has taken the key.
    bool key_waiting = false;
};

}  // namespace pelora
