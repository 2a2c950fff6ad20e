// The radio's own changes: once a second the poll reads the radio's status
// in place of a meter query, and a mode chosen on the radio's keys becomes
// the panel's, shown and said once; the frequency polls keep their pace.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/scenario.h"

namespace pelora::testing {
namespace {

using Strings = std::vector<std::string>;

TEST(RadioStatus, ReadOnceASecondInPlaceOfAMeterPoll) {
    Scenario s;
    s.start_connected();
    s.clear();
    s.run_for(3000);
    Strings sent = s.sent();
    auto count = [&](const char* c) { return std::count(sent.begin(), sent.end(), c); };
    // 60 queries in 3 s: 30 frequencies, 27 S-meters, 3 status reads.
    EXPECT_EQ(sent.size(), 60u);
    EXPECT_EQ(count("FA;"), 30);
    EXPECT_EQ(count("IF;"), 3);
    EXPECT_EQ(count("SM0;"), 27);
    // Nothing changed on the radio: nothing said.
    EXPECT_TRUE(s.words().empty());
}

TEST(RadioStatus, AModeChosenOnTheRadioIsShownAndSaidOnce) {
    struct Case {
        int model;
        int md;       // the radio's mode digit, set on its own keys
        int data;     // its data switch
        Strings said;
        const char* shown;
    };
    const Case cases[] = {
        {21, 3, 0, {"cw.wav"}, "CW   "},
        {21, 6, 0, {"rtty"}, "RTTY "},
        {21, 7, 0, {"cw.wav", "reverse"}, "CW   "},
        {21, 2, 0, {"usb.wav"}, "USB "},
        {19, 5, 0, {"am.wav"}, "AM   "},
        // The status carries no data switch: USB with data audio is USB to it.
        {21, 2, 1, {"usb.wav"}, "USB "},
    };
    for (const Case& c : cases) {
        Scenario s(c.model);
        s.start_connected();
        s.radio.state().mode = c.md;
        s.radio.state().data_mode = c.data;
        s.clear();
        s.run_for(3000);
        EXPECT_EQ(s.words(), c.said) << c.model << " MD" << c.md;
        EXPECT_EQ(s.window.text_at(50, 45), c.shown) << c.model << " MD" << c.md;
        // No command of the panel's went out for it: the radio changed, not the panel.
        Strings sent = s.sent();
        EXPECT_TRUE(std::all_of(sent.begin(), sent.end(), [](const std::string& x) {
            return x == "FA;" || x == "SM0;" || x == "SM;" || x == "IF;";
        })) << c.model << " MD" << c.md;
    }
}

TEST(RadioStatus, AnAnswerOverTakenByTheOperatorsModeKeyIsNotTaken) {
    Scenario s;
    s.start_connected();
    s.clear();
    // Until the status read is due, then M (LSB to USB) right after it goes out.
    auto status_sent = [&] {
        Strings sent = s.sent();
        return !sent.empty() && sent.back() == "IF;";
    };
    for (int i = 0; i < 40 && !status_sent(); ++i) s.run_for(50);
    ASSERT_TRUE(status_sent());
    s.key('M');
    s.clear();
    s.run_for(3000);
    // The status still said LSB when it was read; the panel keeps USB, said once by the key.
    EXPECT_EQ(s.window.text_at(50, 45), "USB ");
    EXPECT_TRUE(s.words().empty());
}

}  // namespace
}  // namespace pelora::testing
