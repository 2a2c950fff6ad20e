// The panel's answers to the operator's usual questions, as clips: the real
// core against the simulated radio, each question asked from a fresh start.
// Prints one line per question: title, TAB, the keys pressed, TAB, the
// clips of the answer up to the word that completes it. bench/time-to-information
// turns the lines into seconds beside one espeak-ng sentence.
#include <iostream>
#include <string>
#include <vector>

#include "keys/vk.h"
#include "support/scenario.h"

using namespace pelora;
using namespace pelora::testing;

namespace {

struct Question {
    const char* title;
    const char* keys_said;  // the keys as the operator presses them
    std::vector<int> setup;  // keys pressed before, not counted
    std::vector<int> keys;
    std::size_t words = 0;    // the answer is complete after this many words; 0: all
    bool swr_speech = false;  // line 4 of pelora.cfg asks for the SWR while tuning
    bool tone_on = false;     // tone 08 (88.5 Hz) on, as the I entry leaves it in FM narrow
};

void press(Scenario& s, const std::vector<int>& keys) {
    for (int k : keys) {
        s.key(k);
        s.run_for(300);
    }
}

}  // namespace

int main() {
    const Question questions[] = {
        {"frequency", "F", {}, {'F'}},
        {"mode", "F", {}, {'F'}, 1},
        {"S-meter", "S", {}, {'S'}},
        {"power", "P", {}, {'P'}},
        {"SWR while tuning", "T", {}, {'T'}, 0, true},
        {"band", "B", {}, {'B'}},
        {"split", "F6", {'V'}, {vk::f6}},
        {"tone", "F9", {}, {vk::f9}, 0, false, true},
        // The slot, the frequency and the mode; the preamp and "ok" follow.
        {"channel contents", "G 1", {'C', '1'}, {'G', '1'}, 7},
        {"time", "J", {}, {'J'}},
    };
    for (const Question& q : questions) {
        Scenario s;
        if (q.swr_speech) {
            std::vector<std::string> config = default_config();
            config[3] = "swr=1";
            s.write_config(config);
        }
        s.start_connected();
        s.radio.state().vfo_a_hz = 14074000;
        press(s, q.setup);
        if (q.tone_on) {
            s.panel.radio.ctcss_on = true;
            s.panel.radio.ctcss_tone = 8;
        }
        s.run_for(1000);
        s.key(vk::escape);
        s.clear();
        press(s, q.keys);
        std::vector<std::string> words = s.words();
        if (q.words && words.size() > q.words) words.resize(q.words);
        std::cout << q.title << '\t' << q.keys_said << '\t';
        for (std::size_t i = 0; i < words.size(); ++i) std::cout << (i ? " " : "") << words[i];
        std::cout << '\n';
    }
    return 0;
}
