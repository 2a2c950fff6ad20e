// The key dispatcher: filtering, normalising, logging, and the key table's
// order with its stop and go-on rules.
#include <algorithm>

#include <gtest/gtest.h>

#include "keys/vk.h"
#include "shell/window_events.h"
#include "support/panel_forms.h"
#include "support/scenario.h"

namespace pelora::testing {
namespace {

using Strings = std::vector<std::string>;
const std::string kTune = "FA00007100000;";

class Keys : public ::testing::Test {
protected:
    void SetUp() override { s.start_connected(); }
    Scenario s;
};

TEST_F(Keys, HeldKeyActsOnceAndShiftNeverBlocks) {
    s.key_down('F');
    s.key_down('F');  // auto-repeat
    s.key_down('F');
    EXPECT_EQ(s.words(), (Strings{"lsb.wav", "7", "point", "1", "mhz"}));
    s.key_up('F');
    s.clear();
    s.key_down(vk::shift);
    s.key_down('P');
    EXPECT_EQ(s.words(), (Strings{"Power", "1", "0", "0", "watts"}));
}

// Key events as typed: "+K" a key-down, "-K" its key-up (K a letter or
// digit, or one of the names below).
void typed(Scenario& s, std::string_view events) {
    auto code = [](std::string_view name) {
        if (name == "Enter") return vk::enter;
        if (name == "Ctrl") return vk::ctrl;
        if (name == "Shift") return vk::shift;
        return static_cast<int>(name[0]);
    };
    std::size_t at = 0;
    while (at < events.size()) {
        std::size_t end = events.find(' ', at);
        if (end == std::string_view::npos) end = events.size();
        std::string_view e = events.substr(at, end - at);
        if (e[0] == '+') s.key_down(code(e.substr(1)));
        if (e[0] == '-') s.key_up(code(e.substr(1)));
        at = end + 1;
    }
}

TEST_F(Keys, OverlappingKeysEachActOnlyARepeatOfTheHeldKeyIsDropped) {
    struct Case {
        const char* events;
        Strings words;
        const char* last_sent;  // after the entry tuned to 14 MHz
    } cases[] = {
        // Each key down before the one before it is up.
        {"+E +1 -E +4 -1 -4 +Enter -Enter", {"EF", "1", "4", "preamp", "on", "ok"}, "PA1;"},
        {"+E +1 +4 -E -1 -4 +Enter -Enter", {"EF", "1", "4", "preamp", "on", "ok"}, "PA1;"},
        // Auto-repeat of the key that is down, also after another key's up.
        {"+E -E +1 +1 +1 +4 +4 -1 +4 -4 +Enter -Enter", {"EF", "1", "4", "preamp", "on", "ok"}, "PA1;"},
        // Shift is passed over and holds nothing.
        {"+Shift +E +1 -E +4 -1 -4 -Shift +Enter -Enter", {"EF", "1", "4", "preamp", "on", "ok"}, "PA1;"},
        // While Ctrl is down the next key does nothing, as before.
        {"+Ctrl +F -F -Ctrl +F -F", {"lsb.wav", "7", "point", "1", "mhz"}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.events);
        Scenario t;
        t.start_connected();
        typed(t, c.events);
        EXPECT_EQ(t.words(), c.words);
        if (c.last_sent) {
            Strings sent = t.sent();
            EXPECT_NE(std::find(sent.begin(), sent.end(), "FA00014000000;"), sent.end());
            EXPECT_EQ(sent.back(), c.last_sent);
        }
        EXPECT_EQ(t.panel.entry.key_held, std::nullopt);
    }
}

TEST_F(Keys, CtrlInsertAndWindowsKeyAreIgnored) {
    for (int key : {vk::ctrl, vk::insert, vk::windows}) {
        s.key(key);
        EXPECT_TRUE(s.sent().empty()) << key;
        EXPECT_TRUE(s.words().empty()) << key;
    }
}

TEST_F(Keys, KeypadAndBracketsActAsTheirMainKeys) {
    s.panel.radio.frequency_hz = 7100000;
    s.key(vk::right_bracket);  // plus: 1 MHz up
    s.key(vk::left_bracket);   // minus: back
    s.key(vk::keypad_plus);
    EXPECT_EQ(s.sent(), (Strings{"FA00008100000;", kTune, "FA00008100000;"}));
    s.clear();
    s.key('E');
    s.key(vk::keypad_0 + 1);
    s.key(vk::keypad_0 + 4);
    s.key(vk::keypad_point);
    s.key(vk::keypad_0 + 2);
    s.key(vk::enter);
    Strings sent = s.sent();
    EXPECT_NE(std::find(sent.begin(), sent.end(), "FA00014200000;"), sent.end());
    EXPECT_EQ(s.words(), (Strings{"EF", "1", "4", "point", "2", "preamp", "on", "ok"}));
}

TEST(KeyLog, ShowsTheKeyAsTyped) {
    Scenario s;
    auto config = default_config();
    config[7] = "debug=1";
    s.write_config(config);
    s.start_connected();
    for (int key : std::initializer_list<int>{'A', vk::f1, vk::enter, vk::full_stop, vk::keypad_0 + 5, vk::ctrl}) s.key(key);
    std::string log = s.read_file("debug.dat");
    for (const char* line : {"\r\nA\r\n", "\r\np\r\n", "\r\nC/R\r\n", "\r\n.\r\n", "\r\ne (5)\r\n", "\r\n\\x11\r\n"})
        EXPECT_NE(log.find(line), std::string::npos) << line;
}

TEST_F(Keys, BeforeContactOnlyEntryKeysAndQuitAct) {
    Scenario fresh;
    fresh.radio.set_power(false);
    ASSERT_TRUE(fresh.start());
    fresh.clear();
    for (int key : std::initializer_list<int>{'F', 'M', vk::f1, '5', 'V', vk::up}) fresh.key(key);
    EXPECT_EQ(fresh.words(), (Strings{"nc", "nc", "nc", "nc", "nc", "nc"}));
    EXPECT_TRUE(fresh.sent().empty());
    fresh.clear();
    fresh.key('L');  // no level selected: says so
    fresh.key('U');  // nothing to browse: says so
    EXPECT_EQ(fresh.words(), (Strings{"nolev", "nobrowse"}));
    EXPECT_TRUE(fresh.sent().empty());
    fresh.clear();
    fresh.key('Q');
    EXPECT_EQ(fresh.words(), (Strings{"quit"}));
    EXPECT_EQ(fresh.panel.main_window.running, 0);
}

// Keys that go on down the table reach the end step, which re-sends the
// tuning command in adjust states 0 and 2; a key with no function says so.
// Keys that do not tune send no frequency: the panel's may be older than
// the radio's (the dial turned since the last answer taken), and sending it
// would pull the radio back.
TEST_F(Keys, KeysThatDoNotTuneSendNoFrequency) {
    struct Case {
        int key;
        Strings words;
        Strings sent;
    } cases[] = {
        {'C', {"sch"}, {}},
        {'G', {"gch"}, {}},
        {'E', {"EF"}, {}},
        {vk::f7, {"spc", "on"}, {"PR1;"}},
        {'Y', {"nofunc"}, {}},
        {9, {"nofunc"}, {}},  // Tab
    };
    for (const Case& c : cases) {
        Scenario t;
        t.start_connected();
        t.radio.move_dial(5000);  // not yet answered to a poll
        t.key(c.key);
        EXPECT_EQ(t.words(), c.words) << c.key;
        EXPECT_EQ(t.sent(), c.sent) << c.key;
        EXPECT_EQ(t.radio.state().vfo_a_hz, 7105000) << c.key;
    }
}

TEST_F(Keys, HelpPlaysInTheBackgroundAndSendsNothing) {
    s.key('H');
    ASSERT_FALSE(s.audio.played().empty());
    EXPECT_EQ(s.audio.played()[0].name, "helpmenu");
    EXPECT_TRUE(s.audio.played()[0].background);
    EXPECT_TRUE(s.sent().empty());
}

TEST_F(Keys, EnterWithNoEntryOpenSaysSoAndSendsNothing) {
    s.key(vk::enter);  // before any E
    EXPECT_EQ(s.words(), (Strings{"noentry"}));
    s.keys("E");
    s.key(vk::enter);  // the entry is open, with no MHz: refused
    s.clear();
    s.key(vk::enter);
    EXPECT_TRUE(s.sent().empty());
    EXPECT_EQ(s.words(), (Strings{"noentry"}));
}

TEST_F(Keys, NoTuningCommandInOtherAdjustStates) {
    s.key('P');
    s.clear();
    s.key('Y');
    EXPECT_TRUE(s.sent().empty());
    EXPECT_EQ(s.words(), (Strings{"nofunc"}));
}

TEST_F(Keys, SplitOnThenOff) {
    s.key('V');
    EXPECT_EQ(s.sent(), (Strings{"FT1;", "FB00007100000;"}));
    EXPECT_EQ(s.panel.radio.vfo_b, Split::just_on);
    s.run_for(300);
    EXPECT_EQ(s.words(), (Strings{"split"}));
    EXPECT_EQ(s.window.text_at(80, 150), "B   ");
    s.radio.state().vfo_b_hz = 7105000;
    s.run_for(300);
    EXPECT_EQ(band_text(s.panel, 4), "21A00007100000B00007105000999");
    s.clear();
    s.key('V');
    // The radio back to simplex, VFO A back; the end step's tuning command
    // is swallowed.
    EXPECT_EQ(s.sent(), (Strings{"RX0;", "FT0;", "FR0;", "FA00007100000;"}));
    EXPECT_EQ(s.words(), (Strings{"split", "off"}));
    EXPECT_EQ(s.radio.state().tx_vfo, 0);
    EXPECT_EQ(s.radio.state().rx_vfo, 0);
    EXPECT_EQ(band_text(s.panel, 4), "21A00007100000B00007105000999");
    EXPECT_EQ(s.panel.link.skip_next_send, 0);
}

TEST_F(Keys, SplitOutsideTheBandPlanIsRefused) {
    s.radio.move_dial(60000000 - 7100000);
    s.run_for(300);
    ASSERT_EQ(s.panel.bands.band, std::nullopt);
    s.clear();
    s.key('V');
    EXPECT_EQ(s.words(), (Strings{"split", "invalid"}));
    EXPECT_TRUE(s.sent().empty());
    EXPECT_EQ(s.panel.radio.vfo_b, Split::off);
}

TEST_F(Keys, ModeKeyCyclesAndOffersFmFromTenMetresUp) {
    EXPECT_EQ(s.panel.radio.mode, Mode::lsb);
    Strings names;
    for (int i = 0; i < 5; ++i) {
        s.key('M');
        names.push_back(s.window.text_at(50, 45));
    }
    // A four-character name leaves the last blank of a five-character one.
    EXPECT_EQ(names, (Strings{"USB ", "CW   ", "AM   ", "LSB  ", "USB  "}));
    s.panel.bands.band = Band::m10;
    s.panel.radio.mode = Mode::am;
    s.clear();
    s.key('M');
    EXPECT_EQ(s.panel.radio.mode, Mode::fm_narrow);
    EXPECT_EQ(s.words(), (Strings{"fm.wav", "nar.wav"}));
    s.panel.bands.band = std::nullopt;
    s.panel.radio.mode = Mode::am;
    s.panel.radio.frequency_hz = 27000000;
    s.key('M');
    EXPECT_EQ(s.panel.radio.mode, Mode::fm_narrow);
    s.panel.radio.mode = Mode::am;
    s.panel.radio.frequency_hz = 26999999;
    s.key('M');
    EXPECT_EQ(s.panel.radio.mode, Mode::lsb);
}

TEST_F(Keys, ExtendedCommandSwapsTheFmModes) {
    s.panel.bands.band = Band::m2;
    s.panel.radio.mode = Mode::fm_narrow;
    s.key('X');
    EXPECT_EQ(s.words(), (Strings{"extcm", "on"}));
    EXPECT_EQ(s.panel.entry.adjust_state, AdjustState::extended);
    s.clear();
    s.key('M');
    EXPECT_EQ(s.panel.radio.mode, Mode::fm);
    EXPECT_EQ(s.words(), (Strings{"fm.wav"}));
    EXPECT_EQ(s.window.text_at(50, 45), "FM   ");
    EXPECT_EQ(s.panel.entry.adjust_state, AdjustState::none);
    // Any other key after X re-announces the mode and ends the state.
    s.key('X');
    s.clear();
    int hz = s.panel.radio.frequency_hz;
    s.key(vk::up);
    EXPECT_EQ(s.words(), (Strings{"fm.wav"}));
    EXPECT_EQ(s.panel.radio.frequency_hz, hz);  // no step, no tuning command
    EXPECT_EQ(s.sent(), (Strings{"MD4;", "SH08;", "FW0000;", "SQ0;"}));
    EXPECT_EQ(s.panel.entry.adjust_state, AdjustState::none);
    // X twice: off again.
    s.key('X');
    s.clear();
    s.key('X');
    EXPECT_EQ(s.words(), (Strings{"extcm", "off"}));
}

TEST_F(Keys, OptionsListsWhatIsOn) {
    s.panel.radio.preamp_on = 1;
    s.panel.radio.notch_on = 1;
    s.panel.radio.vox_on = 1;
    s.panel.radio.tuner_on = 1;
    s.key('O');
    EXPECT_EQ(s.words(), (Strings{"options", "preamp", "on", "notch", "on", "vox", "on", "tuner", "is", "on"}));
}

TEST_F(Keys, TunerKeyToggles) {
    s.key(vk::f12);
    s.key(vk::f12);
    EXPECT_EQ(s.sent(), (Strings{"AC110;", "AC000;"}));
    EXPECT_EQ(s.words(), (Strings{"tuner", "on", "tuner", "off"}));
}

TEST_F(Keys, SwrModeLetsOnlyTAndSThrough) {
    s.panel.radio.swr_mode = 1;
    s.panel.radio.swr_text = "06";
    s.panel.radio.swr_said = 1;
    for (int key : std::initializer_list<int>{'F', 'M', '5', vk::up}) s.key(key);
    EXPECT_EQ(s.words(), (Strings{"ton", "ton", "ton", "ton"}));
    EXPECT_TRUE(s.sent().empty());
    s.clear();
    s.key('S');
    EXPECT_EQ(s.words(), (Strings{"1", "point", "5"}));
}

TEST_F(Keys, ZeroKeySnapsOrZeroBeats) {
    s.key('Z');
    EXPECT_EQ(s.words(), (Strings{"0", "ok"}));
    EXPECT_EQ(s.sent(), (Strings{"FA00007099000;"}));
    s.panel.radio.mode = Mode::cw;
    s.clear();
    s.key('Z');
    EXPECT_EQ(s.sent(), (Strings{"CA1;"}));
}

TEST_F(Keys, ChannelBrowsingEndsWithAnyKeyButUSAndF) {
    set_channel_text(s.panel, 13, "0201A00007050000B00007050000999");
    set_channel_text(s.panel, 17, "0201A00007060000B00007060000999");
    s.keys("GB1");
    s.key('3');
    EXPECT_EQ(s.panel.bands.browse_bank, 1);
    s.keys("SF");
    s.clear();
    s.key('U');
    EXPECT_EQ(s.panel.bands.browse_slot, 7);
    EXPECT_EQ(s.words().front(), "channel");
    EXPECT_EQ(s.sent()[2], "FA00007060000;");  // after the mode and filter
    s.key('U');  // wraps past slot 9 to slot 3
    EXPECT_EQ(s.panel.bands.browse_slot, 3);
    s.key('P');
    s.clear();
    s.key('U');
    EXPECT_TRUE(s.sent().empty());
    EXPECT_EQ(s.words(), (Strings{"nobrowse"}));
}

TEST_F(Keys, BrowsingABankWithoutUsedSlotsStops) {
    s.panel.bands.browse_bank = 4;  // cannot come about by keys; the search is bounded
    s.key('U');
    EXPECT_EQ(s.panel.bands.browse_bank, std::nullopt);
    EXPECT_TRUE(s.sent().empty());
}

TEST_F(Keys, LevelKeySelectsTheLastSwitchedLevel) {
    s.key(vk::f3);  // blanker on: its level is the one L adjusts
    s.clear();
    s.key('L');
    EXPECT_EQ(s.words(), (Strings{"nb", "lev", "5"}));
    EXPECT_EQ(s.panel.entry.adjust_state, AdjustState::level);
    s.key(vk::up);
    EXPECT_EQ(s.sent(), (Strings{"NL006;"}));
}

TEST_F(Keys, DigitsEndAdjustStatesButNotMenuEntry) {
    s.key('P');
    s.key('5');
    EXPECT_EQ(s.panel.entry.adjust_state, AdjustState::none);
    s.key('N');
    s.key('0');
    EXPECT_EQ(s.panel.entry.adjust_state, AdjustState::menu_number);
    EXPECT_EQ(s.panel.entry.menu_number, "0");
}

TEST_F(Keys, SixMetreKeyInBandChoice) {
    s.key('B');
    s.clear();
    s.key(vk::minus);
    EXPECT_EQ(s.panel.bands.band, Band::m6);
    EXPECT_EQ(s.panel.entry.adjust_state, AdjustState::none);
    EXPECT_EQ(s.sent()[0], "FA00050150000;");
}


// ---- keys typed ahead of the speech

std::vector<WindowEvent> presses(int key, int n) {
    std::vector<WindowEvent> events;
    for (int i = 0; i < n; ++i) {
        events.push_back({EventKind::key_down, key});
        events.push_back({EventKind::key_up, key});
    }
    return events;
}

long count(const Strings& list, const std::string& item) { return std::count(list.begin(), list.end(), item); }

TEST_F(Keys, TypedAheadUpToTheBoundAllAct) {
    s.events(presses(vk::f1, kMaxKeysAhead));
    EXPECT_EQ(count(s.sent(), "PA1;") + count(s.sent(), "PA0;"), kMaxKeysAhead);
    EXPECT_EQ(count(s.words(), "keysdrop"), 0);
    EXPECT_EQ(s.errors.str(), "");
}

TEST_F(Keys, AFloodKeepsItsFirstKeysAndDropsTheRestUntilNoneWait) {
    s.events(presses(vk::f1, kMaxKeysAhead + 1));
    // The first keys act, then the drop is said, once.
    EXPECT_EQ(count(s.sent(), "PA1;") + count(s.sent(), "PA0;"), kMaxKeysAhead);
    Strings words = s.words();
    ASSERT_FALSE(words.empty());
    EXPECT_EQ(words.back(), "keysdrop");
    EXPECT_EQ(count(words, "keysdrop"), 1);
    EXPECT_NE(s.errors.str().find("more than 16 keys typed ahead"), std::string::npos) << s.errors.str();

    // Keys still queueing behind the flood are dropped, however few.
    s.clear();
    s.events(presses(vk::f1, 3));
    s.events(presses('O', 1));
    EXPECT_EQ(count(s.sent(), "PA1;") + count(s.sent(), "PA0;"), 0);
    EXPECT_TRUE(s.words().empty());

    // A wait with no key waiting ends the drop; keys act again.
    s.events({{EventKind::timer, 0}});
    EXPECT_NE(s.errors.str().find("5 keys typed ahead of the speech were dropped"), std::string::npos)
        << s.errors.str();
    s.clear();
    s.events(presses(vk::f1, 1));
    EXPECT_EQ(s.sent().size(), 1u);
    EXPECT_EQ(count(s.words(), "keysdrop"), 0);
}

TEST_F(Keys, QuitIsNeverDropped) {
    std::vector<WindowEvent> flood = presses('O', kMaxKeysAhead + 10);
    std::vector<WindowEvent> quit = presses('Q', 1);
    flood.insert(flood.end() - 4, quit.begin(), quit.end());
    s.events(flood);
    EXPECT_EQ(s.panel.main_window.running, 0);
    EXPECT_EQ(count(s.words(), "quit"), 1);
}

}  // namespace
}  // namespace pelora::testing
