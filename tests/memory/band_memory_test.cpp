// The band plan, the band records that follow the radio's frequency
// answers, and the band recall, against the simulated radio.
#include <gtest/gtest.h>

#include <algorithm>

#include "keys/recall.h"
#include "memory/band_memory.h"
#include "support/key_names.h"
#include "support/panel_forms.h"

namespace pelora::testing {
namespace {

using Strings = std::vector<std::string>;

// Runs the polling cycle until the panel has read `count` more frequency
// answers.
void frequency_answers(Scenario& s, int count) {
    for (int read = 0; read < count;) {
        bool reads_frequency = s.panel.link.reply_pending && s.panel.link.poll_phase == PollPhase::meter;
        s.run_for(Scenario::kTickMs);
        if (reads_frequency) ++read;
    }
}

std::string record(const Scenario& s, int band) { return band_text(s.panel, band); }

TEST(BandPlan, TheRadiosFrequencyPutsThePanelOnItsBand) {
    struct Case {
        long long hz;
        int band;
    } cases[] = {
        {999999, 99},     {1000000, 1},     {1999999, 1},     {2000000, 99},    {3500000, 2},
        {5350000, 3},     {7000000, 4},     {10100000, 5},    {13999999, 99},   {14000000, 6},
        {18100000, 7},    {21450000, 8},    {24890000, 9},    {27999999, 99},   {28000000, 10},
        {29999999, 10},   {30000000, 99},   {49999999, 99},   {50000000, 11},   {54999999, 11},
        {55000000, 99},   {143999999, 99},  {144000000, 12},  {148999999, 12},  {149000000, 99},
        {429999999, 99},  {430000000, 13},  {439999999, 13},  {440000000, 99},  {1296000000, 99},
    };
    Scenario s;
    s.start_connected();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hz);
        s.radio.state().vfo_a_hz = c.hz;
        frequency_answers(s, 1);
        EXPECT_EQ(s.panel.bands.band, band_number(c.band));
    }
}

