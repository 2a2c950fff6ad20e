// What the model lacks is refused by the panel itself ("invalid", nothing
// sent); what the radio refuses ("?;") is heard, and the panel's frequency,
// band, mode, switches and words stay with the radio's.
#include <gtest/gtest.h>

#include "support/key_names.h"
#include "support/panel_forms.h"

namespace pelora::testing {
namespace {

using Strings = std::vector<std::string>;

// Connected with the configuration's top band; the radio at rest.
void connect(Scenario& s, const char* top_band_code) {
    auto config = default_config();
    config[5] = std::string("topband=") + top_band_code;
    s.write_config(config);
    s.start_connected();
    s.run_for(300);
    s.clear();
}

// Band keys go round the bands the model has, within the top band the
// configuration names; a typed frequency or a channel the model does not
// tune is "invalid" and nothing is sent.
TEST(ModelRefusals, WhatTheModelLacksIsInvalidAndNothingIsSent) {
    struct Case {
        int model;
        const char* top_band;
        const char* keys;
        Strings sent;
        Strings words;
        long long radio_hz;  // where the radio is after the keys
    } cases[] = {
        // From 6 m up: round to 160 m, not to 2 m.
        {21, "7", "B - B Up", {"FA00050150000;", "PA1;", "MD2;", "SH07;", "FA00001900000;", "PA0;", "MD1;", "SH07;"},
         {"band", "40", "metres", "preamp", "on", "6", "metres", "band", "6", "metres", "preamp", "off", "160",
          "metres"},
         1900000},
        {24, "7", "B - B Up", {"FA00050150000;", "PA1;", "MD2;", "SH07;", "FA00001900000;", "PA0;", "MD1;", "SH07;"},
         {"band", "40", "metres", "preamp", "on", "6", "metres", "band", "6", "metres", "preamp", "off", "160",
          "metres"},
         1900000},
        {20, "7", "B 1 B Down", {"FA00001900000;", "PA0;", "MD1;", "SH07;", "FA00050150000;", "PA1;", "MD2;", "SH07;"},
         {"band", "40", "metres", "preamp", "off", "160", "metres", "band", "160", "metres", "preamp", "on", "6",
          "metres"},
         50150000},
        // The TS-2000 has them: up from 6 m is 2 m.
        {19, "7", "B - B Up",
         {"FA00050150000;", "PA1;", "MD2;", "SH07;", "FA00145000000;", "PA1;", "MD4;", "SH08;", "FW0000;", "SQ0;"},
         {"band", "40", "metres", "preamp", "on", "6", "metres", "band", "6", "metres", "preamp", "on", "2", "metres"},
         145000000},
        // A typed frequency: refused at the digit that leaves the model's
        // ranges, or at Enter.
        {21, "7", "E 1 4 5 . 5 Enter", {}, {"EF", "1", "4", "5", "invalid", "point", "noentry", "noentry"}, 7100000},
        {23, "7", "E 4 3 2 Enter", {}, {"EF", "4", "3", "2", "invalid", "noentry"}, 7100000},
        // Digits and Enter after the refusal find no entry open and say so.
        {20, "7", "E 0 . 0 5 Enter", {}, {"EF", "0", "invalid", "point", "noentry", "noentry", "noentry"}, 7100000},
        {24, "7", "E 6 0 . 5 Enter", {}, {"EF", "6", "0", "invalid", "point", "noentry", "noentry"}, 7100000},
        {19, "7", "E 6 0 . 5 Enter", {}, {"EF", "6", "0", "point", "5", "invalid"}, 7100000},
        // A channel saved with another radio.
        {21, "7", "G 4", {}, {"gch", "4", "invalid"}, 7100000},
        {24, "7", "G 4", {}, {"gch", "4", "invalid"}, 7100000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.model) + " " + c.keys);
        Scenario s(c.model);
        connect(s, c.top_band);
        set_channel_text(s.panel, 4, "0512A00145500000B00145500000999");
        press(s, c.keys);
        EXPECT_EQ(s.sent(), c.sent);
        EXPECT_EQ(s.words(), c.words);
        s.run_for(300);
        EXPECT_EQ(s.radio.state().vfo_a_hz, c.radio_hz);
        EXPECT_EQ(s.panel.radio.frequency_hz, c.radio_hz);
        EXPECT_EQ(s.radio.refused(), 0u);
    }
}

// A frequency the model may have (4 m on a TS-890S of the E type) is sent;
// a K type refuses it. The refusal is said as the entry's own, and the
// panel's frequency, band, mode and preamplifier are the radio's again,
// read back from it.
TEST(RadioRefusals, ARefusedTypedFrequencyLeavesThePanelWhereTheRadioStayed) {
    Scenario s(24);
    connect(s, "7");
    press(s, "E 7 0 . 2 Enter");
    EXPECT_EQ(s.sent(), (Strings{"MD1;", "SH07;", "FA00070200000;", "PA0;"}));
    EXPECT_EQ(s.words(), (Strings{"EF", "7", "0", "point", "2", "preamp", "off", "ok"}));
    s.clear();
    s.run_for(1000);
    EXPECT_EQ(s.words(), (Strings{"invalid"}));
    Strings sent = s.sent();
    // The sets went out together: each setting is read back.
    EXPECT_EQ(Strings(sent.begin(), sent.begin() + 3), (Strings{"MD;", "FA;", "PA;"}));
    EXPECT_EQ(s.radio.state().vfo_a_hz, 7100000);
    EXPECT_EQ(s.panel.radio.frequency_hz, 7100000);
    EXPECT_EQ(s.panel.bands.band, Band::m40);
    EXPECT_EQ(s.window.text_at(285, 150).substr(0, 12), "    7.100000");
    EXPECT_EQ(s.panel.radio.mode, Mode::lsb);
    EXPECT_EQ(s.panel.radio.preamp_on, 0);
    // The band keys start from the band the radio stayed on.
    s.clear();
    press(s, "B Up");
    EXPECT_EQ(s.sent().front(), "FA00010100000;");
    EXPECT_EQ(s.words(), (Strings{"band", "40", "metres", "preamp", "off", "30", "metres"}));
}

// While a menu is open on the radio's front panel it refuses every set. A
// switch refused alone is heard and stays as the radio has it; the radio's
// own answers bring a band change refused whole back to where it was.
TEST(RadioRefusals, SetsRefusedByTheRadioAreHeardAndTheRadiosStateStays) {
    Scenario s;
    connect(s, "6");
    s.radio.set_menu_open(true);
    press(s, "F1");
    EXPECT_EQ(s.sent(), (Strings{"PA1;"}));
    EXPECT_EQ(s.words(), (Strings{"preamp", "on"}));
    s.clear();
    s.run_for(1000);
    EXPECT_EQ(s.words(), (Strings{"refused"}));
    EXPECT_EQ(s.panel.radio.preamp_on, 0);
    EXPECT_EQ(s.window.text_at(50, 250).substr(0, 7), "       ");
    EXPECT_EQ(s.radio.state().preamp, 0);
    s.clear();
    press(s, "O");
    EXPECT_EQ(s.words(), (Strings{"options", "tuner", "is", "off"}));

    s.clear();
    press(s, "B Up");
    EXPECT_EQ(s.sent(), (Strings{"FA00010100000;", "PA0;", "MD3;", "FW0600;"}));
    s.clear();
    s.run_for(1000);
    EXPECT_EQ(s.words(), (Strings{"refused"}));
    EXPECT_EQ(s.radio.state().vfo_a_hz, 7100000);
    EXPECT_EQ(s.panel.radio.frequency_hz, 7100000);
    EXPECT_EQ(s.panel.bands.band, Band::m40);
    EXPECT_EQ(s.panel.radio.mode, Mode::lsb);
    EXPECT_EQ(s.window.text_at(50, 45).substr(0, 4), "LSB ");

    // The menu closed: the same keys are taken.
    s.radio.set_menu_open(false);
    s.clear();
    press(s, "F1");
    s.run_for(300);
    EXPECT_EQ(s.words(), (Strings{"preamp", "on"}));
    EXPECT_EQ(s.radio.state().preamp, 1);
    EXPECT_EQ(s.panel.radio.preamp_on, 1);
}

}  // namespace
}  // namespace pelora::testing
