// The polling cycle: first contact, the frequency and S-meter on screen,
// meter readings, lost and regained contact.
#include <gtest/gtest.h>

#include <algorithm>

#include "link/polling.h"
#include "support/key_names.h"
#include "support/panel_forms.h"
#include "support/scenario.h"

namespace pelora::testing {
namespace {

using Strings = std::vector<std::string>;

// The model is asked first: every command after it is in the model's form.
const Strings kFirstContactCommands = {"ID;", "PA0;", "RA00;", "NB0;", "FW1500;", "PC100;", "FR0;",
                                       "AC;",  "AG0;",  "RG255;", "VX;",  "NR;",  "PR;", "NT;"};

// Contact takes two ticks of 50 ms: the first sends FA;, the second reads its answer and runs the
// whole exchange of settings within that one tick.
TEST(FirstContact, ReadsTheSettingsThenSaysConnectedAndShowsNothing) {
    Scenario s;
    ASSERT_TRUE(s.start());
    // Gain 120 and tuner 110 differ from what the panel assumes when nothing answers (80 and off),
    // so the checks below pass only if the answers were really read.
    s.radio.state().af_gain = 120;
    s.radio.state().tuner = 110;
    s.radio.state().noise_reduction = 1;
    s.clear();
    s.run_for(50);  // the first tick sends the frequency query
    EXPECT_EQ(s.sent(), (Strings{"FA;"}));
    s.clear();
    s.run_for(50);  // the next reads the answer: first contact
    Strings expected = kFirstContactCommands;
    expected.push_back("SM0;");  // the same tick sends the next query
    EXPECT_EQ(s.sent(), expected);
    EXPECT_EQ(s.words(), (Strings{"lsb.wav", "7", "point", "1", "mhz", "connected"}));
    EXPECT_EQ(s.audio.spoken().size(), s.words().size() + 7);  // seven pauses, one per query
    EXPECT_EQ(s.panel.link.connected, 1);
    EXPECT_EQ(s.panel.link.radio_id, 21);
    EXPECT_EQ(s.panel.radio.af_gain, 120);
    EXPECT_EQ(s.panel.radio.tuner_on, 1);
    EXPECT_EQ(s.panel.radio.noise_reduction_on, 1);
    // The answer that made contact is spoken but not drawn; the frequency's place stays empty
    // until the next FA; answer.
    EXPECT_EQ(s.window.text_at(285, 150), "");
    EXPECT_EQ(s.window.text_at(320, 250), "nr ");  // the third blank stays
    // The next frequency answer is shown.
    s.run_for(300);
    EXPECT_EQ(s.window.text_at(285, 150), "    7.100000             ");
    EXPECT_EQ(s.window.text_at(80, 150), "    ");
}

// Contact needs only the frequency answer. With every later query unanswered the panel still
// completes the exchange, on assumed values, and says it is connected.
TEST(FirstContact, UnansweredQueriesTakeTheirDefaults) {
    Scenario s;
    ASSERT_TRUE(s.start());
    s.run_for(50);
    // The radio answers the frequency query, then falls silent.
    s.radio.set_power(false);
    // The answer to FA; was already given before the power went, so the next tick still finds it
    // and makes contact.
    s.clear();
    s.run_for(50);
    Strings expected = kFirstContactCommands;
    // Index 9 is the place right after AG0;. With no gain read, the panel sets the radio to its
    // own default of 80, hence AG0080;. When the radio does answer, no such command goes out.
    expected.insert(expected.begin() + 9, "AG0080;");
    expected.push_back("SM0;");
    EXPECT_EQ(s.sent(), expected);
    // 23 stands in for the missing ID answer, though the simulated radio is a 21.
    EXPECT_EQ(s.panel.link.radio_id, 23);
    EXPECT_EQ(s.panel.radio.af_gain, 80);
    EXPECT_EQ(s.panel.radio.tuner_on, 0);
    EXPECT_EQ(s.words().back(), "connected");
}

TEST(FirstContact, PreampByBandAndConfiguredPower) {
    Scenario s;
    auto config = default_config();
    config[2] = "power=50";
    s.write_config(config);
    s.write_file("savmem.dat", "");  // replaced by one written from the defaults
    ASSERT_TRUE(s.start());
    // Set by hand while the radio is still on 7.1 MHz: the preamplifier follows the panel's band,
    // not the frequency just read.
    s.panel.bands.band = Band::m20;
    s.clear();
    s.run_for(100);
    Strings sent = s.sent();
    ASSERT_GE(sent.size(), 8u);
    EXPECT_EQ(Strings(sent.begin(), sent.begin() + 7),
              (Strings{"FA;", "ID;", "PA0;", "PA1;", "RA00;", "NB0;", "FW1500;"}));
    // power=50 from the configuration goes out as three digits, PC050;, in place of PC100;.
    EXPECT_EQ(sent[7], "PC050;");
    Strings words = s.words();
    // The first five words are the mode and frequency (lsb.wav, 7, point, 1, mhz), so the
    // preamplifier's announcement starts at index 5.
    EXPECT_EQ(Strings(words.begin() + 5, words.begin() + 7), (Strings{"preamp", "on"}));
}

// After every regained contact (the radio switched off and on again) the
// radio, the panel's flags and the status line agree: the preamplifier by
// band, the attenuator and blanker off.
TEST(FirstContact, RegainedContactLeavesRadioFlagsAndStatusLineAgreeing) {
    struct Case {
        const char* keys;  // after the first contact
        int preamp;
        Strings sent;      // from the preamplifier's command on
        Strings words;     // after the frequency
    } cases[] = {
        {"E 1 4 . 2 Enter F2 F3", 1, {"PA0;", "PA1;", "RA00;", "NB0;"}, {"preamp", "on", "connected"}},
        {"F1 F2 F3", 0, {"PA0;", "RA00;", "NB0;"}, {"connected"}},
    };
    // The first case moves to 14.2 MHz, where contact must send PA0; and then PA1;. The second
    // stays on 7.1 MHz, where PA0; stands alone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        Scenario s;
        s.start_connected();
        press(s, c.keys);
        // Three cycles, because a flag left over from one contact might show only at the next.
        for (int cycle = 1; cycle <= 3; ++cycle) {
            SCOPED_TRACE("power cycle " + std::to_string(cycle));
            s.radio.set_power(false);
            // Contact is lost after about two seconds of silence, so five seconds are ample.
            s.run_for(5000);
            ASSERT_EQ(s.panel.link.connected, 0);
            s.radio.set_power(true);
            s.clear();
            // Goes tick by tick and stops as soon as contact is back, so that the recorded words
            // end with those of first contact. The comparison from the end of the list relies on
            // this.
            for (int t = 0; t < 5000 && s.panel.link.connected == 0; t += 50) s.run_for(50);
            ASSERT_EQ(s.panel.link.connected, 1);
            Strings sent = s.sent();
            auto pa0 = std::find(sent.begin(), sent.end(), "PA0;");
            ASSERT_NE(pa0, sent.end());
            // The order counts: in the second case RA00; directly after PA0; shows that no PA1;
            // went out between them.
            EXPECT_EQ(Strings(pa0, pa0 + static_cast<long>(c.sent.size())), c.sent);
            Strings words = s.words();
            EXPECT_EQ(Strings(words.end() - static_cast<long>(c.words.size()), words.end()), c.words);
            EXPECT_EQ(s.radio.state().preamp, c.preamp);
            EXPECT_EQ(s.radio.state().attenuator, 0);
            EXPECT_EQ(s.radio.state().noise_blanker, 0);
            EXPECT_EQ(s.panel.radio.preamp_on, c.preamp);
            EXPECT_EQ(s.panel.radio.attenuator_on, 0);
            EXPECT_EQ(s.panel.radio.noise_blanker_on, 0);
            EXPECT_EQ(s.panel.radio.level_select, LevelChoice::none);
            EXPECT_EQ(s.window.text_at(50, 250).substr(0, 7), c.preamp ? "preamp " : "       ");
            EXPECT_EQ(s.window.text_at(180, 250), std::string(5, ' '));
            EXPECT_EQ(s.window.text_at(250, 250), std::string(4, ' '));
        }
    }
}

// The meter query's form depends on the model: none goes out before the ID
// answer named it.
TEST(Polling, UntilTheModelIsKnownOnlyTheFrequencyIsAsked) {
    // Model 24 takes SM; where the others take SM0;, so a meter query sent too early in the wrong
    // form would be refused with "?;".
    Scenario s(24);
    s.radio.set_power(false);
    ASSERT_TRUE(s.start());
    s.clear();
    s.run_for(1000);
    // Without an answer a query goes out on every second tick only: 1000 ms are 20 ticks and give
    // 10 queries.
    EXPECT_EQ(s.sent(), Strings(10, "FA;"));
    s.radio.set_power(true);
    s.run_for(500);
    // Ten ticks: the first sends FA;, the second makes contact and sends SM;, and from there the
    // two alternate, so an even count ends on SM;. An odd number of ticks would end on FA;.
    EXPECT_EQ(s.sent().back(), "SM;");
    for (const std::string& answer : s.radio.answers()) EXPECT_NE(answer, "?;");
}

TEST(Polling, AlternatesFrequencyAndMeterEveryTick) {
    Scenario s;
    s.start_connected();
    s.run_for(400);
    Strings sent = s.sent();
    ASSERT_EQ(sent.size(), 8u);
    // 400 ms are eight ticks with one query each; even places ask the frequency, odd ones the
    // meter.
    for (std::size_t i = 0; i < sent.size(); ++i) EXPECT_EQ(sent[i], i % 2 ? "SM0;" : "FA;") << i;
}

TEST(Polling, ADialTurnIsShownAndStoredButNotSpoken) {
    Scenario s;
    s.start_connected();
    // move_dial takes a difference, not a target: 7.1 MHz plus 7.1 MHz gives 14.2 MHz.
    s.radio.move_dial(14200000 - 7100000);
    // Six ticks hold three frequency queries and their answers, enough for one report to move the
    // band and a later one to be stored.
    s.run_for(300);
    EXPECT_EQ(s.window.text_at(285, 150), "   14.200000             ");
    EXPECT_EQ(s.panel.radio.frequency_hz, 14200000);
    EXPECT_EQ(s.panel.radio.frequency_text, "   14.200000");
    EXPECT_TRUE(s.words().empty());
    // The first report from a new band only moves the band; the next is stored.
    EXPECT_EQ(s.panel.bands.band, Band::m20);
    EXPECT_EQ(band_text(s.panel, 6), "01A00014200000B00014200000999");
    s.radio.move_dial(-14200000 + 500000);  // 0.5 MHz: a shorter text leaves no trace
    s.run_for(300);
    EXPECT_EQ(s.window.text_at(285, 150), "     .500000             ");
}

TEST(Polling, LineNoiseNeverReachesTheFrequency) {
    Scenario s;
    s.start_connected();
    // In turn: a letter among the digits, too few digits, one too many (12 instead of 11), none at
    // all, and an FB answer with letters in it.
    for (const char* noise : {"FA0001420x000;", "FA00014200;", "FA000142000000;", "FA;", "FB0A0A0A0A0A0;"}) {
        s.port.deliver(noise);
        // Marks a reply as awaited, so that this single tick takes the delivered noise for the
        // answer to its query.
        s.panel.link.reply_pending = 1;
        s.tick();
        EXPECT_EQ(s.panel.radio.frequency_hz, 7100000) << noise;
        // The last good reply is kept too, not just the number taken from it.
        EXPECT_EQ(last_frequency_reply_text(s.panel), "FA00007100000") << noise;
    }
    EXPECT_EQ(s.window.text_at(285, 150), "    7.100000             ");
}

TEST(Polling, LineNoiseNeverReachesTheSMeter) {
    Scenario s;
    s.start_connected();
    s.radio.set_s_meter(15);
    s.run_for(300);
    // Without a good reading in place first, the loop below could not tell a kept value from one
    // never set.
    ASSERT_EQ(s.panel.radio.s_meter, 15);
    // "SM0001x;", "SM00 15;" and "SM0-015;" have the length of a true answer, four characters
    // after SM0, so a check of length alone would let them through.
    for (const char* noise : {"SM0001x;", "SM000;", "SM0;", "SM00 15;", "SM0-015;"}) {
        s.port.deliver(noise);
        s.panel.link.reply_pending = 1;
        s.tick();
        EXPECT_EQ(s.panel.radio.s_meter, 15) << noise;
        EXPECT_EQ(s.window.text_at(750, 45), "S9  ") << noise;
    }
    s.clear();
    press(s, "S");
    EXPECT_EQ(s.words(), (Strings{"s", "9"}));
}

TEST(Polling, SplitIsAnnouncedOnceOnTheFirstVfoBAnswer) {
    Scenario s;
    s.start_connected();
    // just_on lasts until the first FB; answer, which speaks "split" and turns it into on; later
    // answers find on and stay silent.
    s.panel.radio.vfo_b = Split::just_on;
    s.run_for(300);
    EXPECT_EQ(s.words(), (Strings{"split"}));
    EXPECT_EQ(s.panel.radio.vfo_b, Split::on);
    EXPECT_EQ(s.window.text_at(80, 150), "B   ");
    // While split is on, FB; takes the place of FA; in the cycle.
    EXPECT_EQ(s.sent().front(), "FB;");
    s.clear();
    s.run_for(300);
    EXPECT_TRUE(s.words().empty());
    s.panel.radio.vfo_b = Split::off;
    s.run_for(300);
    // The mark is wiped with four blanks, the width it was drawn in, once polling runs with split
    // off.
    EXPECT_EQ(s.window.text_at(80, 150), "    ");
}

// The S-unit as each model's meter marks it; "S9+" over S9.
TEST(Polling, SMeterTextByTheModelsScale) {
    struct Case {
        int model, reading;
        const char* shown;
    } cases[] = {  // "S9+" leaves the last blank of the earlier "S0  "
        {21, 14, "S8  "}, {21, 15, "S9  "}, {21, 16, "S9+ "}, {21, 0, "S0  "},  {20, 5, "S3  "},
        {20, 11, "S9  "}, {20, 12, "S9+ "}, {24, 35, "S9  "}, {24, 36, "S9+ "}, {19, 9, "S5  "}};
    // The model is fixed when the scenario is built, so each case needs a scenario of its own.
    for (const Case& c : cases) {
        Scenario s(c.model);
        s.start_connected();
        s.radio.set_s_meter(c.reading);
        s.run_for(300);
        EXPECT_EQ(s.window.text_at(750, 45), c.shown) << c.model << " " << c.reading;
        EXPECT_EQ(s.panel.radio.s_meter, c.reading) << c.model << " " << c.reading;
    }
}

// The SWR while tuning, by each model's scale and the digits its meters
// answer with: the TS-2000's read 0-20 (8 is 2:1), the TS-890S's 0-70 in
// three digits.
TEST(Meters, SwrWordsByEachModelsScaleAndDigits) {
    // The same raw reading means different ratios: 12 is 3:1 on model 19 but 2:1 on model 21, and
    // model 24 needs 23 for 2:1.
    struct Case {
        int model, raw;
        Strings words;
    } cases[] = {
        {19, 8, {"SWR", "2", "point", "0", "21"}},  {19, 12, {"SWR", "3", "point", "0", "21"}},
        {19, 20, {"SWR", "gt6", "21"}},             {24, 23, {"SWR", "2", "point", "0", "21"}},
        {24, 11, {"SWR", "1", "point", "5", "21"}}, {21, 12, {"SWR", "2", "point", "0", "21"}},
        {20, 8, {"SWR", "2", "point", "0", "21"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.model) + " " + std::to_string(c.raw));
        Scenario s(c.model);
        s.start_connected();
        s.radio.set_swr(c.raw);
        // T starts tuning, and during it S speaks the SWR instead of the S-meter. The run that
        // follows lets a meter answer arrive first.
        press(s, "T");
        s.run_for(300);
        s.clear();
        press(s, "S");
        EXPECT_EQ(s.words(), c.words);
        press(s, "T");
    }
}

// Before the radio has answered an S-meter query, S has no reading to say.
TEST(Meters, NoSMeterAnswerYetIsNoReading) {
    Scenario s;
    // The fault is set before contact because the tick that makes contact already sends the first
    // SM0;. Frequency answers still come, so contact itself succeeds.
    s.port.answer_faults = {{"SM0;", "", 0, 1000}};
    s.start_connected();
    s.run_for(500);
    s.clear();
    press(s, "S");
    EXPECT_EQ(s.words(), (Strings{"s", "noread"}));
    // Nothing is drawn either: an S0 here would pass off a missing answer as a reading.
    EXPECT_EQ(s.window.text_at(750, 45), "");
    s.port.answer_faults.clear();
    s.radio.set_s_meter(15);
    s.run_for(300);
    s.clear();
    press(s, "S");
    EXPECT_EQ(s.words(), (Strings{"s", "9"}));
}

TEST(Polling, ContactIsLostAfterTwentySilentReadsAndRegained) {
    Scenario s;
    s.start_connected();
    s.radio.set_power(false);
    // A silent read falls on every second tick, that is every 100 ms, so 1900 ms hold at most 19
    // of them and contact must still stand.
    s.run_for(19 * 100);
    EXPECT_EQ(s.panel.link.connected, 1);
    s.run_for(200);
    EXPECT_EQ(s.panel.link.connected, 0);
    // The count stops at 19: the twentieth silent read drops contact instead of adding to it.
    // Further silence leaves it there, as the check after two more seconds shows.
    EXPECT_EQ(s.panel.link.silent_polls, 19);
    s.run_for(2000);
    EXPECT_EQ(s.panel.link.silent_polls, 19);
    s.radio.set_power(true);
    s.clear();
    s.run_for(300);
    EXPECT_EQ(s.panel.link.connected, 1);
    EXPECT_EQ(s.words().back(), "connected");
    Strings sent = s.sent();
    // A regained contact asks for the model again, so it runs through first contact afresh rather
    // than resuming the old cycle.
    EXPECT_NE(std::find(sent.begin(), sent.end(), "ID;"), sent.end());
}

TEST(Polling, SwrReadingsWhileTuningSpokenOnlyWithSwrSpeech) {
    for (int speech : {0, 1}) {
        Scenario s;
        auto config = default_config();
        config[3] = "swr=" + std::to_string(speech);
        s.write_config(config);
        s.start_connected();
        // The tuning state is set by hand on both sides instead of with T, so that no words of the
        // key mix with those of the readings.
        s.panel.radio.swr_mode = 1;
        s.panel.radio.swr_reading = 1;
        s.panel.radio.tuner_on = 1;
        s.radio.state().meter = 1;
        s.radio.set_transmitting(true);
        s.radio.set_swr(6);
        s.run_for(100);
        // While tuning, RM; replaces the S-meter query in the cycle. Its answer is read on the
        // third tick, which is why 50 ms more follow.
        EXPECT_EQ(s.sent(), (Strings{"FA;", "RM;"}));
        s.run_for(50);
        // The reading is stored with or without speech; the setting decides only whether it is
        // spoken. On model 21 a raw 6 is said as 1.5.
        EXPECT_EQ(s.panel.radio.swr_text, "06");
        if (speech)
            EXPECT_EQ(s.words(), (Strings{"SWR", "1", "point", "5", "21"}));
        else
            EXPECT_TRUE(s.words().empty());
    }
}

TEST(Polling, AlcPeakIsSpokenEveryElevenTicks) {
    Scenario s;
    s.start_connected();
    s.panel.radio.alc_mode = AlcMode::starting;
    s.panel.radio.alc_peak = 0;
    // The peak is spoken by the tick count, so starting from 0 makes sure an eleventh tick falls
    // within the 20 ticks run below.
    s.panel.link.tick_count = 0;
    s.radio.state().meter = 3;
    s.radio.set_transmitting(true);
    s.radio.set_alc(7);
    s.run_for(1000);
    Strings words = s.words();
    ASSERT_GE(words.size(), 2u);
    EXPECT_EQ(Strings(words.begin(), words.begin() + 2), (Strings{"alc", "7"}));
    // The starting state gives way to metering by itself, through polling alone.
    EXPECT_EQ(s.panel.radio.alc_mode, AlcMode::metering);
    // The S-meter is not asked while the ALC is metered; RM; has its turn in the cycle.
    for (const std::string& c : s.sent()) EXPECT_TRUE(c == "FA;" || c == "RM;") << c;
}

TEST(Polling, SuspendedTicksDoNothing) {
    Scenario s;
    s.start_connected();
    s.panel.link.poll_suspended = 1;
    int ticks = s.panel.link.tick_count;
    s.run_for(1000);
    EXPECT_TRUE(s.sent().empty());
    // The tick count stands still as well, so anything timed by it pauses during suspension and
    // does not jump ahead afterwards.
    EXPECT_EQ(s.panel.link.tick_count, ticks);
}

}  // namespace
}  // namespace pelora::testing