// Band keys typed right after a typed frequency or a channel recall, before
// the radio has answered: the band memory takes the frequency just tuned,
// never the poll answer from before it, and the band keys start from the
// band just tuned.
TEST(BandStore, BandKeysTypedAheadStartFromTheFrequencyJustTuned) {
    struct Case {
        const char* tune;
        Strings sent;   // by B Up
        Strings words;  // by B Up
    } cases[] = {
        {"E 1 4 . 2 5 Enter", {"FA00018100000;", "PA1;", "MD2;", "SH07;"},
         {"band", "20", "metres", "preamp", "on", "17", "metres"}},
        {"G 3", {"FA00018100000;", "PA1;", "MD2;", "SH07;"}, {"band", "20", "metres", "preamp", "on", "17", "metres"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tune);
        Scenario s;
        s.start_connected();
        set_channel_text(s.panel, 3, "0206A00014250000B00014250000999");
        press(s, c.tune);
        s.clear();
        press(s, "B Up");
        EXPECT_EQ(s.sent(), c.sent);
        EXPECT_EQ(s.words(), c.words);
        EXPECT_EQ(record(s, 6), "02A00014250000B00014200000999");
        EXPECT_EQ(record(s, 4), default_band_record(4));
        // Back to 20 m: the frequency typed or recalled there.
        s.run_for(300);
        s.clear();
        press(s, "B 6");
        ASSERT_FALSE(s.sent().empty());
        EXPECT_EQ(s.sent().front(), "FA00014250000;");
        EXPECT_EQ(s.radio.state().vfo_a_hz, 14250000);
    }
}

TEST(BandStore, TheFirstAnswerFromANewBandOnlyMovesTheBand) {
    Scenario s;
    s.start_connected();
    s.radio.state().vfo_a_hz = 14250000;
    // The answer to a query already sent may still carry the old frequency.
    for (int i = 0; i < 2 && last_frequency_reply_text(s.panel) != "FA00014250000"; ++i) frequency_answers(s, 1);
    ASSERT_EQ(last_frequency_reply_text(s.panel), "FA00014250000");
    EXPECT_EQ(s.panel.bands.band, Band::m20);
    EXPECT_EQ(record(s, 6), default_band_record(6));
    EXPECT_EQ(record(s, 4), default_band_record(4));
    frequency_answers(s, 1);
    // Mode LSB: the panel does not follow a mode changed at the radio.
    EXPECT_EQ(record(s, 6), "01A00014250000B00014200000999");
}

TEST(BandStore, BeforeTheFirstStoredAnswerTheBandStays) {
    Scenario s;
    ASSERT_TRUE(s.start());
    // First contact takes the first answer; B and Up come before the next.
    while (s.panel.link.connected == 0) s.run_for(Scenario::kTickMs);
    s.clear();
    press(s, "B Up");
    EXPECT_EQ(s.words(), (Strings{"band", "40", "metres", "preamp", "off", "30", "metres"}));
    EXPECT_EQ(s.panel.bands.band, Band::m30);
    EXPECT_EQ(record(s, 4), default_band_record(4));
}

TEST(BandStore, FmIsNeverStoredOnTheBandsFrom160To15Metres) {
    struct Case {
        long long hz;
        int mode;
        const char* stored;  // nullptr: the default stays
    } cases[] = {
        {21210000, 5, nullptr},
        {21210000, 7, nullptr},
        {1850000, 5, nullptr},
        {7150000, 7, nullptr},
        {21210000, 4, "04A00021210000B00021200000999"},
        {24910000, 5, "05A00024910000B00024890000999"},
        {28510000, 5, "05A00028510000B00028500000999"},
        {145500000, 7, "07A00145500000B00145000000999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.hz) + " mode " + std::to_string(c.mode));
        Scenario s;
        s.start_connected();
        s.panel.radio.mode = mode_number(c.mode);  // as a channel recall can leave it
        s.radio.state().vfo_a_hz = c.hz;
        frequency_answers(s, 4);
        int band = band_index(s.panel.bands.band.value());
        EXPECT_EQ(record(s, band), c.stored ? std::string(c.stored) : std::string(default_band_record(band)));
    }
}

TEST(BandStore, WritesTheVfoInUse) {
    struct Case {
        const char* keys;
        bool vfo_b;
        const char* stored;
    } cases[] = {
        {"", false, "01A00007150000B00007100000999"},
        // Split: VFO B takes the answers; the flag reaches 2 once announced.
        {"V", true, "21A00007100000B00007150000999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        Scenario s;
        s.start_connected();
        press(s, c.keys);
        (c.vfo_b ? s.radio.state().vfo_b_hz : s.radio.state().vfo_a_hz) = 7150000;
        frequency_answers(s, 4);
        EXPECT_EQ(record(s, 4), c.stored);
    }
}

TEST(BandStore, TheToneFieldStaysThreeDigitsWhileNoToneIsSettled) {
    struct Case {
        const char* keys;
        const char* tone_field;
    } cases[] = {
        {"I 1", "999"},           // being typed
        {"I 1 2 3", "999"},       // too long, still being typed
        {"I 5 0 Enter", "999"},   // refused
        {"I 0 8 Enter", "008"},   // on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        Scenario s(19);  // the TS-2000 has the 2 m band
        s.start_connected();
        press(s, "E 1 4 5 Enter");
        frequency_answers(s, 2);
        press(s, c.keys);
        frequency_answers(s, 2);
        ASSERT_EQ(record(s, 12).size(), 29u);
        EXPECT_EQ(record(s, 12).substr(26), c.tone_field);
    }
}

TEST(BandRecall, SplitRecordSendsBothVfosAndSplit) {
    Scenario s;
    s.start_connected();
    set_band_text(s.panel, 5, "13A00010100000B00010110000999");
    press(s, "B");
    s.clear();
    press(s, "Up");
    EXPECT_EQ(s.sent(), (Strings{"FA00010100000;", "FB00010110000;", "FT1;", "PA0;", "MD3;", "FW0600;"}));
    EXPECT_EQ(s.radio.state().tx_vfo, 1);
    EXPECT_EQ(s.radio.state().vfo_b_hz, 10110000);
    // Split is said once, by the recall; the next answers do not repeat it.
    frequency_answers(s, 2);
    EXPECT_EQ(s.words(), (Strings{"split", "preamp", "off", "30", "metres"}));
    EXPECT_EQ(s.panel.radio.vfo_b, Split::on);
    EXPECT_EQ(s.window.text_at(80, 150), "B   ");
}

TEST(BandRecall, SimplexRecordEndsSplitFirst) {
    Scenario s;
    s.start_connected();
    press(s, "V");
    frequency_answers(s, 2);
    ASSERT_EQ(s.panel.radio.vfo_b, Split::on);
    press(s, "B");
    s.clear();
    press(s, "Up");
    EXPECT_EQ(s.sent(), (Strings{"FT0;", "FR0;", "FA00010100000;", "PA0;", "MD3;", "FW0600;"}));
    EXPECT_EQ(s.words(), (Strings{"split", "off", "preamp", "off", "30", "metres"}));
    EXPECT_EQ(s.panel.radio.vfo_b, Split::off);
    EXPECT_EQ(s.radio.state().tx_vfo, 0);
}

TEST(BandRecall, RestoresTheToneInFmByTheModelsTones) {
    struct Case {
        const char* record;
        Strings sent;
        Strings words;
        int ctcss_on;
        const char* tone_after;
    } cases[] = {
        // The tone number as two digits, said in hertz; FM narrow in the TS-2000's form.
        {"05A00145000000B00145000000012",
         {"FA00145000000;", "CN12;", "CT1;", "PA1;", "MD4;", "SH08;", "FW0000;", "SQ0;"},
         {"ctcss", "1", "0", "0", "preamp", "on", "2", "metres"},
         1,
         "012"},
        // The TS-2000's tone 39, the 1750 Hz burst, has no CTCSS number:
        // "TN", as its entry sent it.
        {"05A00145000000B00145000000039",
         {"FA00145000000;", "TN39;", "CT1;", "PA1;", "MD4;", "SH08;", "FW0000;", "SQ0;"},
         {"ctcss", "1", "7", "5", "0", "preamp", "on", "2", "metres"},
         1,
         "039"},
        // In FM wide the tone comes back too.
        {"07A00145000000B00145000000012",
         {"FA00145000000;", "CN12;", "CT1;", "PA1;", "MD4;", "SH08;", "FW0001;", "SQ0;"},
         {"ctcss", "1", "0", "0", "preamp", "on", "2", "metres"},
         1,
         "012"},
        // A tone beyond the model's (a file edited by hand, or kept from a
        // TS-590, whose tones run to 42) is no tone.
        {"05A00145000000B00145000000077",
         {"FA00145000000;", "PA1;", "MD4;", "SH08;", "FW0000;", "SQ0;"},
         {"preamp", "on", "2", "metres"},
         0,
         "999"},
        {"05A00145000000B00145000000042",
         {"FA00145000000;", "PA1;", "MD4;", "SH08;", "FW0000;", "SQ0;"},
         {"preamp", "on", "2", "metres"},
         0,
         "999"},
        {"05A00145000000B00145000000000",
         {"FA00145000000;", "PA1;", "MD4;", "SH08;", "FW0000;", "SQ0;"},
         {"preamp", "on", "2", "metres"},
         0,
         "999"},
        {"02A00145000000B00145000000012",
         {"FA00145000000;", "PA1;", "MD2;", "SH07;"},
         {"preamp", "on", "2", "metres"},
         0,
         "012"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        Scenario s(19);  // the TS-2000 has the 2 m band
        s.start_connected();
        set_band_text(s.panel, 12, c.record);
        press(s, "B -");  // 6 m
        frequency_answers(s, 2);
        press(s, "B");
        s.clear();
        press(s, "Up");
        EXPECT_EQ(s.sent(), c.sent);
        EXPECT_EQ(s.words(), c.words);
        EXPECT_EQ(s.panel.radio.ctcss_on, c.ctcss_on);
        EXPECT_EQ(tone_text(s.panel.radio.ctcss_tone), c.tone_after);
    }
}

// A band recalled in FM narrow with no tone in its record leaves no tone
// on: F then says none, not the number of a tone the radio does not hold.
TEST(BandRecall, AnFmBandWithoutAToneLeavesNoToneToSay) {
    Scenario s(19);
    s.start_connected();
    set_band_text(s.panel, 12, "05A00145000000B00145000000012");  // 2 m, FM narrow, tone 12
    set_band_text(s.panel, 13, "05A00433000000B00433000000999");  // 70 cm, FM narrow, no tone
    press(s, "B -");  // 6 m
    frequency_answers(s, 2);
    press(s, "B Up");  // 2 m: the tone on
    frequency_answers(s, 2);
    ASSERT_TRUE(s.panel.radio.ctcss_on);
    press(s, "B Up");  // 70 cm: no tone
    frequency_answers(s, 2);
    s.clear();
    press(s, "F");
    Strings words = s.words();
    EXPECT_EQ(std::find(words.begin(), words.end(), "ctcss"), words.end());
    EXPECT_FALSE(s.panel.radio.ctcss_on);
    EXPECT_EQ(s.radio.state().tone_mode, 0);
}

TEST(BandDigits, ChooseBandsOneToTenWithoutStoringAgain) {
    struct Case {
        const char* digit;
        Strings sent;
        Strings words;
    } cases[] = {
        {"1", {"FA00001900000;", "PA0;", "MD1;", "SH07;"}, {"preamp", "off", "160", "metres"}},
        {"5", {"FA00010100000;", "PA0;", "MD3;", "FW0600;"}, {"preamp", "off", "30", "metres"}},
        {"9", {"FA00024890000;", "PA1;", "MD2;", "SH07;"}, {"preamp", "on", "12", "metres"}},
        {"0", {"FA00028500000;", "PA1;", "MD2;", "SH07;"}, {"preamp", "on", "10", "metres"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.digit);
        Scenario s;
        s.start_connected();
        press(s, "B");
        s.clear();
        press(s, c.digit);
        EXPECT_EQ(s.sent(), c.sent);
        EXPECT_EQ(s.words(), c.words);
        EXPECT_EQ(s.panel.entry.adjust_state, AdjustState::none);
    }
}

TEST(BandRecall, DoesNothingForAnIndexWithoutARecord) {
    Scenario s;
    s.start_connected();
    for (int band : {0, -1, 14, 99}) {
        SCOPED_TRACE(band);
        s.panel.bands.band = band_number(band);
        recall_band_memory(s.panel);
        EXPECT_TRUE(s.sent().empty());
        EXPECT_TRUE(s.words().empty());
    }
}

}  // namespace
}  // namespace pelora::testing
