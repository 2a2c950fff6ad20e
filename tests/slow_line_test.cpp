// The link on slow and late lines: answers that take their time on a
// paced line (every character at the line speed, one after another, both
// ways), a radio that answers late, and first contact on each.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "support/key_names.h"
#include "support/panel_forms.h"
#include "support/scenario.h"

namespace pelora::testing {
namespace {

using Strings = std::vector<std::string>;

const Strings kFirstContactCommands = {"ID;", "PA0;", "RA00;", "NB0;", "FW1500;", "PC100;", "FR0;",
                                       "AC;", "AG0;", "RG255;", "VX;",  "NR;",  "PR;", "NT;"};

// The scenario's radio on a paced line at `baud` that answers `latency_ms`
// after each command, with the real pause clip's 300 ms.
void use_line(Scenario& s, int baud, int latency_ms) {
    auto config = default_config();
    config[1] = "speed=" + std::to_string(baud);
    s.write_config(config);
    SimLine line{&s.radio, latency_ms};
    line.paced = true;
    s.port.attach(Scenario::kRadioPort, line);
    s.audio.length_ms["delay"] = 300;
}

// The commands from first contact on, without the poll queries.
Strings settings_commands(const Strings& sent) {
    Strings out;
    for (const std::string& c : sent)
        if (c != "FA;" && c != "SM0;") out.push_back(c);
    return out;
}

struct LineCase {
    int baud, latency_ms;
};

class SlowLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(SlowLine, FirstContactReadsEveryAnswerAndTheDisplayFollowsTheDial) {
    const LineCase c = GetParam();
    Scenario s;
    use_line(s, c.baud, c.latency_ms);
    s.radio.state().af_gain = 100;
    ASSERT_TRUE(s.start());
    s.clear();
    std::int64_t started = s.clock.now_ms;
    for (int i = 0; i < 300 && s.panel.link.connected == 0; ++i) s.run_for(50);
    ASSERT_EQ(s.panel.link.connected, 1);
    std::printf("first contact at %d baud, %d ms latency: %lld ms (simulated)\n", c.baud, c.latency_ms,
                static_cast<long long>(s.clock.now_ms - started));
    EXPECT_EQ(settings_commands(s.sent()), kFirstContactCommands);
    EXPECT_EQ(s.panel.link.radio_id, 21);
    EXPECT_EQ(s.panel.radio.af_gain, 100);
    EXPECT_EQ(s.words().back(), "connected");

