// Spoken frequency, mode, filter width, power and band.
#include <gtest/gtest.h>

#include "radio/radio_profile.h"
#include "speech/announcements.h"
#include "support/panel_forms.h"
#include "support/scenario.h"

namespace pelora::testing {
namespace {

using Strings = std::vector<std::string>;

// Works on a Scenario that is never connected: each test sets the panel's fields by hand and calls
// a speak function directly, with no key handling in between.
class Announce : public ::testing::Test {
protected:
    Announce() { s.panel.config.clip_dir = "wave\\"; }
    // Clearing first leaves only this call's clips in the result, so cases can share one panel.
    // The pointer type fits only functions that take nothing but the panel, which speak_hz and
    // speak_tone do not.
    Strings say(void (*speak)(Panel&)) {
        s.audio.clear();
        speak(s.panel);
        return s.audio.spoken();
    }
    Scenario s;
};

// Text padded to twelve characters loses its last digit, the single hertz: "   14.074005" is said
// as 14.074 and "   14.000001" as 14.0. Unpadded, "7.000001" is said down to its final 1. Trailing
// zeros are not spoken, and with six zeros after the point, as in "    7.000000", the point goes
// too.
TEST_F(Announce, Frequency) {
    struct Case {
        const char* text;
        // Cast to Split below. A 1 puts "vfob" ahead of the digits, but an empty text says "nc"
        // alone even then.
        int vfo_b;
        Strings clips;
    } cases[] = {
        {"   14.074000", 0, {"1", "4", "point", "0", "7", "4", "mhz"}},
        {"    7.000000", 0, {"7", "mhz"}},
        {"  145.550120", 0, {"1", "4", "5", "point", "5", "5", "0", "1", "2", "mhz"}},
        {"   14.000001", 0, {"1", "4", "point", "0", "mhz"}},
        {"   14.074005", 0, {"1", "4", "point", "0", "7", "4", "mhz"}},
        {"   28.500010", 0, {"2", "8", "point", "5", "0", "0", "0", "1", "mhz"}},
        {"    3.500000", 0, {"3", "point", "5", "mhz"}},
        {"     .500000", 0, {"point", "5", "mhz"}},
        {"7.100000", 0, {"7", "point", "1", "mhz"}},
        {"7.000001", 0, {"7", "point", "0", "0", "0", "0", "0", "1", "mhz"}},
        {"   14.074000", 1, {"vfob", "1", "4", "point", "0", "7", "4", "mhz"}},
        {"", 1, {"nc"}},
    };
    for (const Case& c : cases) {
        s.panel.radio.frequency_text = c.text;
        s.panel.radio.vfo_b = static_cast<Split>(c.vfo_b);
        EXPECT_EQ(say(speak_frequency), c.clips) << '"' << c.text << '"';
    }
}

TEST_F(Announce, Mode) {
    struct Case {
        int mode;
        Strings clips;
    } cases[] = {{1, {"lsb.wav"}}, {2, {"usb.wav"}}, {3, {"cw.wav"}}, {4, {"am.wav"}},
                 {5, {"fm.wav", "nar.wav"}}, {7, {"fm.wav"}}};
    for (const Case& c : cases) {
        s.panel.radio.mode = mode_number(c.mode);
        EXPECT_EQ(say(speak_mode), c.clips) << c.mode;
    }
    // Code 6 is no mode of the panel's: it cannot be held, so nothing is said for it.
    EXPECT_FALSE(mode_of_code(6));
}

// In SSB the high cut of the index by the model's table; in CW the width.
TEST_F(Announce, FilterWidth) {
    struct Case {
        // A table index in modes 1 and 2, hertz in mode 3. Index 11 is 5.0 kHz on model 19 but 3.4
        // on 20 and 21; on 21, index 20 is said like 12, as 4.0. In mode 3, 600 is spoken in hertz
        // and 1500 as 1.5 kHz. Modes 4 and 5 give "bw" with no width.
        int model, mode, width;
        Strings clips;
    } cases[] = {
        {21, 2, 12, {"bw", "4", "point", "0", "khz"}},  {21, 2, 11, {"bw", "3", "point", "4", "khz"}},
        {21, 1, 0, {"bw", "1", "point", "0", "khz"}},   {21, 2, 7, {"bw", "2", "point", "4", "khz"}},
        {21, 1, 4, {"bw", "1", "point", "8", "khz"}},   {21, 1, 5, {"bw", "2", "point", "0", "khz"}},
        {21, 2, 20, {"bw", "4", "point", "0", "khz"}},  {19, 1, 0, {"bw", "1", "point", "4", "khz"}},
        {19, 2, 11, {"bw", "5", "point", "0", "khz"}},  {20, 2, 11, {"bw", "3", "point", "4", "khz"}},
        {21, 3, 600, {"bw", "6", "0", "0", "hz"}},      {21, 3, 50, {"bw", "5", "0", "hz"}},
        {21, 3, 1000, {"bw", "1", "point", "0", "khz"}}, {21, 3, 1500, {"bw", "1", "point", "5", "khz"}},
        {21, 3, 2000, {"bw", "2", "point", "0", "khz"}}, {21, 3, 2500, {"bw", "2", "point", "5", "khz"}},
        {21, 4, 2, {"bw"}}, {21, 5, 8, {"bw"}},
    };
    for (const Case& c : cases) {
        // The panel keeps a pointer, so profile_for has to return a reference to a profile that
        // outlives this statement.
        s.panel.link.profile = &profile_for(c.model);
        s.panel.radio.mode = mode_number(c.mode);
        s.panel.radio.filter_width = c.width;
        EXPECT_EQ(say(speak_filter_width), c.clips) << c.model << " " << c.mode << " " << c.width;
    }
}

// Power is spoken digit by digit, 100 as "1", "0", "0", while a band's name is a single clip such
// as "160". Band 99 gives "un" with no "metres" after it.
TEST_F(Announce, PowerAndBand) {
    s.panel.radio.power_watts = 5;
    EXPECT_EQ(say(speak_power), (Strings{"5", "watts"}));
    s.panel.radio.power_watts = 100;
    EXPECT_EQ(say(speak_power), (Strings{"1", "0", "0", "watts"}));
    struct Case {
        int band;
        Strings clips;
    } cases[] = {{1, {"160", "metres"}}, {4, {"40", "metres"}}, {11, {"6", "metres"}},
                 {12, {"2", "metres"}},  {13, {"70", "metres"}}, {99, {"un"}}};
    for (const Case& c : cases) {
        s.panel.bands.band = band_number(c.band);
        EXPECT_EQ(say(speak_band), c.clips) << c.band;
    }
}

TEST(AnnounceKeys, FrequencyKeyAddsTheToneInHertz) {
    Scenario s;
    s.start_connected();
    s.panel.radio.ctcss_on = 1;
    s.panel.radio.ctcss_tone = 12;  // 100.0 Hz
    s.key('F');
    EXPECT_EQ(s.words(), (Strings{"lsb.wav", "7", "point", "1", "mhz", "ctcss", "1", "0", "0"}));
    // The radio's tone on with no number held is not said as a number.
    s.clear();
    s.panel.radio.ctcss_tone = std::nullopt;
    s.key('F');
    EXPECT_EQ(s.words(), (Strings{"lsb.wav", "7", "point", "1", "mhz"}));
    // A tone number still being typed is no tone: it is not said.
    s.clear();
    s.panel.radio.ctcss_on = 0;
    s.panel.radio.ctcss_tone = std::nullopt;
    // With the tone off and no number held, only these half-typed digits could make F name a tone.
    s.panel.entry.tone_entry = 1;
    s.panel.entry.tone_digits = "08";
    s.key('F');
    EXPECT_EQ(s.words(), (Strings{"lsb.wav", "7", "point", "1", "mhz"}));
}

TEST(AnnounceKeys, KeysSpeakInTheirOrder) {
    struct Case {
        int key;
        Strings words;
        int adjust_state;
    } cases[] = {
        {'P', {"Power", "1", "0", "0", "watts"}, 3},
        {'B', {"band", "40", "metres"}, 1},
        {'W', {"bw", "2", "point", "4", "khz"}, 2},
        {'S', {"s", "0"}, 0},
        {'R', {"rf", "2", "5", "5"}, 4},
        {'A', {"ag", "1", "0", "0"}, 7},
        {'N', {"mn"}, 8},
    };
    for (const Case& c : cases) {
        // A new Scenario for each key keeps one key's adjust_state from passing for the next
        // one's, which matters for S, expected to leave 0.
        Scenario s;
        s.start_connected();
        s.radio.set_s_meter(0);
        s.key(c.key);
        EXPECT_EQ(s.words(), c.words) << static_cast<char>(c.key);
        EXPECT_EQ(s.panel.entry.adjust_state, static_cast<AdjustState>(c.adjust_state)) << static_cast<char>(c.key);
    }
}

TEST(AnnounceKeys, FilterKeySaysItDoesNothingAboveCw) {
    Scenario s;
    s.start_connected();
    s.panel.radio.mode = Mode::am;
    // P puts the arrows on power first, so the check below can tell whether W leaves adjust_state
    // alone. The clear then drops what P itself said and sent.
    s.key('P');
    s.clear();
    s.key('W');
    EXPECT_EQ(s.words(), (Strings{"bw", "notmode"}));
    // The arrows keep what they changed: the next Up steps the power.
    EXPECT_EQ(s.panel.entry.adjust_state, AdjustState::power);
    EXPECT_TRUE(s.sent().empty());
}

}  // namespace
}  // namespace pelora::testing
