// The port and speed scan against simulated ports and the simulated radio.
#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "finder_rig.h"
#include "radio.h"

namespace pelora::testing {
namespace {

const std::vector<int> kAllSpeeds(kSpeeds.begin(), kSpeeds.end());

std::vector<int> repeated(int port, int times) { return std::vector<int>(times, port); }

std::vector<int> joined(std::vector<std::vector<int>> parts) {
    std::vector<int> out;
    for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

TEST(Scan, FindsRadioOnThirdPortAtItsSpeedAndStopsThere) {
    FinderRig rig;
    radiosim::Radio radio;
    radio.set_answer_baud(9600);
    rig.sim.attach(1, SimLine{nullptr});
    rig.sim.attach(3, SimLine{&radio, 20});
    rig.sim.attach(4, SimLine{nullptr});

    find_radio(rig.finder);

    EXPECT_EQ(rig.finder.scan_result, 1);
    EXPECT_EQ(rig.finder.found_port, 3);
    EXPECT_EQ(rig.finder.found_speed, 9600);
    EXPECT_EQ(rig.console.lines, (std::vector<std::string>{"Com: 1 ", "Com: 3 "}));
    EXPECT_EQ(rig.port.probe_speeds(1), kAllSpeeds);
    EXPECT_EQ(rig.port.probe_speeds(3), (std::vector<int>{115200, 57600, 38400, 19200, 9600}));
    // Port 1: the existence test and eight probes; port 2: one failed open;
    // port 3: the existence test and five probes; nothing above.
    EXPECT_EQ(rig.sim.opens, joined({repeated(1, 9), {2}, repeated(3, 6)}));
    EXPECT_FALSE(rig.sim.is_open());
    EXPECT_TRUE(rig.port.framing_ok);
    EXPECT_EQ(rig.sim.timeouts.interval_ms, 1000);
    EXPECT_EQ(rig.sim.timeouts.per_byte_ms, 5);
    EXPECT_EQ(rig.sim.timeouts.constant_ms, 0);
    EXPECT_FALSE(rig.sim.timeouts.no_wait);
    EXPECT_EQ(rig.audio.spoken().front(), "fcps");
}

TEST(Scan, EachProbeIsSemicolonsThenFrequencyQueryWithPausesBetween) {
    FinderRig rig;
    radiosim::Radio radio;
    rig.sim.attach(1, SimLine{&radio, 20});

    find_radio(rig.finder);

    ASSERT_EQ(rig.finder.scan_result, 1);
    EXPECT_EQ(rig.finder.found_speed, 115200);
    EXPECT_EQ(radio.received_bytes(), ";;;FA;");
    ASSERT_EQ(rig.port.writes.size(), 2u);
    const Write& ends = rig.port.writes[0];
    const Write& query = rig.port.writes[1];
    EXPECT_EQ(ends.bytes, ";;;");
    EXPECT_EQ(query.bytes, "FA;");
    // "fcps" (300 ms), then one "delay" (100 ms) between the two writes.
    EXPECT_EQ(ends.at_ms, 300);
    EXPECT_EQ(query.at_ms, 400);
    EXPECT_EQ(rig.audio.spoken(), (std::vector<std::string>{"fcps", "delay", "delay"}));
    EXPECT_EQ(rig.port.read_sizes, (std::vector<int>{255}));
    EXPECT_EQ(std::string(rig.finder.reply_text), "FA00014074000;");
}

// A device that answers "FA;" with these bytes, at these delays after it.
struct ReplyCase {
    const char* name;
    std::vector<ProbeLog::Chunk> chunks;
    bool found;
};

void PrintTo(const ReplyCase& c, std::ostream* os) { *os << c.name; }

class ProbeReply : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(ProbeReply, CountsWhenFrequencyLettersArriveWithinTheRead) {
    const ReplyCase& c = GetParam();
    FinderRig rig;
    rig.sim.attach(1, SimLine{nullptr});
    rig.port.answers[1] = c.chunks;

    find_radio(rig.finder);

    if (c.found) {
        EXPECT_EQ(rig.finder.scan_result, 1);
        EXPECT_EQ(rig.finder.found_port, 1);
        EXPECT_EQ(rig.finder.found_speed, 115200);
        EXPECT_EQ(rig.port.probe_speeds(1).size(), 1u);
    } else {
        EXPECT_EQ(rig.finder.scan_result, 0);
        EXPECT_EQ(rig.port.probe_speeds(1), kAllSpeeds);
    }
}

// The read starts 100 ms (one "delay") after "FA;" and may last 255 x 5 ms,
// ending early 1000 ms after a byte with no other.
const std::string kNoise(300, 'x');
INSTANTIATE_TEST_SUITE_P(
    Replies, ProbeReply,
    ::testing::Values(
        ReplyCase{"frequency_answer", {{"FA00014074000;", 20}}, true},
        ReplyCase{"after_noise", {{"\x01\xff?;FAFA00014074000;", 0}}, true},
        ReplyCase{"before_other_answers", {{"FA00014074000;IF00014074000;", 0}}, true},
        // Only a well-formed answer counts: an echo of the probe is none.
        ReplyCase{"echo_of_the_probe", {{";;;FA;", 0}}, false},
        ReplyCase{"letters_only", {{"FA", 0}}, false},
        ReplyCase{"ten_digits", {{"FA0001407400;", 0}}, false},
        ReplyCase{"twelve_digits", {{"FA000140740000;", 0}}, false},
        ReplyCase{"not_digits", {{"FA0001407400x;", 0}}, false},
        ReplyCase{"unknown_command", {{"?;", 20}}, false},
        ReplyCase{"lower_case", {{"fa00014074000;", 20}}, false},
        ReplyCase{"other_answer", {{"IF00014074000;", 20}}, false},
        ReplyCase{"answer_past_255_bytes", {{kNoise + "FA00014074000;", 20}}, false},
        ReplyCase{"split_within_interval", {{"FA0001", 20}, {"4074000;", 1050}}, true},
        ReplyCase{"split_past_interval", {{"FA0001", 20}, {"4074000;", 1150}}, false},
        ReplyCase{"just_before_read_ends", {{"FA00014074000;", 1370}}, true},
        ReplyCase{"after_read_ends", {{"FA00014074000;", 1380}}, false}),
    [](const ::testing::TestParamInfo<ReplyCase>& p) { return std::string(p.param.name); });

TEST(Scan, EchoingDeviceIsNotTakenForTheRadioOnALaterPort) {
    FinderRig rig;
    radiosim::Radio echo;
    echo.set_echo(true);
    radiosim::Radio radio;
    radio.set_answer_baud(9600);
    rig.sim.attach(2, SimLine{&echo, 5});
    rig.sim.attach(3, SimLine{&radio, 20});

    find_radio(rig.finder);

    EXPECT_EQ(rig.finder.scan_result, 1);
    EXPECT_EQ(rig.finder.found_port, 3);
    EXPECT_EQ(rig.finder.found_speed, 9600);
    EXPECT_EQ(rig.port.probe_speeds(2), kAllSpeeds);
    EXPECT_EQ(std::string(rig.finder.reply_text), "FA00014074000;");
}

// A port whose driver refuses the top speed fails the existence test and is
// passed over without a word, even with a radio behind it that would answer
// at a lower speed.
TEST(Scan, PortRefusingTheTopSpeedIsPassedOverUnsaid) {
    FinderRig rig;
    radiosim::Radio radio;
    rig.sim.attach(5, SimLine{&radio, 20, true});

    find_radio(rig.finder);

    EXPECT_EQ(rig.finder.scan_result, 0);
    EXPECT_TRUE(rig.console.lines.empty());
    EXPECT_TRUE(rig.port.writes.empty());
    EXPECT_EQ(rig.audio.spoken(), (std::vector<std::string>{"fcps"}));
    EXPECT_EQ(std::count(rig.sim.opens.begin(), rig.sim.opens.end(), 5), 1);
}

// A port that exists but cannot be used is never probed; why is printed at
// once and said with the port's number.
struct SkippedCase {
    const char* name;
    SimLine line;
    std::string printed;
    std::string clip;
};

void PrintTo(const SkippedCase& c, std::ostream* os) { *os << c.name; }

class SkippedPort : public ::testing::TestWithParam<SkippedCase> {};

SimLine line_with(bool busy, bool no_permission, bool not_a_port) {
    SimLine line;
    line.busy = busy;
    line.no_permission = no_permission;
    line.not_a_port = not_a_port;
    return line;
}

TEST_P(SkippedPort, IsSaidWithItsReasonAndNeverProbed) {
    const SkippedCase& c = GetParam();
    FinderRig rig;
    radiosim::Radio radio;
    SimLine line = c.line;
    line.radio = &radio;
    rig.sim.attach(5, line);

    find_radio(rig.finder);

    EXPECT_EQ(rig.finder.scan_result, 0);
    EXPECT_EQ(rig.console.lines, (std::vector<std::string>{"Com: 5 skipped: " + c.printed + "."}));
    EXPECT_EQ(rig.audio.spoken(), (std::vector<std::string>{"fcps", "port", "5", c.clip}));
    EXPECT_TRUE(rig.port.writes.empty());
    EXPECT_TRUE(radio.received_bytes().empty());
    EXPECT_EQ(std::count(rig.sim.opens.begin(), rig.sim.opens.end(), 5), 1);
    // Every port from 1 to 256 was tried once, in order.
    ASSERT_EQ(rig.sim.opens.size(), 256u);
    EXPECT_TRUE(std::is_sorted(rig.sim.opens.begin(), rig.sim.opens.end()));
    ASSERT_EQ(rig.finder.skipped.size(), 1u);
    EXPECT_EQ(rig.finder.skipped[0].port, 5);
}

INSTANTIATE_TEST_SUITE_P(
    Ports, SkippedPort,
    ::testing::Values(
        SkippedCase{"no_permission", line_with(false, true, false), "no permission to open /dev/sim5", "noperm"},
        SkippedCase{"busy", line_with(true, false, false), "/dev/sim5 is in use by another program", "inuse"},
        SkippedCase{"not_a_port", line_with(false, false, true), "/dev/sim5 is not a serial port", "notport"}),
    [](const ::testing::TestParamInfo<SkippedCase>& p) { return std::string(p.param.name); });

// Neighbouring ports skipped for the same reason are said as one run, as
// soon as the run ends: before the next port is probed, or at the end.
TEST(Scan, SkippedNeighboursAreSaidAsOneRunWhenTheRunEnds) {
    FinderRig rig;
    for (int n : {1, 2, 33, 34, 35}) rig.sim.attach(n, line_with(false, true, false));
    rig.sim.attach(3, SimLine{nullptr});
    for (int n : {4, 5}) rig.sim.attach(n, line_with(true, false, false));
    rig.sim.attach(6, line_with(false, true, false));
    rig.sim.attach(64, line_with(false, false, true));

    find_radio(rig.finder);

    std::vector<std::string> words = rig.audio.words();
    EXPECT_EQ(words, (std::vector<std::string>{"fcps",
                                               "ports", "1", "to", "2", "noperm",
                                               "ports", "4", "to", "5", "inuse",
                                               "port", "6", "noperm",
                                               "ports", "3", "3", "to", "3", "5", "noperm",
                                               "port", "6", "4", "notport"}));
    // Ports 1 and 2 are said before port 3 is probed.
    std::vector<std::string> spoken = rig.audio.spoken();
    EXPECT_EQ(std::vector<std::string>(spoken.begin(), spoken.begin() + 7),
              (std::vector<std::string>{"fcps", "ports", "1", "to", "2", "noperm", "delay"}));
    EXPECT_EQ(rig.console.lines.size(), 10u);  // nine skipped, and port 3
    EXPECT_EQ(rig.console.lines[2], "Com: 3 ");
    EXPECT_EQ(rig.port.probe_speeds(3), kAllSpeeds);
}

TEST(Scan, SpeedTheDriverRefusesHearsNothing) {
    // The driver will not take 38400 and keeps the line at 9600, where the
    // radio answers: that answer must not be reported as 38400.
    FinderRig rig;
    radiosim::Radio radio;
    radio.set_answer_baud(9600);
    rig.sim.attach(1, SimLine{&radio, 20});
    rig.port.drivers[1] = {{38400}, 9600};

    find_radio(rig.finder);

    EXPECT_EQ(rig.finder.scan_result, 1);
    EXPECT_EQ(rig.finder.found_speed, 9600);
    EXPECT_EQ(rig.port.probe_speeds(1), (std::vector<int>{115200, 57600, 19200, 9600}));
}

TEST(Scan, HighPortIsFoundAfterSilentOnes) {
    FinderRig rig;
    radiosim::Radio radio;
    radio.set_answer_baud(1200);
    rig.sim.attach(12, SimLine{nullptr});
    rig.sim.attach(200, SimLine{&radio, 20});

    find_radio(rig.finder);

    EXPECT_EQ(rig.finder.scan_result, 1);
    EXPECT_EQ(rig.finder.found_port, 200);
    EXPECT_EQ(rig.finder.found_speed, 1200);
    EXPECT_EQ(rig.console.lines, (std::vector<std::string>{"Com: 12 ", "Com: 200 "}));
    EXPECT_EQ(rig.port.probe_speeds(12), kAllSpeeds);
    EXPECT_EQ(rig.port.probe_speeds(200), kAllSpeeds);
    EXPECT_EQ(rig.sim.opens.back(), 200);
}

TEST(Scan, NothingAnsweringLeavesNothingFound) {
    FinderRig rig;
    rig.finder.scan_result = -1;  // left from an earlier run
    rig.sim.attach(7, SimLine{nullptr});

    find_radio(rig.finder);

    EXPECT_EQ(rig.finder.scan_result, 0);
    EXPECT_EQ(rig.console.lines, (std::vector<std::string>{"Com: 7 "}));
    EXPECT_EQ(rig.port.probe_speeds(7), kAllSpeeds);
    EXPECT_EQ(rig.sim.opens.size(), 256u + 8u);
    // A silent port costs eight probes of two pauses and a read that runs
    // out after 255 x 5 ms.
    EXPECT_EQ(rig.clock.now_ms, 300 + 8 * (2 * 100 + 1275));
}

// The keyboard is checked before every port and before every speed. With
// ports 1 and 2 silent and the radio on 3, the checks come in this order:
// 1 (port 1), 2..9 (its speeds), 10 (port 2), 11..18, 19 (port 3), ...
struct StopCase {
    const char* name;
    int key;
    int at_check;                // the key comes at this keyboard check
    std::vector<int> opens;      // ports opened, in order
    std::vector<std::string> lines;
    int result;
};

void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class StopKey : public ::testing::TestWithParam<StopCase> {};

TEST_P(StopKey, QStopsAtTheNextCheckInEitherCase) {
    const StopCase& c = GetParam();
    FinderRig rig;
    radiosim::Radio radio;
    rig.sim.attach(1, SimLine{nullptr});
    rig.sim.attach(2, SimLine{nullptr});
    rig.sim.attach(3, SimLine{&radio, 20});
    rig.console.keys.assign(c.at_check - 1, -1);
    rig.console.keys.push_back(c.key);

    find_radio(rig.finder);

    EXPECT_EQ(rig.finder.scan_result, c.result);
    EXPECT_EQ(rig.sim.opens, c.opens);
    EXPECT_EQ(rig.console.lines, c.lines);
    EXPECT_FALSE(rig.sim.is_open());
    if (c.result == -1) {
        EXPECT_EQ(rig.console.checks, c.at_check);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, StopKey,
    ::testing::Values(
        StopCase{"q_before_first_port", 'q', 1, {}, {}, -1},
        StopCase{"q_before_third_speed", 'q', 4, repeated(1, 3), {"Com: 1 "}, -1},
        StopCase{"q_before_last_speed", 'q', 9, repeated(1, 8), {"Com: 1 "}, -1},
        StopCase{"q_before_second_port", 'q', 10, repeated(1, 9), {"Com: 1 "}, -1},
        StopCase{"q_before_radio_port", 'q', 19, joined({repeated(1, 9), repeated(2, 9)}),
                 {"Com: 1 ", "Com: 2 "}, -1},
        // Caps Lock on.
        StopCase{"upper_case_q", 'Q', 4, repeated(1, 3), {"Com: 1 "}, -1},
        StopCase{"other_key", 'x', 4, joined({repeated(1, 9), repeated(2, 9), repeated(3, 2)}),
                 {"Com: 1 ", "Com: 2 ", "Com: 3 "}, 1}),
    [](const ::testing::TestParamInfo<StopCase>& p) { return std::string(p.param.name); });

TEST(Scan, NoConsoleStillScans) {
    FinderRig rig;
    radiosim::Radio radio;
    rig.sim.attach(2, SimLine{&radio, 20});
    rig.finder.console = nullptr;

    find_radio(rig.finder);

    EXPECT_EQ(rig.finder.scan_result, 1);
    EXPECT_EQ(rig.finder.found_port, 2);
}

}  // namespace
}  // namespace pelora::testing
