// A speech service that records every sentence it is asked to say, and
// can be told to start slowly or fail, as speech-dispatcher or SAPI may.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"

namespace pelora::testing {

class RecordingSpeech : public SpeechService {
public:
    void open() override { opened = true; }
    std::uint64_t say(std::string_view sentence, bool cut) override;
    void cut() override;
    SpeechState state() override { return state_; }
    std::uint64_t taken() override { return taken_; }
    std::string failure() override { return failure_; }

    // How the service behaves: it takes sentences at once (ready), keeps
    // them until ready() (starting), or has failed.
    void starting() { state_ = SpeechState::starting; }
    void ready();
    void fail(std::string reason);

    bool opened = false;
    // Sentences the service took, in order; a cut before one is "<cut>".
    std::vector<std::string> said;

private:
    SpeechState state_ = SpeechState::ready;
    std::uint64_t next_ = 0, taken_ = 0;
    std::vector<std::string> waiting_;
    std::string failure_;
};

}  // namespace pelora::testing
