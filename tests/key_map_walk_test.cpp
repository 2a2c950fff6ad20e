// The whole key map, walked in each mode: every key is answered by words
// (the tuning keys excepted: the operator hears the radio), and "minimum"
// or "maximum" is said only where the value stands at that end.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "keys/key_words.h"
#include "keys/vk.h"
#include "support/scenario.h"

namespace pelora::testing {
namespace {

using Strings = std::vector<std::string>;

struct ModeCase {
    const char* name;
    Mode mode;
};

const ModeCase kModes[] = {
    {"LSB", Mode::lsb}, {"USB", Mode::usb}, {"CW", Mode::cw}, {"AM", Mode::am}, {"FM narrow", Mode::fm_narrow},
};

// The band of 10 m for FM, then M until the mode comes.
void enter_mode(Scenario& s, Mode mode) {
    if (is_fm(mode)) s.keys("B0");
    for (int i = 0; i < 6 && s.panel.radio.mode != mode; ++i) s.key('M');
    ASSERT_EQ(s.panel.radio.mode, mode);
    s.key(vk::escape);
    s.clear();
}

// The keys of the map, each once, and letters with no function of their own.
std::vector<int> keys_of_the_map() {
    std::vector<int> keys;
    for (std::size_t i = 0; i < kKeyWordsCount; ++i)
        if (std::find(keys.begin(), keys.end(), kKeyWords[i].key) == keys.end()) keys.push_back(kKeyWords[i].key);
    for (int extra : {(int)'Y', vk::f11, vk::space, vk::escape, vk::enter, vk::full_stop})
        if (std::find(keys.begin(), keys.end(), extra) == keys.end()) keys.push_back(extra);
    return keys;
}

bool tuning_key(int key) {
    for (int k : {vk::up, vk::down, vk::left, vk::right, vk::page_up, vk::page_down, vk::plus, vk::minus, (int)'Z'})
        if (key == k) return true;
    return false;
}

bool says(const Strings& words, const char* clip) { return std::find(words.begin(), words.end(), clip) != words.end(); }

TEST(KeyMapWalk, EveryKeyIsAnsweredInEveryMode) {
    for (const ModeCase& m : kModes) {
        for (int key : keys_of_the_map()) {
            if (key == 'Q') continue;  // ends the run; its word is tested with the start and end
            SCOPED_TRACE(std::string(m.name) + ", key " + std::to_string(key));
            Scenario s;
            s.start_connected();
            enter_mode(s, m.mode);
            s.key(key);
            s.run_for(500);  // some answers wait for the radio's (V: "split")
            Strings words = s.words();
            if (!tuning_key(key)) EXPECT_FALSE(words.empty());
            // Fresh from the start no value stands at an end.
            EXPECT_FALSE(says(words, "min"));
            EXPECT_FALSE(says(words, "max"));
        }
    }
}

// After each key that chooses a level, Up (or Down) walks the level to its
// end: every step is answered, and "maximum" ("minimum") only once a
// further step changes nothing.
TEST(KeyMapWalk, LevelStepsSayTheirValueAndTheLimitOnlyAtTheEnd) {
    struct Walk {
        const char* keys;  // chooses the level
        int arrow;
        const char* limit;
    };
    const Walk walks[] = {
        {"W", vk::up, "max"}, {"W", vk::down, "min"}, {"P", vk::up, "max"}, {"P", vk::down, "min"},
        {"R", vk::up, "max"}, {"R", vk::down, "min"}, {"A", vk::up, "max"}, {"A", vk::down, "min"},
        {"L", vk::up, "max"}, {"L", vk::down, "min"}, {"K", vk::up, "max"}, {"K", vk::down, "min"},
    };
    for (const ModeCase& m : kModes) {
        for (const Walk& w : walks) {
            SCOPED_TRACE(std::string(m.name) + ", " + w.keys + (w.arrow == vk::up ? " up" : " down"));
            Scenario s;
            s.start_connected();
            enter_mode(s, m.mode);
            if (std::string(w.keys) == "L") s.key(vk::f3);  // the blanker on: L adjusts its level
            s.keys(w.keys);
            if (std::string(w.keys) == "W" && (m.mode == Mode::am || is_fm(m.mode))) {
                s.clear();
                s.key(w.arrow);  // no width in this mode: the arrows tune
                EXPECT_FALSE(says(s.words(), w.limit));
                continue;
            }
            std::vector<Strings> steps;
            for (int i = 0; i < 300; ++i) {
                s.clear();
                s.key(w.arrow);
                steps.push_back(s.words());
                ASSERT_FALSE(steps.back().empty()) << "step " << i;
                // The same words twice: the value stands at its end.
                if (steps.size() >= 2 && steps[steps.size() - 1] == steps[steps.size() - 2]) break;
            }
            ASSERT_GE(steps.size(), 2u);
            ASSERT_EQ(steps[steps.size() - 1], steps[steps.size() - 2]) << "no end within 300 steps";
            for (std::size_t i = 0; i + 2 < steps.size(); ++i)
                EXPECT_FALSE(says(steps[i], w.limit)) << "step " << i << " is not at the end";
        }
    }
}

}  // namespace
}  // namespace pelora::testing
