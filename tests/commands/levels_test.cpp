// Keyer practice (K), mic-gain metering (F11), menu items by number (N),
// the tune key (T) and the CTCSS tone entry (I), against the simulated radio.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/key_names.h"
#include "support/panel_forms.h"

namespace pelora::testing {
namespace {

using Strings = std::vector<std::string>;

long delays(const Scenario& s) {
    Strings spoken = s.spoken();
    return std::count(spoken.begin(), spoken.end(), "delay");
}

// ---- keyer practice

TEST(KeyerPractice, GoesToCwWithoutBreakInAndReadsTheSpeed) {
    Scenario s;
    s.start_connected();
    press(s, "K");
    EXPECT_EQ(s.sent(), (Strings{"MD3;", "FW0600;", "KS;", "BI0;"}));
    EXPECT_EQ(s.words(), (Strings{"ks", "on", "2", "0", "wpm"}));
    EXPECT_EQ(s.panel.entry.adjust_state, AdjustState::keyer);
    EXPECT_EQ(s.panel.radio.keyer_speed, 20);
    EXPECT_EQ(s.radio.state().mode, 3);
}

TEST(KeyerPractice, LeavingRestoresTheModeAndBreakInOnlyIfItWasOn) {
    struct Case {
        const char* setup;  // after first contact, ends in LSB
        const char* leave;
        Strings sent;
        Strings words;
    } cases[] = {
        {"", "K", {"MD1;", "SH07;"}, {"ks", "off", "2", "1", "wpm"}},
        {"", "F", {"MD1;", "SH07;"}, {"lsb.wav", "7", "point", "1", "mhz"}},
        // Break-in switched on in CW (F8), then back to LSB through AM.
        {"M M F8 M M", "K", {"MD1;", "SH07;", "BI1;"}, {"ks", "off", "2", "1", "wpm"}},
        {"M M F8 M M", "F", {"MD1;", "SH07;", "BI1;"}, {"lsb.wav", "7", "point", "1", "mhz"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.setup + "' then K Up " + c.leave);
        Scenario s;
        s.start_connected();
        press(s, c.setup);
        ASSERT_EQ(s.panel.radio.mode, Mode::lsb);
        press(s, "K");
        s.clear();
        press(s, "Up");
        EXPECT_EQ(s.sent(), (Strings{"KS021;"}));
        s.clear();
        press(s, c.leave);
        EXPECT_EQ(s.sent(), c.sent);
        EXPECT_EQ(s.words(), c.words);
        EXPECT_EQ(s.panel.radio.mode, Mode::lsb);
        EXPECT_EQ(s.panel.entry.adjust_state, AdjustState::none);
    }
}

// CW switches a repeater's tone off; leaving practice switches it on again
// with FM, however practice ends.
TEST(KeyerPractice, LeavingRestoresTheToneOfFm) {
    struct Case {
        const char* leave;
        Strings sent;
        Strings words;
    } cases[] = {
        {"K", {"MD4;", "SH08;", "FW0000;", "SQ0;", "CN08;", "CT1;"},
         {"ks", "off", "2", "0", "wpm", "ctcss", "8", "8", "point", "5"}},
        {"F", {"MD4;", "SH08;", "FW0000;", "SQ0;", "CN08;", "CT1;"},
         {"ctcss", "8", "8", "point", "5", "fm.wav", "nar.wav", "1", "4", "5", "mhz", "ctcss", "8", "8", "point", "5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.leave);
        Scenario s(19);  // a radio that has 2 m: the TS-2000
        s.start_connected();
        press(s, "E 1 4 5 Enter");
        s.run_for(300);
        press(s, "I 0 8 Enter");
        s.clear();
        press(s, "K");
        EXPECT_EQ(s.radio.state().tone_mode, 0);
        EXPECT_EQ(s.window.text_at(680, 250), std::string(16, ' '));
        s.clear();
        press(s, c.leave);
        EXPECT_EQ(s.sent(), c.sent);
        EXPECT_EQ(s.words(), c.words);
        EXPECT_EQ(s.radio.state().tone_mode, 1);
        EXPECT_EQ(s.radio.state().ctcss_number, 8);
        EXPECT_EQ(s.panel.radio.ctcss_on, 1);
        EXPECT_EQ(s.panel.radio.ctcss_tone, 8);
        EXPECT_EQ(s.window.text_at(680, 250).substr(0, 8), "ctcss=08");
        // Practice begun again without a tone leaves none behind.
        press(s, "I K K");
        EXPECT_EQ(s.radio.state().tone_mode, 0);
        EXPECT_EQ(s.panel.radio.ctcss_on, 0);
    }
}

TEST(KeyerPractice, TheSpeedReadIsHeldWithinFourToSixty) {
    struct Case {
        int radio_speed;  // -1: the radio does not answer
        std::optional<int> speed;
        Strings words;
    } cases[] = {
        {20, 20, {"ks", "on", "2", "0", "wpm"}},
        {60, 60, {"ks", "on", "6", "0", "wpm"}},
        {99, 60, {"ks", "on", "6", "0", "wpm"}},
        {2, 4, {"ks", "on", "4", "wpm"}},
        // No answer: no speed is made up.
        {-1, std::nullopt, {"ks", "on", "noread"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radio_speed);
        Scenario s;
        s.start_connected();
        s.run_for(100);  // the last poll's answer is read
        if (c.radio_speed < 0)
            s.radio.set_power(false);
        else
            s.radio.state().keyer_speed = c.radio_speed;
        s.clear();
        press(s, "K");
        EXPECT_EQ(s.panel.radio.keyer_speed, c.speed);
        EXPECT_EQ(s.words(), c.words);
    }
}

// ---- mic-gain metering

class MicGainMetering : public ::testing::Test {
protected:
    void SetUp() override {
        s.start_connected();
        s.radio.set_transmitting(true);
        s.radio.set_alc(7);
        s.clear();
    }
    Scenario s;
};

TEST_F(MicGainMetering, ReadsGainAndAlcThenSaysTheGainAsGainAndTheAlcAsAlc) {
    press(s, "F11");
    // The ALC meter chosen, then the meters read: the choice has no answer.
    EXPECT_EQ(s.sent(), (Strings{"MG;", "RM3;", "RM;"}));
    EXPECT_EQ(s.words(), (Strings{"micgain", "5", "0", "alc", "7"}));
    EXPECT_EQ(s.panel.radio.mic_gain, 50);
    EXPECT_EQ(s.panel.radio.alc_mode, AlcMode::metering);
    EXPECT_EQ(s.panel.radio.alc_peak, 0);
    EXPECT_EQ(s.panel.entry.adjust_state, AdjustState::mic_gain);
}

TEST_F(MicGainMetering, ThePollingCycleAsksTheMeterAndSpeaksTheAlcPeak) {
    press(s, "F11");
    s.clear();
    s.radio.set_alc(12);
    s.run_for(1000);
    Strings sent = s.sent();
    ASSERT_GE(sent.size(), 4u);
    for (std::size_t i = 0; i < sent.size(); ++i) EXPECT_EQ(sent[i], i % 2 == 0 ? "FA;" : "RM;") << i;
    // F11 said "alc": the readings that follow are its numbers.
    EXPECT_EQ(s.words(), (Strings{"1", "2"}));
    s.clear();
    s.run_for(1000);
    EXPECT_EQ(s.words(), (Strings{"1", "2"}));
    // After a step of the gain, "mic gain" and its number, and "alc" again
    // before the next reading: the two numbers are never taken for each other.
    s.clear();
    press(s, "Up");
    s.run_for(1000);
    EXPECT_EQ(s.words(), (Strings{"micgain", "5", "1", "alc", "1", "2"}));
}

TEST_F(MicGainMetering, StepsThenAnyOtherKeySpeaksTheGainAndStops) {
    press(s, "F11");
    s.clear();
    press(s, "Up Up F");
    EXPECT_EQ(s.sent(), (Strings{"MG051;", "MG052;"}));
    EXPECT_EQ(s.words(), (Strings{"micgain", "5", "1", "micgain", "5", "2", "micgain", "lev", "5", "2", "off", "lsb.wav",
                                  "7", "point", "1", "mhz"}));
    EXPECT_EQ(s.panel.radio.alc_mode, AlcMode::off);
    s.clear();
    s.run_for(500);
    for (const std::string& c : s.sent()) EXPECT_NE(c, "RM;");
}

TEST_F(MicGainMetering, ASecondF11OnlyStops) {
    press(s, "F11");
    s.clear();
    press(s, "F11");
    EXPECT_TRUE(s.sent().empty());
    EXPECT_EQ(s.words(), (Strings{"micgain", "lev", "5", "0", "off"}));
    EXPECT_EQ(s.panel.radio.alc_mode, AlcMode::off);
}

// The radios' mic gain runs 0-100.
TEST_F(MicGainMetering, TheGainReadIsHeldWithinItsRange) {
    s.radio.state().mic_gain = 150;
    press(s, "F11");
    EXPECT_EQ(s.panel.radio.mic_gain, 100);
}

// ---- menu items by number

struct MenuCase {
    int model;
    const char* keys;
    Strings sent;
    Strings words;
};

TEST(MenuItems, ReadOrSetByNumberInTheModelsForm) {
    const MenuCase cases[] = {
        {21, "N 0 3 1 Enter 1 Enter", {"EX03100001;"}, {"mn", "0", "3", "1", "mp", "1", "ok"}},
        {21, "N 0 3 1 Enter Enter", {"EX0310000;"}, {"mn", "0", "3", "1", "mp", "2", "point", "5"}},
        {24, "N 0 0 3 1 0 Enter 5 Enter", {"EX00310 5;"}, {"mn", "0", "0", "3", "1", "0", "mp", "5", "ok"}},
        // The TS-890S reads an item without the blank.
        {24, "N 0 0 3 1 0 Enter Enter", {"EX00310;"}, {"mn", "0", "0", "3", "1", "0", "mp", "4"}},
        // Wrong lengths for the model: refused with the reason, nothing sent.
        {21, "N 1 2 Enter", {}, {"mn", "1", "2", "invalid", "3", "digits"}},
        {21, "N 0 0 0 3 1 Enter", {}, {"mn", "0", "0", "0", "3", "1", "invalid", "3", "digits"}},
        {24, "N 0 3 1 Enter", {}, {"mn", "0", "3", "1", "invalid", "5", "digits"}},
        {21, "N Enter", {}, {"mn", "invalid", "3", "digits"}},
        // A value of more digits than any menu item takes.
        {21, "N 0 3 1 Enter 1 2 3 4 5 6 7 8 Enter", {"EX031000012345678;"},
         {"mn", "0", "3", "1", "mp", "1", "2", "3", "4", "5", "6", "7", "8", "ok"}},
        {21, "N 0 3 1 Enter 1 2 3 4 5 6 7 8 9 Enter", {},
         {"mn", "0", "3", "1", "mp", "1", "2", "3", "4", "5", "6", "7", "8", "9", "invalid"}},
    };
    for (const MenuCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.model) + ": " + c.keys);
        Scenario s(c.model);
        s.radio.state().menu[31] = "2.5";
        s.radio.state().menu[310] = "4";
        s.start_connected();
        press(s, c.keys);
        EXPECT_EQ(s.sent(), c.sent);
        EXPECT_EQ(s.words(), c.words);
        EXPECT_EQ(s.panel.entry.adjust_state, AdjustState::none);
        EXPECT_EQ(s.panel.link.poll_suspended, 0);
    }
}

TEST(MenuItems, ASetReachesTheRadio) {
    Scenario s;
    s.start_connected();
    press(s, "N 0 3 1 Enter 1 2 Enter");
    EXPECT_EQ(s.radio.state().menu[31], "12");
}

TEST(MenuItems, TheReadSkipsBytesBeforeTheAnswer) {
    Scenario s;
    s.radio.state().menu[31] = "2.5";
    s.start_connected();
    press(s, "N 0 3 1 Enter");
    s.clear();
    // A frequency answer lands just before the menu answer.
    s.port.deliver("FA00007100000;", 110);
    press(s, "Enter");
    EXPECT_EQ(s.words(), (Strings{"2", "point", "5"}));
}

TEST(MenuItems, ASilentRadioLeavesNothingToSpeak) {
    Scenario s;
    s.start_connected();
    s.run_for(100);
    s.radio.set_power(false);
    press(s, "N 0 3 1 Enter");
    s.clear();
    press(s, "Enter");
    EXPECT_EQ(s.sent(), (Strings{"EX0310000;"}));
    EXPECT_TRUE(s.words().empty());
    EXPECT_EQ(s.panel.link.poll_suspended, 0);
}

// ---- the tune key

struct TuneCase {
    int tuner_mode;
    int radio_tuner;  // AC digits the radio reports at first contact
    Strings on_sent, on_words;
    long on_delays;
    Strings off_sent, off_words;
    long off_delays;
};

TEST(TuneKey, SwitchesSwrModeByTunerMode) {
    const TuneCase cases[] = {
        {0, 0, {"RM1;", "AC110;", "AC111;"}, {"tune.wav", "on.wav"}, 0, {"RM1;", "AC110;"}, {"tune.wav", "off.wav"}, 0},
        {0, 110, {"RM1;", "AC111;"}, {"tune.wav", "on.wav"}, 0, {"RM1;", "AC110;"}, {"tune.wav", "off.wav"}, 0},
        // A 5 W AM carrier; back to the stored power (silently) and mode.
        {1, 0, {"RM1;", "PC005;", "MD5;", "TX2;"}, {"tune.wav", "on.wav", "atu", "off"}, 0,
         {"RM1;", "RX;", "PC100;", "MD1;", "SH07;"}, {"tune.wav", "off.wav"}, 5},
        {1, 110, {"RM1;", "PC005;", "MD5;", "TX2;"}, {"tune.wav", "on.wav"}, 0,
         {"RM1;", "RX;", "PC100;", "MD1;", "SH07;"}, {"tune.wav", "off.wav"}, 5},
        {2, 0, {"RM1;", "AC110;", "AC111;", "AC110;", "PC005;", "MD5;", "TX2;"}, {"tune.wav", "on.wav", "ok"}, 21,
         {"RM1;", "RX;", "PC100;", "MD1;", "SH07;"}, {"tune.wav", "off.wav"}, 5},
    };
    for (const TuneCase& c : cases) {
        SCOPED_TRACE("tuner mode " + std::to_string(c.tuner_mode) + ", radio tuner " + std::to_string(c.radio_tuner));
        Scenario s;
        auto config = default_config();
        config[4] = "tun=" + std::to_string(c.tuner_mode);
        s.write_config(config);
        s.radio.state().tuner = c.radio_tuner;
        s.start_connected();
        press(s, "T");
        EXPECT_EQ(s.sent(), c.on_sent);
        EXPECT_EQ(s.words(), c.on_words);
        EXPECT_EQ(delays(s), c.on_delays);
        EXPECT_EQ(s.panel.radio.swr_mode, 1);
        s.clear();
        press(s, "T");
        EXPECT_EQ(s.sent(), c.off_sent);
        EXPECT_EQ(s.words(), c.off_words);
        EXPECT_EQ(delays(s), c.off_delays);
        EXPECT_EQ(s.panel.radio.swr_mode, 0);
        EXPECT_EQ(s.radio.state().transmitting, 0);
        // The power restored in silence, the next power step is said again.
        s.clear();
        press(s, "P Up");
        Strings words = s.words();
        EXPECT_EQ(std::count(words.begin(), words.end(), "watts"), 2);
    }
}

TEST(TuneKey, InSwrModeOnlyTAndSWork) {
    Scenario s;
    s.start_connected();
    press(s, "T");
    s.clear();
    press(s, "F M 5 Up");
    EXPECT_TRUE(s.sent().empty());
    EXPECT_EQ(s.words(), (Strings{"ton", "ton", "ton", "ton"}));
}

TEST(TuneKey, SBeforeAnySwrReadingSaysThereIsNone) {
    Scenario s;
    s.start_connected();
    press(s, "T");
    s.clear();
    press(s, "S");  // before the poll has read the meter
    EXPECT_EQ(s.words(), (Strings{"SWR", "noread"}));
    EXPECT_TRUE(s.sent().empty());
}

// An SWR reading said with its "SWR" and "to one" leaves the tuner's state
// as the radio has it: O says it, and F12 switches it the right way.
TEST(TuneKey, AnSwrReadingSaidLeavesTheTunerState) {
    struct Case {
        int tuner_mode;
        const char* options;  // what O says of the tuner after T S T
        const char* f12_sent;
        const char* f12_word;
    } cases[] = {
        {1, "off", "AC110;", "on"},
        {0, "on", "AC000;", "off"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("tuner mode " + std::to_string(c.tuner_mode));
        Scenario s;
        auto config = default_config();
        config[4] = "tun=" + std::to_string(c.tuner_mode);
        s.write_config(config);
        s.radio.state().tuner = 0;
        s.start_connected();
        s.radio.set_swr(6);
        press(s, "T");
        s.run_for(300);  // the polls read the SWR
        s.clear();
        press(s, "S");
        EXPECT_EQ(s.words(), (Strings{"SWR", "1", "point", "5", "21"}));
        press(s, "T");
        s.clear();
        press(s, "O");
        EXPECT_EQ(s.words(), (Strings{"options", "tuner", "is", c.options}));
        s.clear();
        press(s, "F12");
        EXPECT_EQ(s.sent(), (Strings{c.f12_sent}));
        EXPECT_EQ(s.words(), (Strings{"tuner", c.f12_word}));
        // The tuner switched: the next reading has its words again.
        press(s, "T");
        s.run_for(300);
        s.clear();
        press(s, "S");
        EXPECT_EQ(s.words(), (Strings{"SWR", "1", "point", "5", "21"}));
    }
}

// ---- CTCSS tone entry

constexpr int kTwoMetreRadio = 19;

class ToneEntry : public ::testing::Test {
protected:
    void SetUp() override {
        s.start_connected();
        press(s, "E 1 4 5 Enter");  // 2 m, FM narrow
        s.run_for(300);
        s.clear();
    }
    Scenario s{kTwoMetreRadio};
};

// The TS-2000 numbers its 38 tones from 01; 39 is the 1750 Hz burst.
TEST_F(ToneEntry, TwoDigitsOfTheModelsTonesSetTheTone) {
    struct Case {
        const char* keys;
        Strings sent;
        Strings words;
        int on;
        const char* tone;
    } cases[] = {
        // The tone said in hertz by the radio's table before "on".
        {"I 0 8 Enter", {"TN08;", "CN08;", "CT1;"}, {"ec", "0", "8", "ctcss", "8", "8", "point", "5", "on"}, 1, "008"},
        {"I 3 8 Enter", {"TN38;", "CN38;", "CT1;"}, {"ec", "3", "8", "ctcss", "2", "5", "0", "point", "3", "on"}, 1, "038"},
        // The burst is no tone squelch: only the tone command.
        {"I 3 9 Enter", {"TN39;", "CT1;"}, {"ec", "3", "9", "ctcss", "1", "7", "5", "0", "on"}, 1, "039"},
        {"I 4 0 Enter", {}, {"ec", "4", "0", "invalid"}, 0, nullptr},
        {"I 0 0 Enter", {}, {"ec", "0", "0", "invalid"}, 0, nullptr},
        {"I 8 Enter", {}, {"ec", "8", "invalid"}, 0, nullptr},
        {"I 1 2 3 Enter", {}, {"ec", "1", "2", "3", "invalid"}, 0, nullptr},
        {"I Enter", {}, {"ec", "invalid"}, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        if (s.panel.radio.ctcss_on == 1) press(s, "I");  // the previous tone off
        s.clear();
        press(s, c.keys);
        EXPECT_EQ(s.sent(), c.sent);
        EXPECT_EQ(s.words(), c.words);
        EXPECT_EQ(s.panel.radio.ctcss_on, c.on);
        if (c.tone) {
            EXPECT_EQ(tone_text(s.panel.radio.ctcss_tone), c.tone);
            EXPECT_EQ(s.window.text_at(680, 250).substr(0, 8), std::string("ctcss=") + (c.tone + 1));
        }
    }
}

TEST_F(ToneEntry, ISwitchesTheToneOff) {
    press(s, "I 0 8 Enter");
    s.clear();
    press(s, "I");
    EXPECT_EQ(s.sent(), (Strings{"CT0;"}));
    EXPECT_EQ(s.words(), (Strings{"ctcss", "off"}));
    EXPECT_EQ(s.panel.radio.ctcss_tone, std::nullopt);
    EXPECT_EQ(s.panel.radio.ctcss_on, 0);
    EXPECT_EQ(s.radio.state().tone_mode, 0);
}

// With a tone on and no tone entry open, Enter is not the tone's: the
// tone stays on in the panel as in the radio, and a menu entry can end.
TEST_F(ToneEntry, EnterWithAToneOnIsNotTheTones) {
    press(s, "I 0 8 Enter");
    s.clear();
    press(s, "Enter");
    EXPECT_TRUE(s.sent().empty());
    EXPECT_EQ(s.words(), (Strings{"noentry"}));
    s.clear();
    press(s, "N 0 3 1 Enter 5 Enter");
    EXPECT_EQ(s.sent(), (Strings{"EX03100005;"}));
    EXPECT_EQ(s.words(), (Strings{"mn", "0", "3", "1", "mp", "5", "ok"}));
    EXPECT_EQ(s.panel.radio.ctcss_on, 1);
    EXPECT_EQ(s.panel.radio.ctcss_tone, 8);
    EXPECT_EQ(s.radio.state().tone_mode, 1);
    EXPECT_EQ(s.window.text_at(680, 250).substr(0, 8), "ctcss=08");
}

// Digits typed or refused are no tone: they are neither shown on the
// status line nor stored in the band record, and a recall sets no tone.
TEST_F(ToneEntry, OnlyASettledToneIsShownOrStored) {
    struct Case {
        const char* keys;
        Strings words;
    } cases[] = {
        {"I 8 8 Enter", {"ec", "8", "8", "invalid"}},
        {"I 0 5 0 Enter", {"ec", "0", "5", "0", "invalid"}},
        {"I 1 F1", {"ec", "1", "preamp", "off"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        Scenario t(kTwoMetreRadio);
        t.start_connected();
        press(t, "E 1 4 5 Enter");
        t.run_for(300);
        ASSERT_EQ(t.panel.bands.band, Band::m2);
        t.clear();
        press(t, c.keys);
        EXPECT_EQ(t.words(), c.words);
        EXPECT_EQ(t.window.text_at(680, 250), std::string(16, ' '));
        EXPECT_EQ(t.panel.radio.ctcss_on, 0);
        EXPECT_EQ(t.panel.radio.ctcss_tone, std::nullopt);
        t.run_for(300);  // the polls store the band record
        EXPECT_EQ(band_text(t.panel, 12).substr(26), "999");
        t.clear();
        press(t, "Escape B Up B Down");  // away to 70 cm and back: band 12 recalled
        for (const std::string& command : t.sent()) EXPECT_NE(command.substr(0, 2), "CN");
        EXPECT_EQ(t.radio.state().tone_mode, 0);
    }
}

// Each model's tone numbers, commands and switch: the number typed is the
// radio's own, sent only when the model has it; the tone squelch takes
// every tone but the 1750 Hz burst. On 29.6 MHz FM narrow.
TEST(ToneNumbers, FollowEachModelsTable) {
    struct Case {
        int model;
        const char* digits;
        Strings sent;
        int tone_number, ctcss_number;  // the radio's after; -1: unchanged
    } cases[] = {
        {21, "4 1", {"TN41;", "CN41;", "CT1;"}, 41, 41},
        {21, "4 2", {"TN42;", "CT1;"}, 42, -1},
        {21, "4 3", {}, -1, -1},
        {20, "4 2", {"TN42;", "CT1;"}, 42, -1},
        {19, "0 0", {}, -1, -1},
        {19, "0 1", {"TN01;", "CN01;", "CT1;"}, 1, 1},
        {19, "3 8", {"TN38;", "CN38;", "CT1;"}, 38, 38},
        {19, "3 9", {"TN39;", "CT1;"}, 39, -1},
        {19, "4 2", {}, -1, -1},
        {24, "4 2", {"TN42;", "CN42;", "TO2;"}, 42, 42},
        {24, "4 5", {"TN45;", "CN45;", "TO2;"}, 45, 45},
        {24, "4 9", {"TN49;", "CN49;", "TO2;"}, 49, 49},
        {24, "5 0", {"TN50;", "TO2;"}, 50, -1},
        {24, "5 1", {}, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.model) + ": " + c.digits);
        Scenario s(c.model);
        s.start_connected();
        press(s, "E 2 9 . 6 Enter M M M");
        s.run_for(300);
        const radiosim::RadioState before = s.radio.state();
        s.clear();
        press(s, std::string("I ") + c.digits + " Enter");
        EXPECT_EQ(s.sent(), c.sent);
        Strings words = s.words();
        ASSERT_GE(words.size(), 2u);
        // A tone set is said in hertz between "ctcss" and "on".
        if (c.sent.empty()) {
            EXPECT_EQ((Strings{words.end() - 2, words.end()}), (Strings{c.digits + 2, "invalid"}));
        } else {
            EXPECT_EQ(words.back(), "on");
            EXPECT_NE(std::find(words.begin(), words.end(), "ctcss"), words.end());
        }
        EXPECT_EQ(s.radio.state().tone_number, c.tone_number < 0 ? before.tone_number : c.tone_number);
        EXPECT_EQ(s.radio.state().ctcss_number, c.ctcss_number < 0 ? before.ctcss_number : c.ctcss_number);
        EXPECT_EQ(s.panel.radio.ctcss_on, !c.sent.empty());
        s.run_for(300);
        EXPECT_EQ(s.radio.refused(), 0u);
    }
}

// X M between FM narrow and FM wide keeps the tone: the radio's, the
// panel's, and F's words.
TEST_F(ToneEntry, XMKeepsTheToneBetweenNarrowAndWideFm) {
    press(s, "I 0 8 Enter");
    s.run_for(300);
    s.clear();
    press(s, "X M");
    EXPECT_EQ(s.sent(), (Strings{"MD4;", "SH08;", "FW0001;", "SQ0;"}));
    EXPECT_EQ(s.words(), (Strings{"extcm", "on", "fm.wav"}));
    s.run_for(300);
    EXPECT_EQ(s.radio.state().tone_mode, 1);
    s.clear();
    press(s, "X M F");
    EXPECT_EQ(s.sent(), (Strings{"MD4;", "SH08;", "FW0000;", "SQ0;"}));
    EXPECT_EQ(s.words(), (Strings{"extcm", "on", "fm.wav", "nar.wav", "fm.wav", "nar.wav", "1", "4", "5", "mhz",
                                  "ctcss", "8", "8", "point", "5"}));
    EXPECT_EQ(s.radio.state().tone_mode, 1);
    EXPECT_EQ(s.radio.state().tone_number, 8);
    EXPECT_EQ(s.panel.radio.ctcss_on, 1);
    EXPECT_EQ(s.window.text_at(680, 250).substr(0, 8), "ctcss=08");
}

TEST_F(ToneEntry, WorksInWideFmButNotInOtherModes) {
    press(s, "X M I 1 0 Enter");
    EXPECT_EQ(s.panel.radio.mode, Mode::fm);
    EXPECT_EQ(s.radio.state().tone_number, 10);
    EXPECT_EQ(s.radio.state().tone_mode, 1);

    Scenario ssb;
    ssb.start_connected();
    press(ssb, "I");
    // In LSB, I says the tone is not of this mode, and sends nothing.
    EXPECT_TRUE(ssb.sent().empty());
    EXPECT_EQ(ssb.words(), (Strings{"ctcss", "notmode"}));
    EXPECT_EQ(ssb.panel.radio.ctcss_on, 0);
}

}  // namespace
}  // namespace pelora::testing
