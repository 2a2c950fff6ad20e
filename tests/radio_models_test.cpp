// The panel against each model the ID answer names: first contact in the
// model's forms, a tour of the keys whose bytes and words differ by model,
// and a minute of the whole key map that the model's simulated table must
// take without one "?;" and with every query answered.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>

#include "radio/radio_profile.h"
#include "support/key_names.h"

namespace pelora::testing {
namespace {

using Strings = std::vector<std::string>;

struct Model {
    int id;
    const char* name;
    const char* top_band;      // configuration line 6: the radio's highest band
    Strings first_contact;     // what first contact sends, in order
    int s9_plus_20;            // the S-meter reading of S9 + 20 dB
    int swr_two;               // the SWR meter's reading of 2:1
    int alc_half;              // half the ALC meter's scale, spoken as 15
    Strings metering_on;       // F11: the mic gain, the ALC meter chosen and read
    Strings split_off;         // V while split is on
    Strings blanker_on;        // F3
    Strings tune_on;           // T, with the tuner off and tuner mode 0
    const char* menu_keys;     // reads item 31 (five digits: 310)
    Strings menu_read;
    Strings queries;           // every query the tour sends: each must be answered
};

void PrintTo(const Model& m, std::ostream* os) { *os << m.name; }

const Strings kHfQueries = {"FA;", "FB;", "ID;", "AC;", "VX;", "NR;", "NL;", "KS;", "MG;", "RM;",
                            "SM0;", "AG0;", "PR;", "NT;", "RL;", "SQ0;", "EX0310000;"};
// The TS-480's F5 is its beat canceller.
const Strings kTs480Queries = {"FA;", "FB;", "ID;", "AC;", "VX;", "NR;", "NL;", "KS;", "MG;", "RM;",
                               "SM0;", "AG0;", "PR;", "BC;", "RL;", "SQ0;", "EX0310000;"};

const Model kModels[] = {
    {19, "TS-2000", "7",
     {"ID;", "PA0;", "RA00;", "NB0;", "FW2000;", "PC100;", "FR0;", "AC;", "AG0;", "RG255;", "VX;", "NR;", "PR;", "NT;"},
     20, 8, 10, {"MG;", "RM3;", "RM;"}, {"RX0;", "FT0;", "FR0;", "FA00007100000;"}, {"NB1;", "NL;"},
     {"RM1;", "AC110;", "AC111;"}, "N 0 3 1 Enter Enter", {"EX0310000;"}, kHfQueries},
    {20, "TS-480", "6",
     {"ID;", "PA0;", "RA00;", "NB0;", "FW2000;", "PC100;", "FR0;", "AC;", "AG0;", "RG100;", "VX;", "NR;", "PR;", "BC;"},
     14, 8, 10, {"MG;", "RM3;", "RM;"}, {"RX0;", "FT0;", "FR0;", "FA00007100000;"}, {"NB1;", "NL;"},
     {"RM1;", "AC110;", "AC111;"}, "N 0 3 1 Enter Enter", {"EX0310000;"}, kTs480Queries},
    {21, "TS-590S", "6",
     {"ID;", "PA0;", "RA00;", "NB0;", "FW1500;", "PC100;", "FR0;", "AC;", "AG0;", "RG255;", "VX;", "NR;", "PR;", "NT;"},
     20, 12, 15, {"MG;", "RM3;", "RM;"}, {"RX0;", "FT0;", "FR0;", "FA00007100000;"}, {"NB1;", "NL;"},
     {"RM1;", "AC110;", "AC111;"}, "N 0 3 1 Enter Enter", {"EX0310000;"}, kHfQueries},
    {23, "TS-590SG", "6",
     {"ID;", "PA0;", "RA00;", "NB0;", "FW1500;", "PC100;", "FR0;", "AC;", "AG0;", "RG255;", "VX;", "NR;", "PR;", "NT;"},
     20, 12, 15, {"MG;", "RM3;", "RM;"}, {"RX0;", "FT0;", "FR0;", "FA00007100000;"}, {"NB1;", "NL;"},
     {"RM1;", "AC110;", "AC111;"}, "N 0 3 1 Enter Enter", {"EX0310000;"}, kHfQueries},
    {24, "TS-890S", "6",
     {"ID;", "PA0;", "RA0;", "NB10;", "FW1500;", "PC100;", "FR0;", "AC;", "AG;", "RG255;", "VX;", "NR;", "PR0;", "NT;"},
     48, 23, 35, {"MG;", "RM11;", "RM;"}, {"RX;", "FT0;", "FR0;", "FA00007100000;"}, {"NB11;", "NL;"},
     {"RM21;", "AC110;", "AC111;"},
     "N 0 0 3 1 0 Enter Enter", {"EX00310;"},
     {"FA;", "FB;", "ID;", "AC;", "VX;", "NR;", "NL;", "KS;", "MG;", "RM;", "SM;", "AG;", "PR0;", "NT;", "RL1;",
      "SQ;", "EX00310;"}},
};

class RadioModel : public ::testing::TestWithParam<Model> {
protected:
    RadioModel() : s(GetParam().id) {
        auto config = default_config();
        config[5] = std::string("topband=") + GetParam().top_band;
        s.write_config(config);
    }
    Scenario s;
};

TEST_P(RadioModel, FirstContactAsksTheModelThenSpeaksItsForms) {
    const Model& m = GetParam();
    s.radio.state().af_gain = 100;
    ASSERT_TRUE(s.start());
    s.run_for(50);
    s.clear();
    s.run_for(50);
    Strings expected = m.first_contact;
    expected.push_back(std::string(profile_for(m.id).s_meter.command) + ";");
    EXPECT_EQ(s.sent(), expected);
    EXPECT_EQ(profile(s.panel).name, m.name);
    EXPECT_EQ(s.words().back(), "connected");
    // Every command taken; the radio's AF gain read, not changed.
    for (const std::string& answer : s.radio.answers()) EXPECT_NE(answer, "?;");
    EXPECT_EQ(s.radio.state().af_gain, 100);
    EXPECT_EQ(s.panel.radio.af_gain, 100);
}

TEST_P(RadioModel, KeyTourInTheModelsBytesAndWords) {
    const Model& m = GetParam();
    s.start_connected();

    press(s, "F");
    EXPECT_EQ(s.words(), (Strings{"lsb.wav", "7", "point", "1", "mhz"}));

    s.radio.set_s_meter(m.s9_plus_20);
    s.run_for(300);
    s.clear();
    press(s, "S");
    EXPECT_EQ(s.words(), (Strings{"s", "9", "plus", "20"}));

    s.clear();
    press(s, "V");
    EXPECT_EQ(s.sent(), (Strings{"FT1;", "FB00007100000;"}));
    s.run_for(300);
    s.clear();
    press(s, "V");
    EXPECT_EQ(s.sent(), m.split_off);
    EXPECT_EQ(s.words(), (Strings{"split", "off"}));
    EXPECT_EQ(s.radio.state().tx_vfo, 0);
    EXPECT_EQ(s.radio.state().rx_vfo, 0);

    s.clear();
    press(s, "F3");
    EXPECT_EQ(s.sent(), m.blanker_on);
    EXPECT_EQ(s.words(), (Strings{"nb", "on"}));
    EXPECT_EQ(s.radio.state().noise_blanker, 1);

    s.radio.set_transmitting(true);
    s.radio.set_alc(m.alc_half);
    s.clear();
    press(s, "F11");
    EXPECT_EQ(s.sent(), m.metering_on);
    EXPECT_EQ(s.words(), (Strings{"micgain", "5", "0", "alc", "1", "5"}));
    press(s, "F11");
    s.radio.set_transmitting(false);

    s.radio.set_swr(m.swr_two);
    s.clear();
    press(s, "T");
    EXPECT_EQ(s.sent(), m.tune_on);
    s.run_for(300);  // SWR readings while the tuner tunes
    s.clear();
    press(s, "S");
    EXPECT_EQ(s.words(), (Strings{"SWR", "2", "point", "0", "21"}));
    press(s, "T");

    s.radio.state().menu[profile_for(m.id).menu_digits == 5 ? 310 : 31] = "7";
    s.run_for(300);
    s.clear();
    press(s, m.menu_keys);
    EXPECT_EQ(s.sent(), m.menu_read);
    EXPECT_EQ(s.words().back(), "7");

    s.run_for(300);
    press(s, "B");
    s.clear();
    press(s, "Up");  // band 5: 10.1 MHz CW
    EXPECT_EQ(s.sent(), (Strings{"FA00010100000;", "PA0;", "MD3;", "FW0600;"}));
    EXPECT_EQ(s.words(), (Strings{"preamp", "off", "30", "metres"}));
    s.run_for(300);
    s.clear();
    press(s, "Z");
    EXPECT_EQ(s.sent(), (Strings{"CA1;"}));
    EXPECT_EQ(s.radio.state().zero_beat, 1);

    for (const std::string& answer : s.radio.answers()) EXPECT_NE(answer, "?;");
}

// What the panel believes against the radio's own state: the frequency it
// receives on, the mode, the switches and the tone.
void ExpectPanelFollowsRadio(const Scenario& s, int model, const std::string& after) {
    SCOPED_TRACE("after " + after);
    const radiosim::RadioState& r = s.radio.state();
    const RadioSettings& p = s.panel.radio;
    EXPECT_EQ(p.frequency_hz, r.rx_vfo == 0 ? r.vfo_a_hz : r.vfo_b_hz);
    // The radio's MD digits: FM is one mode there, narrow or wide by FW.
    struct ModeDigits {
        Mode mode;
        int digit;
    };
    constexpr ModeDigits kModes[] = {{Mode::lsb, 1}, {Mode::usb, 2}, {Mode::cw, 3},
                                     {Mode::fm_narrow, 4}, {Mode::fm, 4}, {Mode::am, 5}};
    for (const ModeDigits& m : kModes)
        if (m.mode == p.mode) EXPECT_EQ(r.mode, m.digit);
    EXPECT_EQ(p.preamp_on, r.preamp != 0);
    EXPECT_EQ(p.attenuator_on, r.attenuator != 0);
    EXPECT_EQ(p.noise_blanker_on, r.noise_blanker != 0);
    EXPECT_EQ(p.noise_reduction_on, r.noise_reduction != 0);
    EXPECT_EQ(p.notch_on, (model == 20 ? r.beat_cancel : r.notch) != 0);
    EXPECT_EQ(p.processor_on, r.processor != 0);
    EXPECT_EQ(p.vox_on, r.vox != 0);
    EXPECT_EQ(p.break_in_on, r.break_in != 0);
    EXPECT_EQ(p.ctcss_on, r.tone_mode != 0);
}

// Every row of the key map, for a minute: the model's table refuses nothing
// the panel sends, answers every query the panel reads, and the panel reads
// nothing it did not ask for. After each row the panel's belief is the
// radio's state.
TEST_P(RadioModel, AMinuteOfTheKeyMapIsTakenAndEveryQueryAnswered) {
    const Model& m = GetParam();
    ASSERT_TRUE(s.start());
    s.connect();  // first contact's queries count too
    const std::int64_t started = s.clock.now_ms;
    const std::string menu_item = profile_for(m.id).menu_digits == 5 ? "0 0 3 1 0" : "0 3 1";
    // One line, then half a second of polling, so that the radio's answers
    // reach the panel between them.
    const std::string tour[] = {
        "F S O H F",
        "F1 F2 F3 L Up Up Down F4 L Up Down",
        "F5 F5 F7 F7 F8 F8 F12 F12",
        "A Up Down R Down Up P Down Up W Up Up Down",
        "K Up Down K",
        "F11 Up Down F",
        "N " + menu_item + " Enter Enter",
        "N " + menu_item + " Enter 5 Enter",
        "M M W Up Up Down Down Z F8 F8",
        "M F M",
        "E 1 4 . 2 Enter",
        "V",
        "V",
        "Z PgUp PgDn + - Left Right Up Down Y",
        "E 2 8 . 5 Enter",
        "M M M Right Left",
        "I 0 8 Enter",
        "X M X M",
        "I 1 2 Enter C 1 I",
        "B Up",
        "B Down",
        "B 4",
        "B 0",
        "B -",
        "C 2 G 1",
        "U G 2 U",
        "T S",
        "T",
        "E 5 0 . 1 5 Enter F S",
    };
    for (const std::string& keys : tour) {
        press(s, keys);
        s.run_for(500);
        ExpectPanelFollowsRadio(s, m.id, keys);
    }
    s.run_for(static_cast<int>(std::max<std::int64_t>(0, started + 60000 - s.clock.now_ms)));
    EXPECT_GE(s.clock.now_ms - started, 60000);

    const std::set<std::string> queries(m.queries.begin(), m.queries.end());
    std::set<std::string> asked;
    const Strings& commands = s.radio.commands();
    const Strings& answers = s.radio.answers();
    ASSERT_EQ(commands.size(), answers.size());
    for (std::size_t i = 0; i < commands.size(); ++i) {
        EXPECT_NE(answers[i], "?;") << m.name << " refuses " << commands[i];
        if (queries.count(commands[i])) {
            asked.insert(commands[i]);
            EXPECT_FALSE(answers[i].empty()) << m.name << " left " << commands[i] << " unanswered";
        } else {
            EXPECT_TRUE(answers[i].empty()) << m.name << " answered " << commands[i] << " with " << answers[i]
                                            << ", which the panel does not read";
        }
    }
    EXPECT_EQ(asked, queries) << "the tour asked every query the model is read by";
}

INSTANTIATE_TEST_SUITE_P(Models, RadioModel, ::testing::ValuesIn(kModels),
                         [](const ::testing::TestParamInfo<Model>& info) {
                             std::string name = info.param.name;
                             name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
                             return name;
                         });

}  // namespace
}  // namespace pelora::testing
