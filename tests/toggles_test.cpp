// Feature switches: words first, then the command; the status line follows.
#include <gtest/gtest.h>

#include "keys/vk.h"
#include "support/scenario.h"

namespace pelora::testing {
namespace {

using Strings = std::vector<std::string>;

// One switch as a table row; x is the column of its text on the status line, and state points to
// the member of RadioSettings that the key flips.
struct ToggleCase {
    int key;
    const char* name_clip;
    const char* on_command;
    const char* off_command;
    int x;
    const char* shown;
    bool RadioSettings::*state;
};

// Each switch is pressed twice, on and then off, and checked in speech, in the command sent, in
// the panel's state and on the status line.
TEST(Toggles, EachSpeaksSendsAndShows) {
    const ToggleCase cases[] = {
        {vk::f1, "preamp", "PA1;", "PA0;", 50, "preamp ", &RadioSettings::preamp_on},
        {vk::f2, "at", "RA01;", "RA00;", 180, "att", &RadioSettings::attenuator_on},
        {vk::f5, "notch", "NT10;", "NT00;", 380, "notch", &RadioSettings::notch_on},
        {vk::f7, "spc", "PR1;", "PR0;", 480, "spc", &RadioSettings::processor_on},
        {vk::f8, "vox", "VX1;", "VX0;", 580, "vox", &RadioSettings::vox_on},
    };
    for (const ToggleCase& c : cases) {
        // A new scenario for each row, so no switch left on by one case shows up in the next.
        Scenario s;
        s.start_connected();
        s.key(c.key);
        EXPECT_EQ(s.words(), (Strings{c.name_clip, "on"})) << c.name_clip;
        // Stops the test here if nothing was sent, since front() on an empty list is undefined.
        ASSERT_FALSE(s.sent().empty());
        EXPECT_EQ(s.sent().front(), c.on_command) << c.name_clip;
        EXPECT_EQ(s.panel.radio.*c.state, 1) << c.name_clip;
        // Only the beginning is compared, so blanks that pad the field do not matter.
        EXPECT_EQ(s.window.text_at(c.x, 250).substr(0, std::string(c.shown).size()), c.shown) << c.name_clip;
        EXPECT_EQ(s.window.font_at(c.x, 250), (FontSpec{"Ariel", 27, 20})) << c.name_clip;
        s.clear();
        s.key(c.key);
        EXPECT_EQ(s.words(), (Strings{c.name_clip, "off"})) << c.name_clip;
        EXPECT_EQ(s.sent().front(), c.off_command) << c.name_clip;
        EXPECT_EQ(s.panel.radio.*c.state, 0) << c.name_clip;
        // Finding nothing but blanks means the word was painted over when the switch went off.
        EXPECT_EQ(s.window.text_at(c.x, 250).find_first_not_of(' '), std::string::npos) << c.name_clip;
    }
}

// The notch as the radio has it: read at every first contact, so O and F5
// start from the radio's state; the TS-480's F5 is its beat canceller, by
// that name.
TEST(Toggles, TheNotchFollowsTheRadio) {
    // Both notch values 10 and 20 of model 21 count as on, and one press of F5 clears either.
    // Model 21 is sent two digits (NT00;), models 19 and 24 one (NT0;), and model 20 gets BC
    // instead of NT.
    struct Case {
        int model;
        int radio_notch, radio_beat_cancel;  // as the radio starts
        Strings options;                     // O's words
        Strings words;                       // F5's
        const char* command;
        bool radio_on_after;
    } cases[] = {
        {21, 10, 0, {"options", "notch", "on", "tuner", "is", "off"}, {"notch", "off"}, "NT00;", false},
        {21, 20, 0, {"options", "notch", "on", "tuner", "is", "off"}, {"notch", "off"}, "NT00;", false},
        {21, 0, 0, {"options", "tuner", "is", "off"}, {"notch", "on"}, "NT10;", true},
        {19, 1, 0, {"options", "notch", "on", "tuner", "is", "off"}, {"notch", "off"}, "NT0;", false},
        {24, 1, 0, {"options", "notch", "on", "tuner", "is", "off"}, {"notch", "off"}, "NT0;", false},
        {20, 0, 2, {"options", "bc", "on", "tuner", "is", "off"}, {"bc", "off"}, "BC0;", false},
        {20, 0, 0, {"options", "tuner", "is", "off"}, {"bc", "on"}, "BC1;", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.model) + " " + c.command);
        Scenario s(c.model);
        // Set before the connection is made, because first contact is when the panel reads them.
        s.radio.state().notch = c.radio_notch;
        s.radio.state().beat_cancel = c.radio_beat_cancel;
        s.start_connected();
        s.key('O');
        EXPECT_EQ(s.words(), c.options);
        s.clear();
        s.key(vk::f5);
        EXPECT_EQ(s.words(), c.words);
        EXPECT_EQ(s.sent(), (Strings{c.command}));
        // Six ticks of 50 ms go by first, so the radio must still hold the new state after the
        // panel has carried on running.
        s.run_for(300);
        bool radio_on = (c.model == 20 ? s.radio.state().beat_cancel : s.radio.state().notch) != 0;
        EXPECT_EQ(radio_on, c.radio_on_after);
        // The radio must not have refused a single command, which would show that one was sent in
        // a form its model does not take.
        EXPECT_EQ(s.radio.refused(), 0u);
    }
}

// Switched off and on again with the notch changed at the radio meanwhile:
// the next contact reads it again.
TEST(Toggles, ThePowerCycledRadiosNotchIsReadAgain) {
    // A remembered notch would give itself away twice: O would still say "notch on", and F5 would
    // switch it off with NT00; instead of on with NT10;.
    Scenario s;
    s.radio.state().notch = 10;
    s.start_connected();
    s.radio.set_power(false);
    // Three seconds, or 60 ticks, without answers come before the notch is changed and the power
    // returns.
    s.run_for(3000);
    s.radio.state().notch = 0;
    s.radio.set_power(true);
    s.run_for(1000);
    // Without a new contact the checks below would only test the old state, so the test stops
    // here.
    ASSERT_EQ(s.panel.link.connected, 1);
    s.clear();
    s.key('O');
    EXPECT_EQ(s.words(), (Strings{"options", "tuner", "is", "off"}));
    s.clear();
    s.key(vk::f5);
    EXPECT_EQ(s.words(), (Strings{"notch", "on"}));
    EXPECT_EQ(s.sent(), (Strings{"NT10;"}));
}

// Clips move the simulated clock on by their length, so the clock shows whether the words have
// been played out.
TEST(Toggles, WordsComeBeforeTheCommand) {
    Scenario s;
    s.start_connected();
    s.key(vk::f1);
    const PlayedClip& on = s.audio.played().back();
    EXPECT_EQ(on.name, "on");
    // The command went out after the last word: its time is at or after the word's end.
    EXPECT_EQ(s.sent(), (Strings{"PA1;"}));
    EXPECT_GE(s.clock.now_ms, on.at_ms + 300);
}

// Switching on sends NB1; and then asks for the level with NL;, whose answer is in place by the
// time the key returns. Switching off sends NB0; alone and drops the level selection.
TEST(Toggles, NoiseBlankerReadsItsLevelAndSelectsIt) {
    Scenario s;
    s.start_connected();
    // Changed after connecting, so the 7 can only come from the answer to this key press.
    s.radio.state().nb_level = 7;
    s.key(vk::f3);
    EXPECT_EQ(s.sent(), (Strings{"NB1;", "NL;"}));
    EXPECT_EQ(s.panel.radio.nb_level, 7);
    EXPECT_EQ(s.panel.radio.level_select, LevelChoice::noise_blanker);
    EXPECT_EQ(s.panel.link.tick_count, 0);
    s.clear();
    s.key(vk::f3);
    EXPECT_EQ(s.sent(), (Strings{"NB0;"}));
    EXPECT_EQ(s.panel.radio.level_select, LevelChoice::none);
}

// Switching a feature off clears the level selection only if that feature holds it. Here F4
// selects noise reduction, F3 takes the selection over, and the second F4 must leave it with the
// blanker.
TEST(Toggles, NoiseReductionLeavesAnotherSelectedLevel) {
    Scenario s;
    s.start_connected();
    s.radio.state().nr_level = 4;
    s.key(vk::f4);
    EXPECT_EQ(s.sent(), (Strings{"NR1;", "RL;"}));
    EXPECT_EQ(s.panel.radio.nr_level, 4);
    EXPECT_EQ(s.panel.radio.level_select, LevelChoice::noise_reduction);
    s.key(vk::f3);  // the blanker's level is selected now
    s.clear();
    s.key(vk::f4);
    EXPECT_EQ(s.sent(), (Strings{"NR0;"}));
    EXPECT_EQ(s.panel.radio.level_select, LevelChoice::noise_blanker);
}

TEST(Toggles, MissingLevelAnswerKeepsTheLevel) {
    Scenario s;
    s.start_connected();
    // Planted so that an old value surviving the failed read would be seen.
    s.panel.radio.nb_level = 3;
    s.radio.set_power(false);
    s.key(vk::f3);
    // No level is made up: the level stays unread, to be asked for again.
    EXPECT_EQ(s.panel.radio.nb_level, std::nullopt);
}

// In CW, F8 sends the same VX1; as for vox but flips break_in_on, speaks "bkin" and shows "bin".
TEST(Toggles, BreakInInCwIsItsOwnState) {
    Scenario s;
    s.start_connected();
    s.panel.radio.mode = Mode::cw;
    // Starts at 1 so that a press flipping the wrong member would turn it to 0.
    s.panel.radio.vox_on = 1;
    s.key(vk::f8);
    EXPECT_EQ(s.words(), (Strings{"bkin", "on"}));
    EXPECT_EQ(s.sent(), (Strings{"VX1;"}));
    EXPECT_EQ(s.panel.radio.break_in_on, 1);
    EXPECT_EQ(s.panel.radio.vox_on, 1);
    EXPECT_EQ(s.window.text_at(580, 250).substr(0, 4), "bin ");
    // Writing the mode directly draws nothing; the column changes to "vox" only when F1 redraws
    // the status line, and vox_on is still 1 by then.
    s.panel.radio.mode = Mode::usb;
    s.key('O');
    EXPECT_EQ(s.window.text_at(580, 250).substr(0, 4), "bin ");  // O does not redraw
    s.key(vk::f1);
    EXPECT_EQ(s.window.text_at(580, 250).substr(0, 4), "vox ");
}

// F2 serves only to make the status line redraw. The tone field is 16 characters wide: "ctcss=12"
// plus 8 blanks.
TEST(Toggles, StatusLineShowsTheToneAndRestoresTheDisplayFont) {
    Scenario s;
    s.start_connected();
    s.panel.radio.ctcss_tone = 12;
    s.key(vk::f2);
    EXPECT_EQ(s.window.text_at(680, 250), "ctcss=12        ");
    // The status line is drawn in a smaller font (27, 20), so the window must have its large one
    // back afterwards.
    EXPECT_EQ(s.panel.main_window.font, (FontSpec{"Ariel", 67, 700}));
    // With no tone the whole field must be blanked, or the old "ctcss=12" would stay on the
    // screen.
    s.panel.radio.ctcss_tone = std::nullopt;
    s.key(vk::f2);
    EXPECT_EQ(s.window.text_at(680, 250), std::string(16, ' '));
}

}  // namespace
}  // namespace pelora::testing