    // Polls go on: every frequency answer is shown whole.
    s.run_for(1000);
    s.radio.move_dial(14200000 - 7100000);
    s.clear();
    int polls = 0;
    while (s.window.text_at(285, 150) != "   14.200000             " && polls <= 3) {
        s.run_for(50);
        const Strings sent = s.sent();
        polls = static_cast<int>(std::count(sent.begin(), sent.end(), "FA;"));
    }
    EXPECT_LE(polls, 2) << "frequency queries before the display followed the dial";
    EXPECT_EQ(s.panel.radio.frequency_hz, 14200000);
}

INSTANTIATE_TEST_SUITE_P(Speeds, SlowLine,
                         ::testing::Values(LineCase{1200, 0}, LineCase{1200, 30}, LineCase{1200, 60},
                                           LineCase{4800, 0}, LineCase{4800, 35}, LineCase{4800, 60},
                                           LineCase{9600, 0}, LineCase{9600, 30}, LineCase{9600, 60}),
                         [](const ::testing::TestParamInfo<LineCase>& line) {
                             return std::to_string(line.param.baud) + "_baud_" +
                                    std::to_string(line.param.latency_ms) + "_ms";
                         });

// Tuning steps typed faster than a slow line answers: each step goes from
// the one before it, and no answer asked for before a step takes it back.
class PacedTuning : public ::testing::TestWithParam<LineCase> {};

TEST_P(PacedTuning, EveryStepCountsFromTheOneBefore) {
    const LineCase c = GetParam();
    Scenario s;
    use_line(s, c.baud, c.latency_ms);
    s.start_connected();
    s.run_for(1000);
    s.clear();
    for (int i = 0; i < 12; ++i) {
        press(s, "Right");
        s.run_for(120);
    }
    std::vector<long long> tuned;
    for (const std::string& command : s.sent())
        if (command.size() == 14 && command.compare(0, 2, "FA") == 0) tuned.push_back(std::stoll(command.substr(2, 11)));
    ASSERT_EQ(tuned.size(), 12u);
    long long before = 7100000;
    for (long long hz : tuned) {
        EXPECT_EQ(hz - before, 100) << "a step to " << hz;
        before = hz;
    }
    s.run_for(1000);
    EXPECT_EQ(s.radio.state().vfo_a_hz, 7101200);
    EXPECT_EQ(s.panel.radio.frequency_hz, 7101200);
    EXPECT_EQ(s.window.text_at(285, 150).substr(0, 12), "    7.101200");
    EXPECT_EQ(band_text(s.panel, 4).substr(3, 11), "00007101200");
}

INSTANTIATE_TEST_SUITE_P(Speeds, PacedTuning,
                         ::testing::Values(LineCase{1200, 16}, LineCase{1200, 40}, LineCase{4800, 16},
                                           LineCase{4800, 40}, LineCase{9600, 16}, LineCase{9600, 40}),
                         [](const ::testing::TestParamInfo<LineCase>& line) {
                             return std::to_string(line.param.baud) + "_baud_" +
                                    std::to_string(line.param.latency_ms) + "_ms";
                         });

// At 4800 baud with a radio answering 30-40 ms after the query, a frequency
// answer is still arriving at the next tick: it is joined, not dropped, and
// no query is sent into it.
TEST(SlowLine, AnAnswerSplitAcrossTicksIsJoinedAndNoQueryInterrupts) {
    Scenario s;
    use_line(s, 4800, 35);
    s.start_connected();
    s.run_for(2000);
    const Strings sent = s.sent();
    int frequency_queries = static_cast<int>(std::count(sent.begin(), sent.end(), "FA;"));
    EXPECT_GE(frequency_queries, 8);
    EXPECT_EQ(last_frequency_reply_text(s.panel), "FA00007100000");
    EXPECT_EQ(s.panel.link.silent_polls, 0);
    // Every query went out after the answer to the one before had ended:
    // the radio never saw two queries with no answer between them.
    EXPECT_EQ(s.radio.pending_size(), 0u);
}

// A radio that answers 500 ms late, slower than the pause: each settings
// answer is taken by its letters when it comes, not the one before it, and
// no default level is sent because an answer was late.
TEST(LateRadio, FirstContactMatchesEachAnswerByItsLetters) {
    Scenario s;
    auto config = default_config();
    s.write_config(config);
    s.port.attach(Scenario::kRadioPort, SimLine{&s.radio, 500});
    s.audio.length_ms["delay"] = 300;
    s.radio.state().af_gain = 100;
    s.radio.state().noise_reduction = 1;
    s.radio.state().tuner = 110;
    ASSERT_TRUE(s.start());
    s.clear();
    for (int i = 0; i < 300 && s.panel.link.connected == 0; ++i) s.run_for(50);
    ASSERT_EQ(s.panel.link.connected, 1);
    EXPECT_EQ(s.panel.link.radio_id, 21);
    EXPECT_EQ(s.panel.radio.af_gain, 100);
    EXPECT_EQ(s.panel.radio.tuner_on, 1);
    EXPECT_EQ(s.panel.radio.noise_reduction_on, 1);
    EXPECT_EQ(settings_commands(s.sent()), kFirstContactCommands);
    EXPECT_EQ(s.radio.state().af_gain, 100);
}

// A radio that answers 400 ms after each command, as one through a
// network with 200 ms each way: a poll query goes out only once the
// answer to the one before has come, never two in flight, while the
// display still follows the dial.
TEST(LateRadio, APollQueryWaitsForTheAnswerToTheOneBefore) {
    Scenario s;
    s.port.attach(Scenario::kRadioPort, SimLine{&s.radio, 400});
    s.start_connected();
    s.run_for(1000);
    s.clear();
    std::vector<std::int64_t> poll_times;
    std::size_t seen = 0;
    for (int i = 0; i < 80; ++i) {
        if (i == 20) s.radio.move_dial(14200000 - 7100000);
        s.run_for(50);
        const Strings sent = s.sent();
        for (; seen < sent.size(); ++seen)
            if (sent[seen] == "FA;" || sent[seen] == "SM0;") poll_times.push_back(s.clock.now_ms);
    }
    ASSERT_GE(poll_times.size(), 5u);
    for (std::size_t i = 1; i < poll_times.size(); ++i)
        EXPECT_GE(poll_times[i] - poll_times[i - 1], 400) << "poll query " << i;
    EXPECT_EQ(s.panel.radio.frequency_hz, 14200000);
    EXPECT_TRUE(s.panel.link.connected);
}

}  // namespace
}  // namespace pelora::testing
