// Typed frequencies: E, digits, the full stop and Enter, against the
// simulated radio that starts on 7.1 MHz LSB (band 4's default record).
#include <gtest/gtest.h>

#include "support/key_names.h"
#include "support/panel_forms.h"

namespace pelora::testing {
namespace {

using Strings = std::vector<std::string>;

class FrequencyEntry : public ::testing::Test {
protected:
    void SetUp() override { s.start_connected(); }
    Scenario s;
};

TEST_F(FrequencyEntry, TunesTheTypedFrequencyInTheBandsModeAndSwitchesThePreamp) {
    press(s, "E 1 4 . 2 Enter");
    // E itself sends nothing: only Enter tunes.
    EXPECT_EQ(s.sent(), (Strings{"MD2;", "SH07;", "FA00014200000;", "PA1;"}));
    EXPECT_EQ(s.words(), (Strings{"EF", "1", "4", "point", "2", "preamp", "on", "ok"}));
    EXPECT_EQ(s.panel.bands.band, Band::m20);
    EXPECT_EQ(s.panel.radio.mode, Mode::usb);
    EXPECT_EQ(s.panel.entry.freq_entry, 0);
    EXPECT_EQ(s.radio.state().vfo_a_hz, 14200000);
}

// The TS-2000 tunes up to 450 MHz: every digit the panel takes is tried.
TEST(FrequencyEntryDigits, BuildsElevenDigitsFromTheTypedDigits) {
    Scenario s(19);
    s.start_connected();
    struct Case {
        const char* keys;
        const char* command;
    } cases[] = {
        {"E 1 4 . 2 Enter", "FA00014200000;"},
        {"E 7 . 0 5 Enter", "FA00007050000;"},
        {"E 1 4 . 0 7 0 Enter", "FA00014070000;"},
        {"E 1 4 Enter", "FA00014000000;"},
        {"E 1 4 . Enter", "FA00014000000;"},
        {"E 3 . 5 0 0 2 5 Enter", "FA00003500250;"},
        {"E 4 3 9 . 9 9 9 9 9 9 Enter", "FA00439999999;"},
        {"E 1 . 0 0 0 0 0 1 Enter", "FA00001000001;"},
        // Below one hertz there is no digit left in the command.
        {"E 7 . 1 2 3 4 5 6 7 8 9 Enter", "FA00007123456;"},
        {"E 7 . 0 0 0 0 0 0 0 5 Enter", "FA00007000000;"},
        {"E 2 1 . 0 0 0 0 0 5 5 Enter", "FA00021000005;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        s.clear();
        press(s, c.keys);
        Strings tunes;
        for (const std::string& command : s.sent())
            if (command.size() == 14 && command.compare(0, 2, "FA") == 0) tunes.push_back(command);
        // Enter sends the frequency; E sends nothing.
        ASSERT_EQ(tunes.size(), 1u);
        EXPECT_EQ(tunes[0], c.command);
        // Every digit typed is spoken, also those the command cannot carry.
        std::string digits;
        for (const std::string& w : s.words())
            if (w.size() == 1 && w[0] >= '0' && w[0] <= '9') digits += w;
        std::string typed;
        for (const char* k = c.keys; *k; ++k)
            if (*k >= '0' && *k <= '9') typed += *k;
        EXPECT_EQ(digits, typed);
    }
}

// The TS-2000's MHz: 0.3 to 60, 142 to 152 and 420 to 450, of which the
// panel takes up to 439.
TEST(FrequencyEntryDigits, AnMhzPartOutsideOneTo439OrTheModelsRangesIsRefusedAtTheDigitThatMakesIt) {
    Scenario s(19);
    s.start_connected();
    struct Case {
        const char* keys;
        Strings words;
    } cases[] = {
        // The entry ends at the refusal: the keys after it find no entry open.
        {"E 4 4 0 Enter", {"EF", "4", "4", "0", "invalid", "noentry"}},
        {"E 0 7 Enter", {"EF", "0", "invalid", "noentry", "noentry"}},
        {"E 9 9 9 9 9 9 Enter", {"EF", "9", "9", "invalid", "noentry", "noentry", "noentry", "noentry", "noentry"}},
        {"E 1 0 0 Enter", {"EF", "1", "0", "0", "invalid", "noentry"}},
        {"E 6 1 Enter", {"EF", "6", "1", "invalid", "noentry"}},
        // The point does not help: the MHz part is still 0.
        {"E . 5 Enter", {"EF", "point", "5", "invalid", "noentry"}},
        // Nothing typed at all: Enter would tune to 0 Hz.
        {"E Enter", {"EF", "invalid"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        s.clear();
        press(s, c.keys);
        EXPECT_EQ(s.words(), c.words);
        EXPECT_TRUE(s.sent().empty());
        EXPECT_EQ(s.panel.entry.freq_entry, 0);
        EXPECT_EQ(s.panel.bands.band, Band::m40);
    }
}

// Above the highest band the configuration names, the radio has no
// frequency to go to: refused at the digit, as above 439 MHz.
TEST(FrequencyEntryTopBand, AboveTheTopBandIsRefusedUpToItTuned) {
    struct Case {
        const char* top_band_code;
        const char* keys;
        Strings words;
        const char* tuned;  // nullptr: refused
    } cases[] = {
        {"6", "E 1 4 5 Enter", {"EF", "1", "4", "5", "invalid", "noentry"}, nullptr},
        {"6", "E 5 5 Enter", {"EF", "5", "5", "invalid", "noentry"}, nullptr},
        {"6", "E 5 4 . 5 Enter", {"EF", "5", "4", "point", "5", "preamp", "on", "ok"}, "FA00054500000;"},
        {"1", "E 5 0 . 1 Enter", {"EF", "5", "0", "invalid", "point", "noentry", "noentry"}, nullptr},
        {"1", "E 2 9 . 9 Enter", {"EF", "2", "9", "point", "9", "preamp", "on", "ok"}, "FA00029900000;"},
        {"2", "E 4 3 2 Enter", {"EF", "4", "3", "2", "invalid", "noentry"}, nullptr},
        {"2", "E 1 4 8 Enter", {"EF", "1", "4", "8", "preamp", "on", "ok"}, "FA00148000000;"},
        // No known top band: the whole plan.
        {"9", "E 4 3 2 Enter", {"EF", "4", "3", "2", "preamp", "on", "ok"}, "FA00432000000;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("topband=") + c.top_band_code + ", " + c.keys);
        Scenario s(19);  // the TS-2000 has every band of the plan
        auto config = default_config();
        config[5] = std::string("topband=") + c.top_band_code;
        s.write_config(config);
        s.start_connected();
        press(s, c.keys);
        EXPECT_EQ(s.words(), c.words);
        Strings sent = s.sent();
        if (c.tuned) {
            EXPECT_NE(std::find(sent.begin(), sent.end(), c.tuned), sent.end());
        } else {
            EXPECT_TRUE(sent.empty());
            EXPECT_EQ(s.radio.state().vfo_a_hz, 7100000);
            EXPECT_EQ(s.panel.bands.band, Band::m40);
        }
    }
}

TEST_F(FrequencyEntry, BelowTwentyFiveMhzOnAnFmBandRecordTheModeIsAm) {
    // Band 9 and band 10 remembered in FM narrow, as a channel recall leaves them.
    set_band_text(s.panel, 9, "05A00024890000B00024890000999");
    set_band_text(s.panel, 10, "05A00028500000B00028500000999");
    press(s, "E 2 4 . 9 Enter");
    EXPECT_EQ(s.panel.radio.mode, Mode::am);
    EXPECT_EQ(s.sent(), (Strings{"MD5;", "SH02;", "FA00024900000;", "PA1;"}));
    EXPECT_EQ(band_text(s.panel, 9), "04A00024890000B00024890000999");

    s.clear();
    press(s, "E 2 8 . 5 Enter");
    EXPECT_EQ(s.panel.radio.mode, Mode::fm_narrow);
    EXPECT_EQ(s.sent(), (Strings{"MD4;", "SH08;", "FW0001;", "SQ0;", "FA00028500000;", "PA1;"}));
}

TEST_F(FrequencyEntry, PreampEndsOnFromTwentyMetresUpAndOffBelowWhateverItWas) {
    struct Case {
        const char* keys;
        bool preamp_before;
        const char* command;
        const char* word;
    } cases[] = {
        {"E 5 0 . 1 5 Enter", false, "PA1;", "on"},
        {"E 5 0 . 1 5 Enter", true, "PA1;", "on"},
        {"E 1 4 . 2 Enter", true, "PA1;", "on"},
        {"E 3 . 6 Enter", true, "PA0;", "off"},
        {"E 3 . 6 Enter", false, "PA0;", "off"},
        {"E 1 0 . 1 Enter", true, "PA0;", "off"},
        // Outside the band plan the preamplifier is switched off.
        {"E 1 2 Enter", true, "PA0;", "off"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        if ((s.panel.radio.preamp_on == 1) != c.preamp_before) press(s, "F1");
        s.clear();
        press(s, c.keys);
        ASSERT_FALSE(s.sent().empty());
        EXPECT_EQ(s.sent().back(), c.command);
        Strings words = s.words();
        ASSERT_GE(words.size(), 3u);
        EXPECT_EQ((Strings{words.end() - 3, words.end()}), (Strings{"preamp", c.word, "ok"}));
        EXPECT_EQ(s.panel.radio.preamp_on, c.command == std::string("PA1;") ? 1 : 0);
    }
}

TEST_F(FrequencyEntry, OutsideTheBandPlanKeepsTheModeAndLeavesSplit) {
    press(s, "V");
    s.run_for(300);  // the FB answer announces split
    ASSERT_EQ(s.panel.radio.vfo_b, Split::on);
    s.clear();
    press(s, "E 1 2 . 5 Enter");
    // Outside the plan there is no split: the radio back to simplex, then
    // VFO A is tuned, not VFO B.
    EXPECT_EQ(s.sent(), (Strings{"MD1;", "SH07;", "FT0;", "FR0;", "FA00012500000;", "PA0;"}));
    EXPECT_EQ(s.words(), (Strings{"EF", "1", "2", "point", "5", "split", "off", "preamp", "off", "ok"}));
    EXPECT_EQ(s.panel.bands.band, std::nullopt);
    EXPECT_EQ(s.panel.radio.mode, Mode::lsb);
    EXPECT_EQ(s.panel.radio.vfo_b, Split::off);
    EXPECT_EQ(s.radio.state().tx_vfo, 0);
}

TEST_F(FrequencyEntry, WithSplitOnTheTypedFrequencyGoesToVfoB) {
    press(s, "V");
    s.run_for(300);
    s.clear();
    press(s, "E 7 . 0 2 Enter");
    EXPECT_EQ(s.sent(), (Strings{"MD1;", "SH07;", "FB00007020000;", "PA0;"}));
    EXPECT_EQ(s.radio.state().vfo_b_hz, 7020000);
    EXPECT_EQ(s.radio.state().vfo_a_hz, 7100000);
}

TEST_F(FrequencyEntry, EnterOrADigitWithoutAnOpenEntrySaysSoAndSendsNothing) {
    press(s, "Enter");
    EXPECT_TRUE(s.sent().empty());
    EXPECT_EQ(s.words(), (Strings{"noentry"}));
    press(s, "E 1 4 Enter");
    s.clear();
    press(s, "Enter");
    press(s, "4");  // no entry open: a digit in state 0 means nothing
    EXPECT_TRUE(s.sent().empty());
    EXPECT_EQ(s.words(), (Strings{"noentry", "noentry"}));
}

}  // namespace
}  // namespace pelora::testing
