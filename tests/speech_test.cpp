// Clips, spoken numbers and meter readings.
#include <gtest/gtest.h>

#include "speech/clip_file.h"
#include "speech/clip_player.h"
#include "support/scenario.h"

namespace pelora::testing {
namespace {

using Strings = std::vector<std::string>;

class Speech : public ::testing::Test {
protected:
    Speech() { s.panel.clip_dir = "wave\\"; }
    Strings say(void (*speak)(Panel&)) {
        s.audio.clear();
        speak(s.panel);
        return s.audio.spoken();
    }
    Scenario s;
};

TEST(ClipFile, NameAndExtension) {
    EXPECT_EQ(clip_file_path("wave\\", "on"), "wave\\on.wav");
    EXPECT_EQ(clip_file_path("wave\\", "on.wav"), "wave\\on.wav");
    EXPECT_EQ(clip_file_path("wave\\", "SWR"), "wave\\SWR.wav");
    EXPECT_EQ(clip_file_path("wave\\", " "), "wave\\ .wav");
}

TEST(ClipFile, NamesFromOutsideCannotLeaveTheClipDirectory) {
    for (const char* name : {"", "..", "../pelora.cfg", "a/b", "a\\b", "C:x", "..\\..\\x", "x\n"})
        EXPECT_EQ(clip_file_path("wave\\", name), "") << name;
}

TEST_F(Speech, NumbersFromTheSecondCharacterOfTheirText) {
    speak_number(s.panel, 105);
    speak_number(s.panel, 0);
    EXPECT_EQ(s.audio.spoken(), (Strings{"1", "0", "5", "0"}));
}

TEST_F(Speech, MissingClipsAreSilentAndTakeNoTime) {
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

TEST_F(Speech, SMeterScale) {
    struct Case {
        int reading;
        Strings clips;
    } cases[] = {{0, {"s", "0"}}, {14, {"s", "4"}}, {27, {"s", "9"}}, {29, {"s", "9"}},
                 {30, {"s", "9", "plus"}}, {45, {"s", "9", "plus"}}};
    for (const Case& c : cases) {
        s.panel.s_meter = c.reading;
        s.panel.reply_pending = 1;
        s.panel.reply = "SM00014;";
        EXPECT_EQ(say(speak_s_meter), c.clips) << c.reading;
        EXPECT_EQ(s.panel.reply_pending, 0);
        EXPECT_EQ(s.panel.reply, "");
    }
}

TEST_F(Speech, SwrInSixthsWithPrefixAndSuffixOnce) {
    s.panel.tuner_on = 1;
    s.panel.swr_text = "05";
    EXPECT_EQ(say(speak_swr), (Strings{"SWR", "1", "point", "5", "21"}));
    EXPECT_EQ(s.panel.swr_said, 1);
    EXPECT_EQ(s.panel.tuner_on, 1);
    s.panel.swr_text = "12";
    EXPECT_EQ(say(speak_swr), (Strings{"3", "point", "0"}));
    struct Case {
        const char* text;
        Strings clips;
    } cases[] = {{"00", {"1", "point", "0"}}, {"06", {"2", "point", "0"}}, {"29", {"5", "point", "5"}},
                 {"30", {"gt6"}}, {"99", {"gt6"}},
                 // No reading, or a garbled one: no number is made up.
                 {"", {"SWR", "noread"}}, {"x;", {"SWR", "noread"}}};
    for (const Case& c : cases) {
        s.panel.swr_text = c.text;
        EXPECT_EQ(say(speak_swr), c.clips) << c.text;
    }
    s.panel.swr_said = 0;
    s.panel.swr_text = "30";
    EXPECT_EQ(say(speak_swr), (Strings{"SWR", "gt6", "21"}));
}

TEST_F(Speech, AlcSaysItsWordOnce) {
    s.panel.alc_peak = 7;
    s.panel.tick_count = 15;
    s.panel.alc_mode = 1;
    EXPECT_EQ(say(speak_alc_level), (Strings{"alc", "7"}));
    EXPECT_EQ(s.panel.alc_mode, 2);
    EXPECT_EQ(s.panel.tick_count, 0);
    EXPECT_EQ(say(speak_alc_level), (Strings{"7"}));
    s.panel.alc_mode = -1;
    s.panel.alc_peak = 12;
    EXPECT_EQ(say(speak_alc_level), (Strings{"1", "2"}));
    EXPECT_EQ(s.panel.alc_mode, -1);
}

TEST_F(Speech, KeyerSpeed) {
    struct Case {
        int wpm;
        Strings clips;
    } cases[] = {{4, {"4", "wpm"}}, {10, {"1", "0", "wpm"}}, {15, {"1", "5", "wpm"}}, {60, {"6", "0", "wpm"}}};
    for (const Case& c : cases) {
        s.panel.keyer_speed = c.wpm;
        EXPECT_EQ(say(speak_keyer_speed), c.clips) << c.wpm;
    }
}

}  // namespace
}  // namespace pelora::testing
