// Levels stepped only from the radio's own value: a level whose answer was
// missing, late or garbled is asked for again at the first step, and when
// no reading comes "noread" is said and no set command goes out.
#include <gtest/gtest.h>

#include "support/key_names.h"

namespace pelora::testing {
namespace {

using Strings = std::vector<std::string>;
using Fault = SimSerial::AnswerFault;

struct StepCase {
    const char* what;
    Fault fault;
    const char* open;  // the keys that read the level and select it
    const char* step;
    Strings sent;      // by the step
    Strings words;     // by the step
};

TEST(LevelReadings, ALevelNotReadIsReadAgainOrNotStepped) {
    const StepCase cases[] = {
        // Mic gain (50 on the radio) while metering.
        {"MG unanswered", {"MG;", "", 0, 2}, "F11", "Up", {"MG;"}, {"noread"}},
        {"MG garbled", {"MG;", "MG;", 0, 2}, "F11", "Up", {"MG;"}, {"noread"}},
        {"MG cut short", {"MG;", "MG05;", 0, 2}, "F11", "Down", {"MG;"}, {"noread"}},
        {"MG unanswered once", {"MG;", "", 0, 1}, "F11", "Up", {"MG;", "MG051;"}, {"micgain", "5", "1"}},
        // The wait is five plays of "delay" (100 ms here).
        {"MG past the wait", {"MG;", "MG050;", 3000, 1}, "F11", "Up", {"MG;", "MG051;"}, {"micgain", "5", "1"}},
        {"MG late but within the wait", {"MG;", "MG050;", 300, 1}, "F11", "Up", {"MG051;"}, {"micgain", "5", "1"}},
        // Keyer speed (20 on the radio) in keyer practice.
        {"KS garbled", {"KS;", "KS;", 0, 2}, "K", "Up", {"KS;"}, {"noread"}},
        {"KS unanswered once", {"KS;", "", 0, 1}, "K", "Down", {"KS;", "KS019;"}, {"1", "9", "wpm"}},
        // Noise blanker and noise reduction levels (5 on the radio) after L.
        {"NL unanswered", {"NL;", "", 0, 2}, "F3 L", "Up", {"NL;"}, {"noread"}},
        {"NL garbled once", {"NL;", "NLx05;", 0, 1}, "F3 L", "Up", {"NL;", "NL006;"}, {"6"}},
        {"RL garbled", {"RL;", "RL;", 0, 2}, "F4 L", "Down", {"RL;"}, {"noread"}},
        // The AF gain garbled at first contact is no answer: the panel sets
        // its default and steps from that.
        {"AG garbled", {"AG0;", "AG0;", 0, 1}, "A", "Up", {"AG0090;"}, {"9", "0"}},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.what);
        Scenario s;
        s.port.answer_faults = {c.fault};
        s.start_connected();
        press(s, c.open);
        s.clear();
        press(s, c.step);
        EXPECT_EQ(s.sent(), c.sent);
        EXPECT_EQ(s.words(), c.words);
    }
}

// What the panel says of a level it has no reading of: no number.
TEST(LevelReadings, ALevelNotReadIsSaidAsNoReading) {
    struct Case {
        const char* what;
        Fault fault;
        const char* keys;
        Strings words;
    } cases[] = {
        {"keyer practice on and off", {"KS;", "KS;", 0, 9}, "K Up K",
         {"ks", "on", "noread", "noread", "ks", "off", "noread"}},
        {"mic gain at the end of metering", {"MG;", "", 0, 9}, "F11 F1",
         {"micgain", "noread", "alc", "7", "micgain", "lev", "noread", "off", "preamp", "on"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scenario s;
        s.port.answer_faults = {c.fault};
        s.start_connected();
        s.radio.set_transmitting(true);
        s.radio.set_alc(7);
        press(s, c.keys);
        EXPECT_EQ(s.words(), c.words);
        for (const std::string& command : s.sent()) {
            EXPECT_NE(command.rfind("KS0", 0), 0u) << command;
            EXPECT_NE(command.rfind("MG0", 0), 0u) << command;
        }
    }
}

// A level read before contact was lost is not the radio's value after it:
// the radio may have been changed meanwhile.
TEST(LevelReadings, RegainedContactReadsTheLevelAgain) {
    Scenario s;
    s.start_connected();
    press(s, "F4 L");
    ASSERT_EQ(s.panel.radio.nr_level, 5);
    s.radio.set_power(false);
    s.run_for(5000);
    s.radio.state().nr_level = 8;
    s.radio.set_power(true);
    for (int t = 0; t < 5000 && s.panel.link.connected == 0; t += 50) s.run_for(50);
    ASSERT_EQ(s.panel.link.connected, 1);
    s.clear();
    press(s, "L Up");
    EXPECT_EQ(s.sent(), (Strings{"RL;", "RL09;"}));
    EXPECT_EQ(s.radio.state().nr_level, 9);
}

}  // namespace
}  // namespace pelora::testing
