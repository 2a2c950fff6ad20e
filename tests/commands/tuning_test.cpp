// The tuning keys of the end step, Z, and the arrow keys in each adjust
// state, against the simulated radio.
#include <gtest/gtest.h>

#include <cctype>

#include "support/key_names.h"
#include "support/panel_forms.h"

namespace pelora::testing {
namespace {

using Strings = std::vector<std::string>;

// Where a case starts: keys typed after first contact, then a few polls so
// that the panel's frequency is the radio's. The 2 m band needs a radio
// that has it: the TS-2000.
struct Setting {
    const char* name;
    const char* keys;
    int model = 21;
};
constexpr Setting kLsb7{"LSB 7.1 MHz", ""};
constexpr Setting kCw7{"CW 7.1 MHz", "M M"};
constexpr Setting kUsb14{"USB 14.2 MHz", "E 1 4 . 2 Enter"};
constexpr Setting kFmNarrow2m{"FM narrow 145 MHz", "E 1 4 5 Enter", 19};
constexpr Setting kFm2m{"FM 145 MHz", "E 1 4 5 Enter X M", 19};
constexpr Setting kFmNarrow10m{"FM narrow 28.5 MHz", "E 2 8 . 5 Enter M M M"};

void settle(Scenario& s, const Setting& setting) {
    press(s, setting.keys);
    s.run_for(300);
    s.clear();
}

TEST(TuningKeys, MoveTheFrequencyByModeAndBandThenSendIt) {
    struct Case {
        Setting setting;
        const char* key;
        const char* command;
    } cases[] = {
        {kLsb7, "+", "FA00008100000;"},
        {kLsb7, "-", "FA00006100000;"},
        {kLsb7, "KP+", "FA00008100000;"},
        {kLsb7, "KP-", "FA00006100000;"},
        {kLsb7, "]", "FA00008100000;"},
        {kLsb7, "[", "FA00006100000;"},
        {kLsb7, "PgUp", "FA00007110000;"},
        {kLsb7, "PgDn", "FA00007090000;"},
        {kLsb7, "Right", "FA00007100100;"},
        {kLsb7, "Left", "FA00007099900;"},
        {kLsb7, "Up", "FA00007101000;"},
        {kLsb7, "Down", "FA00007099000;"},
        {kCw7, "Right", "FA00007100010;"},
        {kCw7, "Left", "FA00007099990;"},
        {kCw7, "Up", "FA00007100500;"},
        {kCw7, "Down", "FA00007099500;"},
        {kCw7, "PgUp", "FA00007110000;"},
        {kUsb14, "Right", "FA00014200100;"},
        {kFmNarrow2m, "PgUp", "FA00145012500;"},
        {kFmNarrow2m, "PgDn", "FA00144987500;"},
        {kFm2m, "PgUp", "FA00145010000;"},
        {kFm2m, "Right", "FA00145000100;"},
        {kFm2m, "Left", "FA00144999900;"},
        {kFmNarrow10m, "PgUp", "FA00028510000;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.setting.name) + ", " + c.key);
        Scenario s(c.setting.model);
        s.start_connected();
        settle(s, c.setting);
        press(s, c.key);
        EXPECT_EQ(s.sent(), (Strings{c.command}));
        // The tuning keys are silent: the operator hears the radio. A key
        // with no function says so.
        EXPECT_EQ(s.words(), std::string(c.key) == "Y" ? Strings{"nofunc"} : Strings{});
    }
}

// A tuning key typed right after a key that set the frequency, before any
// poll answer: it steps from the frequency just sent, and F says that one.
TEST(TuningKeys, StepFromTheFrequencyTheLastSetSent) {
    struct Case {
        const char* set;
        const char* tune;
        const char* command;
        Strings frequency;  // F's words after the set, without the mode
    } cases[] = {
        {"E 1 4 . 2 Enter", "Right", "FA00014200100;", {"1", "4", "point", "2", "mhz"}},
        {"E 1 4 . 2 Enter", "Up", "FA00014201000;", {"1", "4", "point", "2", "mhz"}},
        {"E 1 4 . 2 Enter", "Z", "FA00014201000;", {"1", "4", "point", "2", "mhz"}},
        {"E 1 4 . 2 Enter", "PgDn", "FA00014190000;", {"1", "4", "point", "2", "mhz"}},
        // A band recall, a channel recall, and split off (VFO A again).
        {"B 6", "Right", "FA00014200100;", {"1", "4", "point", "2", "mhz"}},
        {"G 3", "Right", "FA00014250100;", {"1", "4", "point", "2", "5", "mhz"}},
        {"V Up V", "Right", "FA00007100100;", {"7", "point", "1", "mhz"}},
        // With split on, VFO B is the one tuned.
        {"V Up", "Right", "FB00007101100;", {"vfob", "7", "point", "1", "0", "1", "mhz"}},
        {"Right", "Right", "FA00007100200;", {"7", "point", "1", "0", "0", "1", "mhz"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.set) + ", " + c.tune);
        Scenario s;
        s.start_connected();
        set_channel_text(s.panel, 3, "0206A00014250000B00014250000999");
        press(s, c.set);
        s.clear();
        press(s, "F");
        Strings words = s.words();
        ASSERT_FALSE(words.empty());
        EXPECT_EQ((Strings{words.begin() + 1, words.end()}), c.frequency);
        s.clear();
        press(s, c.tune);
        ASSERT_FALSE(s.sent().empty());
        EXPECT_EQ(s.sent().back(), c.command);
    }
}

// The poll answer to a frequency query that went out before the set tells
// of the old frequency: it is not taken.
TEST(TuningKeys, AnAnswerAskedForBeforeTheSetDoesNotUndoIt) {
    Scenario s;
    s.start_connected();
    press(s, "E 1 4 . 2");
    // Until a frequency query is on its way.
    for (int i = 0; i < 4 && !(s.panel.link.reply_pending && s.panel.link.poll_phase == PollPhase::meter); ++i) s.tick();
    ASSERT_EQ(s.panel.link.reply_pending, 1);
    ASSERT_EQ(s.panel.link.poll_phase, PollPhase::meter);
    press(s, "Enter");
    s.tick();  // reads the radio's answer of 7.1 MHz
    s.clear();
    press(s, "Right");
    EXPECT_EQ(s.sent(), (Strings{"FA00014200100;"}));
    EXPECT_EQ(s.panel.bands.band, Band::m20);
    // The next answers are the radio's new frequency again.
    s.run_for(300);
    EXPECT_EQ(s.panel.radio.frequency_hz, 14200100);
    EXPECT_EQ(s.window.text_at(285, 150).substr(0, 12), "   14.200100");
}

TEST(TuningKeys, SideArrowsSetTheSquelchInFmNarrowAndSendNoFrequency) {
    struct Case {
        int radio_squelch;  // read back when FM narrow is set; 0 reads as 60
        const char* key;
        const char* command;
        Strings words;
        int squelch;
    } cases[] = {
        {0, "Right", "SQ0065;", {"6", "5"}, 65},
        {0, "Left", "SQ0055;", {"5", "5"}, 55},
        {252, "Right", "SQ0255;", {"2", "5", "5", "max"}, 255},
        {255, "Right", "SQ0255;", {"2", "5", "5", "max"}, 255},
        {3, "Left", "SQ0000;", {"0", "min"}, 0},
        {5, "Left", "SQ0000;", {"0", "min"}, 0},
        {6, "Left", "SQ0001;", {"1"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.radio_squelch) + " " + c.key);
        Scenario s(kFmNarrow2m.model);
        s.start_connected();
        s.radio.state().squelch = c.radio_squelch;
        settle(s, kFmNarrow2m);
        press(s, c.key);
        EXPECT_EQ(s.sent(), (Strings{c.command}));
        EXPECT_EQ(s.words(), c.words);
        EXPECT_EQ(s.panel.radio.squelch, c.squelch);
    }
}

TEST(TuningKeys, TheFrequencyStopsAtZeroHertz) {
    Scenario s;
    s.start_connected();
    settle(s, {"1.5 MHz", "E 1 . 5 Enter"});
    press(s, "- - +");
    EXPECT_EQ(s.sent(), (Strings{"FA00000500000;", "FA00000000000;", "FA00001000000;"}));
    EXPECT_EQ(s.panel.radio.frequency_hz, 1000000);
}

TEST(ZeroKey, RoundsToTheWholeKilohertzUpInUsbDownOtherwise) {
    struct Case {
        Setting setting;
        const char* command;
        int frequency_hz;
    } cases[] = {
        {{"USB 14.200", "E 1 4 . 2 Enter"}, "FA00014201000;", 14201000},
        {{"USB 14.2003", "E 1 4 . 2 0 0 3 Enter"}, "FA00014201000;", 14201000},
        {{"LSB 7.0505", "E 7 . 0 5 0 5 Enter"}, "FA00007050000;", 7050000},
        {{"LSB 7.050", "E 7 . 0 5 Enter"}, "FA00007049000;", 7049000},
        {{"AM 7.0509", "E 7 . 0 5 0 9 Enter M M M"}, "FA00007050000;", 7050000},
        {{"FM 28.5", "E 2 8 . 5 Enter M M M"}, "FA00028499000;", 28499000},
        // CW zero-beats instead, and the frequency stays.
        {{"CW 7.1005", "E 7 . 1 0 0 5 Enter M M"}, "CA1;", 7100500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting.name);
        Scenario s;
        s.start_connected();
        settle(s, c.setting);
        press(s, "Z");
        EXPECT_EQ(s.sent(), (Strings{c.command}));
        EXPECT_EQ(s.words(), (Strings{"0", "ok"}));
        EXPECT_EQ(s.panel.radio.frequency_hz, c.frequency_hz);
    }
}

// The arrows in the states that step a level: the command, the new value
// said with "minimum" or "maximum" only where it stands at that end, and no
// tuning command after (only states 0 and 2 tune).
struct StepCase {
    const char* name;
    void (*prepare)(Scenario&);  // before start: radio values and configuration
    const char* keys;            // after first contact, before the last arrow
    const char* arrow;
    Strings sent;
    Strings words;
};

void nothing(Scenario&) {}
void power(Scenario& s, int watts) {
    auto config = default_config();
    config[2] = "power=" + std::to_string(watts);
    s.write_config(config);
}

const StepCase kSteps[] = {
    // Filter width in LSB: index 7, one index a step, said as the width; the
    // frequency is not sent, as the step did not change it.
    {"filter up", nothing, "W", "Up", {"SH08;"}, {"2", "point", "6", "khz"}},
    {"filter down", nothing, "W", "Down", {"SH06;"}, {"2", "point", "2", "khz"}},
    {"filter at its top", nothing, "W Up Up Up Up", "Up", {"SH12;"}, {"4", "point", "0", "khz", "max"}},
    {"filter at its bottom", nothing, "W Down Down Down Down Down Down", "Down", {"SH00;"},
     {"1", "point", "0", "khz", "min"}},
    // Power: 10 W a step; 5 W goes to 10 W, not 15 W; the limit after the watts.
    {"power down", nothing, "P", "Down", {"PC090;"}, {"9", "0", "watts"}},
    {"power at the maximum", nothing, "P", "Up", {"PC100;"}, {"1", "0", "0", "watts", "max"}},
    {"power from 5 W", [](Scenario& s) { power(s, 5); }, "P", "Up", {"PC010;"}, {"1", "0", "watts"}},
    {"power to 5 W", [](Scenario& s) { power(s, 10); }, "P", "Down", {"PC005;"}, {"5", "watts", "min"}},
    {"power at 5 W", [](Scenario& s) { power(s, 5); }, "P", "Down", {"PC005;"}, {"5", "watts", "min"}},
    {"power near 120 W", [](Scenario& s) { power(s, 115); }, "P", "Up", {"PC115;"}, {"1", "1", "5", "watts", "max"}},
    // In AM at most a quarter of the maximum, which is then the limit said.
    {"AM power at 25 W", [](Scenario& s) { power(s, 25); }, "M M M P", "Up", {"PC025;"}, {"2", "5", "watts", "max"}},
    {"AM power from 100 W", nothing, "M M M P", "Down", {"PC090;"}, {"9", "0", "watts"}},
    {"AM power up from 90 W", nothing, "M M M P Down", "Up", {"PC025;"}, {"2", "5", "watts", "max"}},
    // RF gain: 20 a step, its number, "max" at 255 and "min" at 0.
    {"RF gain at 255", nothing, "R", "Up", {"RG255;"}, {"2", "5", "5", "max"}},
    {"RF gain down", nothing, "R", "Down", {"RG235;"}, {"2", "3", "5"}},
    {"RF gain to 0", nothing, "R Down Down Down Down Down Down Down Down Down Down Down Down", "Down", {"RG000;"},
     {"0", "min"}},
    // AF gain as the radio reported it: 10 a step.
    {"AF gain up", nothing, "A", "Up", {"AG0110;"}, {"1", "1", "0"}},
    {"AF gain to 255", [](Scenario& s) { s.radio.state().af_gain = 250; }, "A", "Up", {"AG0255;"}, {"2", "5", "5", "max"}},
    {"AF gain to 0", [](Scenario& s) { s.radio.state().af_gain = 5; }, "A", "Down", {"AG0000;"}, {"0", "min"}},
    {"AF gain at 0", [](Scenario& s) { s.radio.state().af_gain = 0; }, "A", "Down", {"AG0000;"}, {"0", "min"}},
    // Noise-blanker level (read when F3 switches it on): 0..10, the limits where they are reached.
    {"NB level up", nothing, "F3 L", "Up", {"NL006;"}, {"6"}},
    {"NB level to 10", [](Scenario& s) { s.radio.state().nb_level = 9; }, "F3 L", "Up", {"NL010;"}, {"1", "0", "max"}},
    {"NB level above 10", [](Scenario& s) { s.radio.state().nb_level = 10; }, "F3 L", "Up", {"NL010;"}, {"1", "0", "max"}},
    {"NB level to 0", [](Scenario& s) { s.radio.state().nb_level = 1; }, "F3 L", "Down", {"NL000;"}, {"0", "min"}},
    // Noise-reduction level (read when F4 switches it on).
    {"NR level up", nothing, "F4 L", "Up", {"RL06;"}, {"6"}},
    {"NR level above 10", [](Scenario& s) { s.radio.state().nr_level = 10; }, "F4 L", "Up", {"RL10;"}, {"1", "0", "max"}},
    {"NR level to 0", [](Scenario& s) { s.radio.state().nr_level = 1; }, "F4 L", "Down", {"RL00;"}, {"0", "min"}},
    {"NR level below 0", [](Scenario& s) { s.radio.state().nr_level = 0; }, "F4 L", "Down", {"RL00;"}, {"0", "min"}},
    // Keyer speed in practice (read when K starts it): 4..60.
    {"keyer speed up", nothing, "K", "Up", {"KS021;"}, {"2", "1", "wpm"}},
    {"keyer speed at 60", [](Scenario& s) { s.radio.state().keyer_speed = 59; }, "K", "Up", {"KS060;"}, {"6", "0", "wpm", "max"}},
    {"keyer speed at 4", [](Scenario& s) { s.radio.state().keyer_speed = 5; }, "K", "Down", {"KS004;"}, {"4", "wpm", "min"}},
    // Mic gain while metering (read when F11 starts it): 0..100, said as the gain.
    {"mic gain up", nothing, "F11", "Up", {"MG051;"}, {"micgain", "5", "1"}},
    {"mic gain above 100", [](Scenario& s) { s.radio.state().mic_gain = 100; }, "F11", "Up", {"MG100;"},
     {"micgain", "1", "0", "0", "max"}},
    {"mic gain below 0", [](Scenario& s) { s.radio.state().mic_gain = 0; }, "F11", "Down", {"MG000;"}, {"micgain", "0", "min"}},
    // In menu entry the arrows do nothing, and say so.
    {"menu number", nothing, "N", "Up", {}, {"notmode"}},
};

class ArrowSteps : public ::testing::TestWithParam<StepCase> {};

TEST_P(ArrowSteps, SendTheNewValueAndSayItsLimits) {
    const StepCase& c = GetParam();
    Scenario s;
    c.prepare(s);
    s.start_connected();
    press(s, c.keys);
    s.clear();
    press(s, c.arrow);
    EXPECT_EQ(s.sent(), c.sent);
    EXPECT_EQ(s.words(), c.words);
}

std::string step_name(const ::testing::TestParamInfo<StepCase>& step) {
    std::string name;
    for (const char* c = step.param.name; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(EveryAdjustState, ArrowSteps, ::testing::ValuesIn(kSteps), step_name);

TEST(ArrowSteps, MicGainStepRestartsTheAlcPeak) {
    Scenario s;
    s.start_connected();
    press(s, "F11");
    s.panel.radio.alc_peak = 17;
    press(s, "Up");
    EXPECT_EQ(s.panel.radio.alc_peak, 0);
}

// Band stepping in band choice (B), by the top band the radio covers.
struct BandCase {
    const char* top_band_code;
    const char* start;  // keys that bring the panel onto the start band
    const char* arrow;
    int band;
};

TEST(BandStepping, WrapsAtTheTopBandTheConfigurationNames) {
    const BandCase cases[] = {
        {"7", "", "Up", 5},
        {"7", "", "Down", 3},
        {"7", "B 1", "Down", 13},
        {"6", "B 1", "Down", 11},
        {"1", "B 1", "Down", 10},
        {"2", "B 1", "Down", 12},
        // An unknown code: the whole plan, both ways.
        {"9", "B 1", "Down", 13},
        {"", "B 1", "Down", 13},
        {"7", "E 4 3 2 Enter", "Up", 1},
        {"9", "E 4 3 2 Enter", "Up", 1},
        {"1", "B 0", "Up", 1},
        {"6", "B -", "Up", 1},
        {"2", "E 1 4 5 Enter", "Up", 1},
        {"7", "B -", "Up", 12},
    };
    for (const BandCase& c : cases) {
        SCOPED_TRACE(std::string("top band code '") + c.top_band_code + "', " + c.start + ", " + c.arrow);
        Scenario s(19);  // a radio that has every band of the plan: the TS-2000
        auto config = default_config();
        config[5] = std::string("topband=") + c.top_band_code;
        s.write_config(config);
        s.start_connected();
        press(s, c.start);
        s.run_for(300);  // the radio reports the start band
        press(s, std::string("B ") + c.arrow);
        EXPECT_EQ(s.panel.bands.band, band_number(c.band));
        std::string record = band_text(s.panel, c.band);
        EXPECT_EQ(s.radio.state().vfo_a_hz, std::stoll(record.substr(3, 11)));
    }
}

TEST(BandStepping, StoresTheOldBandThenRecallsAndAnnouncesTheNext) {
    Scenario s;
    s.start_connected();
    s.radio.move_dial(20000);  // 7.12 MHz
    s.run_for(300);
    press(s, "B");
    EXPECT_EQ(s.words(), (Strings{"band", "40", "metres"}));
    s.clear();
    press(s, "Up");
    EXPECT_EQ(band_text(s.panel, 4), "01A00007120000B00007100000999");
    // Band 5's default record: 10.1 MHz CW; the preamplifier off below 20 m.
    EXPECT_EQ(s.sent(), (Strings{"FA00010100000;", "PA0;", "MD3;", "FW0600;"}));
    EXPECT_EQ(s.words(), (Strings{"preamp", "off", "30", "metres"}));
    EXPECT_EQ(s.panel.radio.mode, Mode::cw);
    EXPECT_EQ(s.panel.entry.adjust_state, AdjustState::band);

    s.run_for(300);  // the radio reports band 5, which the next store needs
    s.clear();
    press(s, "Down");
    EXPECT_EQ(s.sent(), (Strings{"FA00007120000;", "PA0;", "MD1;", "SH07;"}));
    EXPECT_EQ(s.words(), (Strings{"preamp", "off", "40", "metres"}));
}

TEST(BandStepping, OutsideTheBandPlanSaysBandUnknown) {
    Scenario s(19);  // the TS-2000 takes 150 MHz, outside the plan's 2 m
    s.start_connected();
    press(s, "E 1 5 0 Enter");
    s.run_for(300);
    s.clear();
    press(s, "B Up Down");
    EXPECT_EQ(s.panel.bands.band, std::nullopt);
    EXPECT_TRUE(s.sent().empty());
    EXPECT_EQ(s.words(), (Strings{"band", "un", "band", "un", "band", "un"}));
}

TEST(BandStepping, MinusChoosesSixMetresUnlessTenMetresIsTheTop) {
    for (const char* code : {"7", "1"}) {
        SCOPED_TRACE(code);
        Scenario s;
        auto config = default_config();
        config[5] = std::string("topband=") + code;
        s.write_config(config);
        s.start_connected();
        press(s, "B");
        s.clear();
        press(s, "-");
        if (std::string(code) == "1") {
            EXPECT_EQ(s.panel.bands.band, Band::m40);
            EXPECT_TRUE(s.sent().empty());
        } else {
            EXPECT_EQ(s.panel.bands.band, Band::m6);
            EXPECT_EQ(s.sent(), (Strings{"FA00050150000;", "PA1;", "MD2;", "SH07;"}));
            EXPECT_EQ(s.panel.entry.adjust_state, AdjustState::none);
        }
    }
}

}  // namespace
}  // namespace pelora::testing
