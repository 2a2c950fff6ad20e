// Entries that take digits and Enter (frequency, tone, menu, channel and
// bank): Escape ends the open one and says so, and a key that opens an
// entry of another kind ends it first, so no digit meant for one entry
// lands in another. On 145 MHz FM narrow, on a radio that has 2 m.
#include <gtest/gtest.h>

#include "support/key_names.h"
#include "support/panel_forms.h"

namespace pelora::testing {
namespace {

using Strings = std::vector<std::string>;

constexpr int kTwoMetreRadio = 19;

// Connected on 145 MHz FM narrow, with channel 5 holding 145.55 MHz.
void on_two_metres(Scenario& s) {
    s.start_connected();
    press(s, "E 1 4 5 Enter");
    s.run_for(300);
    set_channel_text(s.panel, 5, "0512A00145550000B00145550000999");
    s.clear();
}

const Strings kTone08 = {"TN08;", "CN08;", "CT1;"};
// The entry tunes 145.5 MHz in FM narrow.
const Strings kTune1455 = {"MD4;", "SH08;", "FW0000;", "SQ0;", "FA00145500000;", "PA1;"};

TEST(Entries, EscapeEndsTheOpenEntrySaysSoAndSendsNothing) {
    struct Case {
        const char* open;
        const char* then;  // keys after Escape
        Strings sent;      // by those keys
        Strings words;
    } cases[] = {
        {"E 1", "I 0 8 Enter", kTone08, {"ec", "0", "8", "ctcss", "8", "8", "point", "5", "on"}},
        // With the entry gone, its digits and Enter find none open, and say so.
        {"E 1 4 . 5", "Enter", {}, {"noentry"}},
        {"I 0", "E 1 4 5 . 5 Enter", kTune1455, {"EF", "1", "4", "5", "point", "5", "preamp", "on", "ok"}},
        {"I 0", "Enter", {}, {"noentry"}},
        {"N 0 3", "1 Enter", {}, {"noentry", "noentry"}},
        {"N 0 3 1 Enter 5", "Enter", {}, {"noentry"}},
        {"C", "3", {}, {"noentry"}},
        {"C B", "7 3", {}, {"noentry", "noentry"}},
        {"G", "5", {}, {"noentry"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.open) + " Escape " + c.then);
        Scenario t(kTwoMetreRadio);
        on_two_metres(t);
        press(t, c.open);
        t.clear();
        t.key(vk::escape);
        EXPECT_EQ(t.words(), (Strings{"entcan"}));
        EXPECT_TRUE(t.sent().empty());
        t.clear();
        press(t, c.then);
        EXPECT_EQ(t.sent(), c.sent);
        EXPECT_EQ(t.words(), c.words);
        EXPECT_EQ(channel_text(t.panel, 3), "9");
        EXPECT_EQ(channel_text(t.panel, 73), "9");
    }
}

TEST(Entries, EscapeWithNoEntryOpenSaysSoAndSendsNothing) {
    Scenario s(kTwoMetreRadio);
    on_two_metres(s);
    s.key(vk::escape);
    EXPECT_TRUE(s.sent().empty());
    EXPECT_EQ(s.words(), (Strings{"noentry"}));
}

TEST(Entries, AKeyOpeningAnotherKindEndsTheOpenEntryFirst) {
    struct Case {
        const char* keys;
        Strings sent;
        Strings words;
    } cases[] = {
        // The digits after I are the tone's, not the frequency's.
        {"E 1 I 0 8 Enter", {"TN08;", "CN08;", "CT1;"},
         {"EF", "1", "ec", "0", "8", "ctcss", "8", "8", "point", "5", "on"}},
        // A tone begun, then a frequency: no tone is left half typed.
        {"I 0 E 1 4 5 . 5 Enter", kTune1455, {"ec", "0", "EF", "1", "4", "5", "point", "5", "preamp", "on", "ok"}},
        // The menu number is not the frequency's, and Enter ends the menu's.
        {"E 1 N 0 3 1 Enter", {}, {"EF", "1", "mn", "0", "3", "1", "mp"}},
        {"I 0 N 1 2 3 Enter", {}, {"ec", "0", "mn", "1", "2", "3", "mp"}},
        // C ends the menu value: the digit saves, and the menu item is not set.
        {"N 0 3 1 Enter C 5 Enter", {}, {"mn", "0", "3", "1", "mp", "sch", "5", "ok", "noentry"}},
        // The digit after the recall is no longer the frequency's.
        {"E 1 G 5 4 Enter", {"MD4;", "SH08;", "FW0000;", "SQ0;", "FA00145550000;", "CT0;",
                     "RX0;", "FT0;", "FR0;", "PA1;"},
         {"EF", "1", "gch", "5", "1", "4", "5", "point", "5", "5", "mhz", "fm.wav", "nar.wav", "preamp", "on", "ok",
          "noentry", "noentry"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        Scenario t(kTwoMetreRadio);
        on_two_metres(t);
        press(t, c.keys);
        EXPECT_EQ(t.sent(), c.sent);
        EXPECT_EQ(t.words(), c.words);
    }
}

}  // namespace
}  // namespace pelora::testing
