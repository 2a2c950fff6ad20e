// Start-up, the screen it leaves, and the shutdown in its order.
#include <gtest/gtest.h>

#include "keys/vk.h"
#include "core/screen.h"
#include "shell/startup.h"
#include "support/scenario.h"

namespace pelora::testing {
namespace {

using Strings = std::vector<std::string>;

// The order of the commands matters here as well as their content: frequency, then mode, then
// filter. FA carries hertz padded to eleven digits, so 7100000 goes out as 00007100000, while the
// screen text shows the same value in megahertz with six decimals.
TEST(Startup, OpensTheWindowSpeaksAndTunesTheStartBand) {
    Scenario s;
    ASSERT_TRUE(s.start());
    EXPECT_EQ(s.window.spec.x, 250);
    EXPECT_EQ(s.window.spec.y, 100);
    EXPECT_EQ(s.window.spec.width, 950);
    EXPECT_EQ(s.window.spec.height, 500);
    EXPECT_EQ(s.window.spec.caption, "Pelora, Kenwood TS Front Panel 2.9f");
    EXPECT_EQ(s.words(), (Strings{"pel", "2", "point", "9"}));
    // Band 4's default record: 7.1 MHz in LSB with the remembered filter.
    EXPECT_EQ(s.sent(), (Strings{"FA00007100000;", "MD1;", "SH07;"}));
    EXPECT_EQ(s.panel.radio.frequency_text, "7.100000");
    EXPECT_EQ(s.panel.radio.frequency_hz, 7100000);
    EXPECT_EQ(s.panel.radio.mode, Mode::lsb);
    EXPECT_EQ(s.panel.radio.saved_mode, Mode::lsb);
    EXPECT_EQ(s.port.baud, 9600);
    EXPECT_EQ(s.port.data_bits, 8);
    EXPECT_EQ(s.port.stop_bits, 2);
    EXPECT_EQ(s.port.parity, Parity::none);
    EXPECT_TRUE(s.port.timeouts.no_wait);
}

TEST(Startup, DrawsTitleHelpAndModeInTheirFonts) {
    Scenario s;
    ASSERT_TRUE(s.start());
    EXPECT_EQ(s.window.text_at(300, 10), "*** Pelora V 2.9f ***");
    EXPECT_EQ(s.window.text_at(190, 355),
              "b=Band  f=Freq  e=Entry m=Mode  s=Meter/SWR  Z=Zero frequency  w=Filter width p=Power");
    EXPECT_EQ(s.window.text_at(155, 380),
              "         v=VFO B/Split/Repeater  c=channel save  g=goto channel  a=af gain  r=rfgain  n=Menu Nr.");
    EXPECT_EQ(s.window.text_at(155, 405),
              "        F1=Preamp F2=Attenuator F3=Noise Blanker F4=Noise Reduction F5=Notch  h=help  q=quit");
    EXPECT_EQ(s.window.font_at(300, 10).face, "");
    EXPECT_EQ(s.window.text_at(50, 45), "LSB ");
    // 50 points at 96 pixels per inch, bold.
    EXPECT_EQ(s.window.font_at(50, 45), (FontSpec{"Ariel", 67, 700}));
    EXPECT_EQ(s.window.font_at(50, 250), (FontSpec{"Ariel", 27, 20}));
}

// The last command at exit depends on the model and on whether contact was made. Model 24 ends
// with PS1; after contact but with PS9; without it, and model 20 ends with PS9; even after
// contact.
TEST(Startup, PowerSwitchingWakesTheRadioFirstAndSwitchesAtExit) {
    struct Case {
        int radio_model;
        bool contact;
        const char* last;
    } cases[] = {{24, true, "PS1;"}, {19, true, "PS1;"}, {20, true, "PS9;"}, {24, false, "PS9;"}};
    for (const Case& c : cases) {
        Scenario s(c.radio_model);
        auto config = default_config();
        // Entry 6 of the default lines is the power switching setting; the other lines stay at
        // their defaults.
        config[6] = "switch=1";
        s.write_config(config);
        ASSERT_TRUE(s.start());
        EXPECT_EQ(s.sent(), (Strings{"Poweron;", "PS1;", "FA00007100000;", "MD1;", "SH07;"}));
        EXPECT_EQ(s.audio.spoken(), (Strings{"pel", "2", "point", "9", "delay", "delay", "delay", "delay",
                                             "delay", "delay", "delay"}));
        if (c.contact) s.connect();
        // Drops the start-up traffic and clips, so that what follows belongs to the shutdown
        // alone.
        s.clear();
        s.shutdown();
        // Must be an ASSERT: back() on an empty list is undefined.
        ASSERT_FALSE(s.sent().empty());
        EXPECT_EQ(s.sent().back(), c.last) << "model " << c.radio_model;
        EXPECT_EQ(s.audio.spoken(), (Strings{"delay"}));
        EXPECT_FALSE(s.port.is_open());
        EXPECT_TRUE(s.window.closed);
    }
}

// The first half keeps the radio switched off, so three seconds of polling bring no answer and the
// header line of savmem.dat, 23 characters with its CR and LF, must still name band 4. The second
// half moves the dial and expects the new frequency to be stored.
TEST(Shutdown, StoresTheBandOnlyAfterAFrequencyAnswer) {
    Scenario silent;
    silent.radio.set_power(false);
    ASSERT_TRUE(silent.start());
    silent.run_for(3000);
    silent.shutdown();
    // Storing without an answer would have moved the band outside the plan.
    EXPECT_EQ(silent.read_file("savmem.dat").substr(0, 23), "PELORA v2.3c   2.9f 4\r\n");

    Scenario s;
    s.start_connected();
    s.radio.move_dial(50000);  // 7.150 MHz
    // Gives the frequency poll time to read the moved dial before the shutdown. Without it the
    // panel would still hold 7.100 MHz.
    s.run_for(500);
    s.shutdown();
    // The A part of the record takes the dial's 7.150 MHz, while the B part keeps 7.100 MHz.
    EXPECT_NE(s.read_file("savmem.dat").find("01A00007150000B00007100000999"), std::string::npos);
}

TEST(Shutdown, CloseRequestAndQuitKeyEndTheLoopAlike) {
    Scenario by_close;
    by_close.start_connected();
    by_close.close_request();
    EXPECT_EQ(by_close.panel.main_window.running, 0);

    Scenario by_key;
    by_key.start_connected();
    by_key.key('Q');
    EXPECT_EQ(by_key.panel.main_window.running, 0);
    EXPECT_EQ(by_key.words(), (Strings{"quit"}));
}

// The session or the display going away ends the panel like its close box,
// said once; the shutdown then stores the session's band record.
TEST(Shutdown, AnEndNobodyAskedForIsSaidAndShutsDownAlike) {
    struct Case {
        CloseReason reason;
        Strings words;
        const char* fault;
    } cases[] = {
        {CloseReason::close_box, {}, ""},
        {CloseReason::hangup, {"hangup"}, "pelora: the terminal or session has closed (hangup): shutting down\n"},
        {CloseReason::display_lost, {"displost"}, "pelora: the connection to the display was lost: shutting down\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        Scenario s;
        s.start_connected();
        s.radio.move_dial(50000);  // 7.150 MHz
        s.run_for(500);
        s.clear();
        // The same request is queued twice, so a panel that handled the second one would say its
        // word and write its message again, and the exact comparisons below would fail.
        s.window.queued = {{EventKind::close_request, 0, c.reason}, {EventKind::close_request, 0, c.reason}};
        run_event_loop(s.panel);
        EXPECT_EQ(s.words(), c.words);
        EXPECT_EQ(s.errors.str(), c.fault);
        s.shutdown();
        EXPECT_NE(s.read_file("savmem.dat").find("01A00007150000B00007100000999"), std::string::npos);
    }
}

// The timer event stands ahead of Q and must still do its work, which shows as the single FA;
// query. The key-up behind Q adds neither a command nor a word.
TEST(EventLoop, HandsOverEveryQueuedEventThenShutsDown) {
    Scenario s;
    ASSERT_TRUE(s.start());
    s.window.queued = {{EventKind::timer, 0}, {EventKind::key_down, 'Q'}, {EventKind::key_up, 'Q'}};
    s.clear();
    run_event_loop(s.panel);
    EXPECT_EQ(s.window.timer_ms, 0);  // stopped again
    EXPECT_EQ(s.sent(), (Strings{"FA;"}));
    EXPECT_EQ(s.words(), (Strings{"quit"}));
}

// Keys typed ahead of Q (or of the close box) are queued behind it while
// it speaks; none of them, nor a tick queued with them, reaches the radio.
TEST(EventLoop, NothingQueuedBehindQuitReachesTheRadio) {
    for (EventKind quit : {EventKind::key_down, EventKind::close_request}) {
        SCOPED_TRACE(quit == EventKind::key_down ? "Q" : "close box");
        Scenario s;
        s.start_connected();
        // Builds a full press, since a key-down without its key-up would leave the key held.
        auto down_up = [](int key) {
            return std::vector<WindowEvent>{{EventKind::key_down, key}, {EventKind::key_up, key}};
        };
        // F is queued ahead of the quit event, so it must still be carried out: its mode and
        // frequency words are the ones expected below.
        std::vector<WindowEvent> events = down_up('F');
        events.push_back({quit, quit == EventKind::key_down ? 'Q' : 0});
        // A key has a release to follow it; the close box has none.
        if (quit == EventKind::key_down) events.push_back({EventKind::key_up, 'Q'});
        for (int key : std::initializer_list<int>{vk::f1, vk::f3, 'E', '1', vk::enter})
            for (const WindowEvent& e : down_up(key)) events.push_back(e);
        // A tick handled after the quit would send a frequency query, which the check for empty
        // sent() would catch.
        events.push_back({EventKind::timer, 0});
        s.window.queued.assign(events.begin(), events.end());
        run_event_loop(s.panel);
        EXPECT_TRUE(s.sent().empty());
        Strings words{"lsb.wav", "7", "point", "1", "mhz"};
        if (quit == EventKind::key_down) words.push_back("quit");
        EXPECT_EQ(s.words(), words);
        // F1 was among the keys behind the quit event, so the preamp flag shows that it did not
        // act on the panel's state either.
        EXPECT_EQ(s.panel.radio.preamp_on, 0);
    }
}

}  // namespace
}  // namespace pelora::testing
