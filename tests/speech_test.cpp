// Clips, spoken numbers and meter readings.
#include <gtest/gtest.h>

#include "core/clip_file.h"
#include "core/voice.h"
#include "keys/key_dispatcher.h"
#include "radio/radio_profile.h"
#include "speech/numbers.h"
#include "support/scenario.h"

namespace pelora::testing {
namespace {

using Strings = std::vector<std::string>;

// Runs one speak function at a time against a shared Scenario. say() clears the audio log first,
// so the list it returns holds just the clips of that call. The panel itself is not reset between
// calls, and the tests below depend on this: flags such as swr_said and alc_mode carry over from
// one say() to the next.
class Speech : public ::testing::Test {
protected:
    Speech() { s.panel.config.clip_dir = "wave\\"; }
    Strings say(void (*speak)(Panel&)) {
        s.audio.clear();
        speak(s.panel);
        return s.audio.spoken();
    }
    Scenario s;
};

// An extension already present is not added twice, the case of the name is kept, and a lone space
// counts as a name.
TEST(ClipFile, NameAndExtension) {
    EXPECT_EQ(clip_file_path("wave\\", "on"), "wave\\on.wav");
    EXPECT_EQ(clip_file_path("wave\\", "on.wav"), "wave\\on.wav");
    EXPECT_EQ(clip_file_path("wave\\", "SWR"), "wave\\SWR.wav");
    EXPECT_EQ(clip_file_path("wave\\", " "), "wave\\ .wav");
}

TEST(ClipFile, NamesFromOutsideCannotLeaveTheClipDirectory) {
    // A refused name gives an empty path, not a cleaned-up one. The list covers an empty name,
    // steps to the parent, both kinds of slash, a drive colon and a control character.
    for (const char* name : {"", "..", "../pelora.cfg", "a/b", "a\\b", "C:x", "..\\..\\x", "x\n"})
        EXPECT_EQ(clip_file_path("wave\\", name), "") << name;
}

// Both calls go into one log. The leading 1 of 105 must not get lost, and zero must say its digit
// instead of staying silent.
TEST_F(Speech, NumbersFromTheSecondCharacterOfTheirText) {
    speak_number(s.panel, 105);
    speak_number(s.panel, 0);
    EXPECT_EQ(s.audio.spoken(), (Strings{"1", "0", "5", "0"}));
}

TEST_F(Speech, MissingClipsAreSilentAndTakeNoTime) {
    // The scenario's clock moves only by what a clip takes, so exact equality after the two
    // missing clips proves that neither waited, and "on" then adds its 300 ms.
    auto before = s.clock.now_ms;
    play_clip(s.panel, " ");
    play_clip(s.panel, "no-such-clip");
    EXPECT_EQ(s.clock.now_ms, before);
    play_clip(s.panel, "on");
    EXPECT_EQ(s.clock.now_ms, before + 300);
    EXPECT_EQ(s.audio.spoken(), (Strings{"on"}));
}

TEST_F(Speech, HelpPlaysInTheBackground) {
    play_clip_async(s.panel, "help.wav");
    play_clip(s.panel, "on");
    ASSERT_EQ(s.audio.played().size(), 2u);
    EXPECT_TRUE(s.audio.played()[0].background);
    EXPECT_FALSE(s.audio.played()[1].background);
    EXPECT_EQ(s.audio.played()[1].at_ms, s.audio.played()[0].at_ms);  // no wait for it
}

// S-units as each model's meter marks them (Hamlib's calibration tables),
// and over S9 the decibels in ten-dB steps.
TEST_F(Speech, SMeterAsTheModelsMeterShowsIt) {
    // The same reading means different things on different meters: 14 is S8 on model 21 but 20 dB
    // over S9 on model 20. On model 21, reading 16 is past S9 without a ten-dB step to say, so the
    // speech ends at "plus", while 30 and 45 both stop at 60.
    struct Case {
        int model;
        int reading;
        Strings clips;
    } cases[] = {
        {21, 0, {"s", "0"}},           {21, 3, {"s", "1"}},         {21, 6, {"s", "3"}},
        {21, 14, {"s", "8"}},          {21, 15, {"s", "9"}},        {21, 16, {"s", "9", "plus"}},
        {21, 18, {"s", "9", "plus", "10"}}, {21, 20, {"s", "9", "plus", "20"}},
        {21, 30, {"s", "9", "plus", "60"}}, {21, 45, {"s", "9", "plus", "60"}},
        {23, 25, {"s", "9", "plus", "40"}}, {19, 15, {"s", "9"}},   {19, 9, {"s", "5"}},
        {20, 0, {"s", "0"}},           {20, 5, {"s", "3"}},         {20, 11, {"s", "9"}},
        {20, 14, {"s", "9", "plus", "20"}}, {20, 20, {"s", "9", "plus", "60"}},
        {24, 3, {"s", "1"}},           {24, 19, {"s", "5"}},        {24, 35, {"s", "9"}},
        {24, 59, {"s", "9", "plus", "40"}}, {24, 70, {"s", "9", "plus", "60"}},
    };
    for (const Case& c : cases) {
        s.panel.link.profile = &profile_for(c.model);
        s.panel.radio.s_meter = c.reading;
        // A query is left open with an answer already buffered, so that the checks after say()
        // show the key dropping both, whichever model is set.
        s.panel.link.reply_pending = 1;
        s.panel.link.reply = "SM00014;";
        EXPECT_EQ(say(s_meter_key), c.clips) << c.model << " " << c.reading;
        EXPECT_EQ(s.panel.link.reply_pending, 0);
        EXPECT_EQ(s.panel.link.reply, "");
    }
}

// The first call finds swr_said at 0 and puts "SWR" before the ratio and "21" after it. The second
// call finds the flag set and says the bare ratio. Speaking leaves tuner_on as it was.
TEST_F(Speech, SwrAsTheRatioWithPrefixAndSuffixOnce) {
    s.panel.radio.tuner_on = 1;
    s.panel.radio.swr_text = "06";
    EXPECT_EQ(say(speak_swr), (Strings{"SWR", "1", "point", "5", "21"}));
    EXPECT_EQ(s.panel.radio.swr_said, 1);
    EXPECT_EQ(s.panel.radio.tuner_on, 1);
    s.panel.radio.swr_text = "12";
    EXPECT_EQ(say(speak_swr), (Strings{"2", "point", "0"}));
    // swr_said is still 1 from the calls above, so these cases expect bare ratios. The exception
    // is a text that gives no reading, which says "SWR" before "noread" even with the flag set.
    struct Case {
        int model;
        const char* text;
        Strings clips;
    } cases[] = {{21, "00", {"1", "point", "0"}}, {21, "03", {"1", "point", "3"}},
                 {21, "18", {"3", "point", "0"}}, {21, "22", {"5", "point", "3"}},
                 {21, "24", {"gt6"}},             {21, "30", {"gt6"}},
                 {21, "99", {"gt6"}},
                 // No reading, or a garbled one: no number is made up.
                 {21, "", {"SWR", "noread"}},     {21, "x;", {"SWR", "noread"}},
                 {19, "08", {"2", "point", "0"}}, {19, "12", {"3", "point", "0"}},
                 {19, "20", {"gt6"}},             {20, "04", {"1", "point", "5"}},
                 {20, "08", {"2", "point", "0"}}, {20, "12", {"3", "point", "0"}},
                 {24, "11", {"1", "point", "5"}}, {24, "23", {"2", "point", "0"}},
                 {24, "35", {"3", "point", "0"}}, {24, "70", {"gt6"}}};
    for (const Case& c : cases) {
        s.panel.link.profile = &profile_for(c.model);
        s.panel.radio.swr_text = c.text;
        EXPECT_EQ(say(speak_swr), c.clips) << c.model << " " << c.text;
    }
    // Clearing the flag brings back prefix and suffix, here around the over-range clip. The
    // profile has to be set again because the loop left model 24 in place.
    s.panel.radio.swr_said = 0;
    s.panel.radio.swr_text = "30";
    s.panel.link.profile = &profile_for(21);
    EXPECT_EQ(say(speak_swr), (Strings{"SWR", "gt6", "21"}));
}

// The mode decides whether the word is said. From starting, the call says "alc", moves to metering
// and zeroes tick_count, so the next call gives the level alone. From level_only the word is left
// out and the mode stays.
TEST_F(Speech, AlcSaysItsWordOnce) {
    s.panel.radio.alc_peak = 7;
    s.panel.link.tick_count = 15;
    s.panel.radio.alc_mode = AlcMode::starting;
    EXPECT_EQ(say(speak_alc_level), (Strings{"alc", "7"}));
    EXPECT_EQ(s.panel.radio.alc_mode, AlcMode::metering);
    EXPECT_EQ(s.panel.link.tick_count, 0);
    EXPECT_EQ(say(speak_alc_level), (Strings{"7"}));
    s.panel.radio.alc_mode = AlcMode::level_only;
    s.panel.radio.alc_peak = 12;
    EXPECT_EQ(say(speak_alc_level), (Strings{"1", "2"}));
    EXPECT_EQ(s.panel.radio.alc_mode, AlcMode::level_only);
}

// The speed is said digit by digit, so 15 is "1", "5" and not a clip of its own.
TEST_F(Speech, KeyerSpeed) {
    struct Case {
        int wpm;
        Strings clips;
    } cases[] = {{4, {"4", "wpm"}}, {10, {"1", "0", "wpm"}}, {15, {"1", "5", "wpm"}}, {60, {"6", "0", "wpm"}}};
    for (const Case& c : cases) {
        s.panel.radio.keyer_speed = c.wpm;
        EXPECT_EQ(say(speak_keyer_speed), c.clips) << c.wpm;
    }
    // A speed the radio has not given is no speed: none is made up.
    s.panel.radio.keyer_speed.reset();
    EXPECT_EQ(say(speak_keyer_speed), (Strings{"noread"}));
}

}  // namespace
}  // namespace pelora::testing
