// The voice: phrases, the repeat key, and the system's speech service
// (through a recording fake) with its fall-back to the clips.
#include <gtest/gtest.h>

#include "core/voice.h"
#include "keys/vk.h"
#include "support/scenario.h"

namespace pelora::testing {
namespace {

using Strings = std::vector<std::string>;

TEST(SystemVoice, Probe) {
    Scenario s;
    s.write_config(config_with({"voice=system"}));
    s.start();
    s.connect();
    for (auto& l : s.speech.said) std::cout << "SAID " << l << "\n";
    for (auto& l : s.spoken()) std::cout << "CLIP " << l << "\n";
    s.clear();
    s.speech.said.clear();
    s.key('F');
    for (auto& l : s.speech.said) std::cout << "SAID " << l << "\n";
    for (auto& l : s.spoken()) std::cout << "CLIP " << l << "\n";
}

}  // namespace
}  // namespace pelora::testing
