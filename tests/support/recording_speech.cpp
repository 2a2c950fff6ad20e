/*
 * Records sentences in `said`, or holds them in waiting_ while the service is starting, until
 * ready() passes them on in order.
 */
#include "support/recording_speech.h"

namespace pelora::testing {

std::uint64_t RecordingSpeech::say(std::string_view sentence, bool cut_first) {
    // Numbers rise even after a failure, but taken_ then stays behind.
    ++next_;
    if (state_ == SpeechState::failed) return next_;
    if (cut_first) cut();
    if (state_ == SpeechState::starting) {
        waiting_.emplace_back(sentence);
        return next_;
    }
    said.emplace_back(sentence);
    taken_ = next_;
    return next_;
}

void RecordingSpeech::cut() {
    waiting_.clear();
    said.emplace_back("<cut>");
}

void RecordingSpeech::ready() {
    state_ = SpeechState::ready;
    for (std::string& s : waiting_) said.push_back(std::move(s));
    waiting_.clear();
    // Everything held back counts as taken at once.
    taken_ = next_;
}

void RecordingSpeech::fail(std::string reason) {
    state_ = SpeechState::failed;
    failure_ = std::move(reason);
    waiting_.clear();
}

}  // namespace pelora::testing
