// The voice: phrases in the system's speech service (through a recording
// fake) and its fall-back to the clips, the repeat key, the key describer,
// the help topics, the status keys, Caps Lock chords and interrupt=1.
#include <gtest/gtest.h>

#include <algorithm>

#include "keys/vk.h"
#include "support/scenario.h"

namespace pelora::testing {
namespace {

using Strings = std::vector<std::string>;

// Clips without their pauses.
Strings without_delays(const Strings& clips) {
    Strings out;
    for (const std::string& c : clips)
        if (c != "delay") out.push_back(c);
    return out;
}

class SystemVoice : public ::testing::Test {
protected:
    void SetUp() override {
        s.write_config(config_with({"voice=system"}));
        s.start();
        s.connect();
    }
    Scenario s;
};

// Each phrase is one sentence in the clips' own words; no word is played
// as a clip meanwhile.
TEST_F(SystemVoice, EachPhraseIsOneSentenceInTheClipsWords) {
    EXPECT_TRUE(s.speech.opened);
    EXPECT_EQ(s.speech.said, (Strings{"Pelora two point nine", "L S B seven point one megahertz", "connected"}));
    s.clear();
    s.speech.said.clear();
    s.key('F');
    s.key(vk::f6);
    EXPECT_EQ(s.speech.said, (Strings{"L S B seven point one megahertz", "split off"}));
    EXPECT_TRUE(without_delays(s.spoken()).empty());
}

// A service that fails hands back to the clips: the failure said once,
// then the words it never said; later phrases are clips too.
TEST_F(SystemVoice, AFailedServiceFallsBackToTheClipsOnce) {
    s.speech.starting();  // takes nothing until ready
    s.clear();
    s.key(vk::f6);
    s.speech.fail("connection refused");
    s.key('J');
    Strings clips = without_delays(s.spoken());
    ASSERT_FALSE(clips.empty());
    // The failure first, then the split's words the service never took,
    // then the time in clips.
    auto split_at = std::find(clips.begin(), clips.end(), "split");
    ASSERT_NE(split_at, clips.end());
    EXPECT_EQ(Strings(split_at, clips.end()), (Strings{"split", "off", "0", "7", "0", "4", "utc"}));
    EXPECT_EQ(s.error_lines().size(), 1u);
    s.clear();
    s.key(vk::f6);
    EXPECT_EQ(without_delays(s.spoken()), (Strings{"split", "off"}));
    EXPECT_EQ(s.error_lines().size(), 1u);
}

class Voice : public ::testing::Test {
protected:
    void SetUp() override { s.start_connected(); }
    Scenario s;
};

// Space says the last answer again, whole, and sends nothing; keys that
// say nothing leave it alone.
TEST_F(Voice, SpaceSaysTheLastAnswerAgainWhole) {
    s.key('F');
    Strings f = s.words();
    ASSERT_FALSE(f.empty());
    s.clear();
    s.key(vk::space);
    s.key(vk::space);
    Strings twice = f;
    twice.insert(twice.end(), f.begin(), f.end());
    EXPECT_EQ(s.words(), twice);
    EXPECT_TRUE(s.sent().empty());
}

// D, then a key: the key's words from key_help.tsv, and the key does
// nothing; the key after that acts again.
TEST_F(Voice, DescriberSaysWhatTheNextKeyDoesInsteadOfDoingIt) {
    struct Case {
        int key;
        std::string words;
    } cases[] = {
        {'P', "k_p"}, {vk::f1, "k_f1"}, {'Q', "k_q"}, {'Y', "nofunc"}, {'D', "k_d"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        s.clear();
        s.key('D');
        s.key(c.key);
        EXPECT_EQ(s.words(), (Strings{"desc", c.words}));
        EXPECT_TRUE(s.sent().empty());
        EXPECT_NE(s.panel.main_window.running, 0);
    }
    s.clear();
    s.key(vk::f1);
    EXPECT_EQ(s.words(), (Strings{"preamp", "on"}));
}

// H says the menu; a digit picks a topic, H again the next one; 0 or the
// last topic's H the whole help, then the menu again. Each plays in the
// background and sends nothing.
TEST_F(Voice, HelpComesInTopicsByDigitOrByHAgain) {
    struct Step {
        int key;
        std::string clip;
    } steps[] = {
        {'H', "helpmenu"}, {'3', "help3"}, {'H', "help4"}, {'0', "help.wav"}, {'H', "helpmenu"},
        {'H', "help1"},    {'8', "help8"}, {'H', "help.wav"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.clip);
        s.clear();
        s.key(step.key);
        ASSERT_EQ(s.audio.played().size(), 1u);
        EXPECT_EQ(s.audio.played()[0].name, step.clip);
        EXPECT_TRUE(s.audio.played()[0].background);
        EXPECT_TRUE(s.sent().empty());
    }
    // Any other key ends the help: a digit is a digit again.
    s.key('F');
    s.clear();
    s.key('3');
    EXPECT_EQ(s.words(), (Strings{"noentry"}));
}

// F6 says the split, F9 the tone in hertz, J the time in UTC; none of
// them sends anything.
TEST_F(Voice, StatusKeysSaySplitToneAndTime) {
    s.clear();
    s.key(vk::f6);
    s.key(vk::f9);
    s.key('J');
    EXPECT_EQ(s.words(), (Strings{"split", "off", "ctcss", "off", "0", "7", "0", "4", "utc"}));
    EXPECT_TRUE(s.sent().empty());

    s.local_clock.utc = {2025, 3, 5, 23, 59, 0};
    s.key('V');  // split on: transmit on VFO B
    s.clear();
    s.key(vk::f6);
    s.key('J');
    Strings words = s.words();
    ASSERT_GE(words.size(), 3u);
    EXPECT_EQ(Strings(words.begin(), words.begin() + 2), (Strings{"split", "txon"}));
    EXPECT_NE(std::find(words.begin(), words.end(), "mhz"), words.end());
    EXPECT_EQ(Strings(words.end() - 5, words.end()), (Strings{"2", "3", "5", "9", "utc"}));
}

// Caps Lock held, as Insert and Ctrl: the key pressed with it is the
// screen reader's chord, and the panel leaves it alone.
TEST_F(Voice, CapsLockChordsAreLeftToTheScreenReader) {
    for (int modifier : {vk::caps_lock, vk::insert, vk::ctrl}) {
        SCOPED_TRACE(modifier);
        s.clear();
        s.key_down(modifier);
        s.key(modifier == vk::ctrl ? 'F' : 'H');
        s.key_up(modifier);
        EXPECT_TRUE(s.words().empty());
        EXPECT_TRUE(s.audio.played().empty());
        EXPECT_TRUE(s.sent().empty());
        s.key(vk::f6);
        EXPECT_EQ(s.words(), (Strings{"split", "off"}));
    }
}

// Tuning keys are silent; with saytune=1 the frequency is said once,
// after the keys have rested half a second.
TEST(SayTune, TheFrequencyComesOnceTuningRestsHalfASecond) {
    for (bool say : {false, true}) {
        SCOPED_TRACE(say);
        Scenario s;
        s.write_config(config_with({say ? "saytune=1" : "saytune=0"}));
        s.start();
        s.connect();
        s.clear();
        for (int i = 0; i < 3; ++i) {
            s.key(vk::up);
            s.run_for(200);
        }
        EXPECT_TRUE(s.words().empty());  // not yet: the keys never rested
        s.run_for(400);
        Strings words = s.words();
        s.run_for(3000);
        EXPECT_EQ(s.words(), words);  // once
        if (!say) {
            EXPECT_TRUE(words.empty());
            continue;
        }
        // 7.1 MHz and three steps of 1 kHz.
        EXPECT_EQ(words, (Strings{"7", "point", "1", "0", "3", "mhz"}));
    }
}

// interrupt=1: a key pressed while the clips play ends them (the clip
// playing ends, the rest of the phrase goes unsaid) and its own words come
// at once. Without it the whole phrase is said first.
TEST(Interrupt, ANewKeyCutsThePhraseOnlyWhenAskedTo) {
    for (bool interrupt : {false, true}) {
        SCOPED_TRACE(interrupt);
        Scenario s;
        s.write_config(config_with({interrupt ? "interrupt=1" : "interrupt=0"}));
        s.start();
        s.connect();
        s.queue_speech();
        s.run_for(2000);
        s.clear();
        s.key_down('F');
        // F's words are queued; F6 comes while the first of them plays.
        std::int64_t f_ends = s.audio.speech_end_ms();
        ASSERT_GT(f_ends, s.clock.now_ms + 100);
        s.press_at(s.clock.now_ms + 10, vk::f6);
        s.run_for(static_cast<int>(f_ends - s.clock.now_ms) + 2000);
        Strings words = s.words();
        ASSERT_GE(words.size(), 2u);
        EXPECT_EQ(Strings(words.end() - 2, words.end()), (Strings{"split", "off"}));
        if (interrupt)
            EXPECT_EQ(words.size(), 3u);  // the first of F's words, then F6's
        else
            EXPECT_GT(words.size(), 5u);  // the mode and the whole frequency
    }
}

// With the system's voice each new key cuts the sentence being said.
TEST(Interrupt, ANewKeyCutsTheSystemsSentence) {
    Scenario s;
    s.write_config(config_with({"voice=system", "interrupt=1"}));
    s.start();
    s.connect();
    s.speech.said.clear();
    s.key('F');
    s.key(vk::f6);
    EXPECT_EQ(s.speech.said, (Strings{"<cut>", "L S B seven point one megahertz", "<cut>", "split off"}));
}

}  // namespace
}  // namespace pelora::testing
