// The simulated radio as a whole: framing of the line, the command log, power,
// and the behaviours tests switch on. Time passes only through advance().
#include "radio.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace radiosim {
namespace {

using Log = std::vector<std::string>;

// A set such as MD1; is silent, and the MD; after it already sees the new mode. Unknown ZZ; gets
// ?; and does not stop the commands behind it. All five are logged, answered or not.
TEST(Framing, SeveralCommandsInOneWriteAreAnsweredInOrder) {
  Radio radio;
  EXPECT_EQ(radio.receive("FA;MD1;MD;ZZ;ID;"), "FA00014074000;MD1;?;ID021;");
  EXPECT_EQ(radio.commands(), (Log{"FA;", "MD1;", "MD;", "ZZ;", "ID;"}));
}

TEST(Framing, CommandSplitAcrossWritesIsAnsweredWhenItsEndArrives) {
  Radio radio;
  EXPECT_EQ(radio.receive("F"), "");
  EXPECT_EQ(radio.receive("A000071"), "");
  // The pieces F, A000071 and 00000; join to FA00007100000;, a silent set. The F after the
  // semicolon stays pending and becomes FA; with the next write.
  EXPECT_EQ(radio.receive("00000;F"), "");
  EXPECT_EQ(radio.receive("A;"), "FA00007100000;");
  EXPECT_EQ(radio.commands(), (Log{"FA00007100000;", "FA;"}));
  EXPECT_EQ(radio.received_bytes(), "FA00007100000;FA;");
}

TEST(Framing, EmptyCommandsAreLoggedButNotAnswered) {
  Radio radio;
  EXPECT_EQ(radio.receive(";;;FA;"), "FA00014074000;");
  EXPECT_EQ(radio.commands(), (Log{";", ";", ";", "FA;"}));
}

TEST(Framing, ProbeEndsAHalfReceivedCommand) {
  Radio radio;
  radio.receive("FA0000");
  // The first semicolon closes the fragment as FA0000;, which is malformed and gets ?;. The other
  // two are empty commands, so FA; starts clean.
  EXPECT_EQ(radio.receive(";;;FA;"), "?;FA00014074000;");
}

// Ten writes of 10000 bytes arrive without a semicolon. Bytes past the cap are dropped, but the
// radio has to remember that the command overflowed until its semicolon comes.
TEST(Framing, InputWithoutTerminatorNeverGrowsPastTheCap) {
  Radio radio;
  const std::string noise(10000, 'X');
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(radio.receive(noise), "");
    EXPECT_LE(radio.pending_size(), Radio::kMaxPending);
  }
  // The over-long command is refused whole and logged as what was kept.
  EXPECT_EQ(radio.receive(";"), "?;");
  EXPECT_EQ(radio.commands().back(), std::string(Radio::kMaxPending, 'X') + ";");
  // The next command is whole again.
  EXPECT_EQ(radio.receive("FA;"), "FA00014074000;");
}

TEST(Framing, OverlongCommandIsRefusedEvenWhenItsStartIsValid) {
  Radio radio;
  // The first 13 characters alone would be a valid set to 7100000 Hz. Cutting the command at the
  // cap and running what is left would risk tuning the radio on damaged input, so VFO A must stay
  // put.
  std::string command = "FA00007100000" + std::string(Radio::kMaxPending, '0') + ";";
  EXPECT_EQ(radio.receive(command), "?;");
  EXPECT_EQ(radio.state().vfo_a_hz, 14074000);
}

TEST(Framing, ArbitraryBytesNeverCrashOrLeakState) {
  Radio radio;
  std::string bytes;
  // 131 is odd, so the sequence visits all 256 byte values before it repeats, and 4096 bytes hold
  // each value 16 times, semicolons included.
  for (int i = 0; i < 4096; ++i) bytes += static_cast<char>((i * 131 + 7) % 256);
  radio.receive(bytes);
  EXPECT_LE(radio.pending_size(), Radio::kMaxPending);
  // Closes whatever fragment the noise left pending, so that ID; is read as a command of its own.
  radio.receive(";");
  EXPECT_EQ(radio.receive("ID;"), "ID021;");
}

TEST(Log, AnswersAreKeptBesideTheirCommands) {
  Radio radio;
  radio.receive("FA;MD2;ZZ;;");
  EXPECT_EQ(radio.commands(), (std::vector<std::string>{"FA;", "MD2;", "ZZ;", ";"}));
  // commands() and answers() run in parallel: a silent set or an empty command still adds an empty
  // answer, which keeps the indexes matched.
  EXPECT_EQ(radio.answers(), (std::vector<std::string>{"FA00014074000;", "", "?;", ""}));
}

TEST(Log, ClearLogEmptiesCommandsAndBytes) {
  Radio radio;
  radio.receive("FA;ID");
  // Clearing the log does not touch the framing buffer, where ID is still waiting for its
  // semicolon.
  radio.clear_log();
  EXPECT_TRUE(radio.commands().empty());
  EXPECT_TRUE(radio.received_bytes().empty());
  // A fragment already received is still part of the next command.
  EXPECT_EQ(radio.receive(";"), "ID021;");
  EXPECT_EQ(radio.commands(), (Log{"ID;"}));
}

// Commands are still framed and logged with the power off, which is why all five are counted
// although none runs, not even the PS; query.
TEST(Power, SwitchedOffRadioAnswersNothingAndRunsNothing) {
  Radio radio;
  radio.set_power(false);
  EXPECT_EQ(radio.receive("FA;FA00007000000;ID;Poweron;PS;"), "");
  EXPECT_EQ(radio.state().vfo_a_hz, 14074000);
  EXPECT_EQ(radio.commands().size(), 5u);
}

TEST(Power, Ps1WakesASwitchedOffRadio) {
  Radio radio;
  radio.set_power(false);
  // The panel's wake-up sequence.
  EXPECT_EQ(radio.receive("Poweron;"), "");
  // PS1; is a set, so waking up is silent too; only the PS; query that follows confirms it.
  EXPECT_EQ(radio.receive("PS1;"), "");
  EXPECT_EQ(radio.state().power_on, 1);
  EXPECT_EQ(radio.receive("PS;FA;"), "PS1;FA00014074000;");
}

TEST(Power, OnRadioAnswersPoweronAsUnknown) {
  Radio radio;
  // The single ?; belongs to Poweron;. PS1; on a radio that is already on is accepted without an
  // answer.
  EXPECT_EQ(radio.receive("Poweron;PS1;"), "?;");
}

TEST(Power, Ps0FromTheLineSwitchesOffUntilPs1) {
  // PS9; switches off just like PS0;. The FA; in the same write is already ignored, so power
  // changes apply between commands and not between writes.
  for (const char* off : {"PS0;", "PS9;"}) {
    Radio radio;
    EXPECT_EQ(radio.receive(std::string(off) + "FA;"), "") << off;
    EXPECT_EQ(radio.receive("PS1;FA;"), "FA00014074000;") << off;
  }
}

// Echo returns the raw bytes, empty commands included, and executes nothing, yet the commands
// still reach the log.
TEST(Echo, EchoingDeviceSendsBytesBackAndRunsNothing) {
  Radio radio;
  radio.set_echo(true);
  EXPECT_EQ(radio.receive(";;;FA;"), ";;;FA;");
  EXPECT_EQ(radio.receive("FA00007000000;"), "FA00007000000;");
  EXPECT_EQ(radio.state().vfo_a_hz, 14074000);
  EXPECT_EQ(radio.commands().back(), "FA00007000000;");
  radio.set_echo(false);
  EXPECT_EQ(radio.receive("FA;"), "FA00014074000;");
}

struct BaudCase {
  int answer_baud;
  int line_baud;
  bool answers;
};

void PrintTo(const BaudCase& c, std::ostream* os) {
  *os << "answer at " << c.answer_baud << ", line at " << c.line_baud;
}

class AnswerBaud : public testing::TestWithParam<BaudCase> {};

TEST_P(AnswerBaud, AnswersOnlyAtTheConfiguredSpeed) {
  const BaudCase& c = GetParam();
  Radio radio;
  radio.set_answer_baud(c.answer_baud);
  EXPECT_EQ(radio.receive("FA;", c.line_baud), c.answers ? "FA00014074000;" : "");
  // At a wrong speed a set is garbled too.
  radio.receive("MD3;", c.line_baud);
  // The default mode is 2, so a garbled MD3; shows as the mode staying 2. The log below records
  // both commands at either speed.
  EXPECT_EQ(radio.state().mode, c.answers ? 3 : 2);
  EXPECT_EQ(radio.commands(), (Log{"FA;", "MD3;"}));
}

// 0 on either side matches everything: a line speed of 0 is answered by a radio set to 9600, and
// an answer speed of 0 accepts 115200 and 1200 alike.
INSTANTIATE_TEST_SUITE_P(Speeds, AnswerBaud,
                         testing::Values(BaudCase{9600, 9600, true}, BaudCase{9600, 115200, false},
                                         BaudCase{9600, 4800, false}, BaudCase{9600, 0, true},
                                         BaudCase{0, 115200, true}, BaudCase{0, 1200, true}));

TEST(Dial, MoveDialMovesVfoANowWithinTheRadiosRange) {
  Radio radio;
  radio.move_dial(1000);
  EXPECT_EQ(radio.receive("FA;"), "FA00014075000;");
  radio.move_dial(-2500);
  EXPECT_EQ(radio.state().vfo_a_hz, 14072500);
  EXPECT_EQ(radio.state().vfo_b_hz, 14074000);
  // state() gives direct access to the radio's live state. Starting 10 Hz above the lower limit, a
  // move of -1000 Hz stops at kMinHz.
  radio.state().vfo_a_hz = kMinHz + 10;
  radio.move_dial(-1000);
  EXPECT_EQ(radio.state().vfo_a_hz, kMinHz);
}

// The rate is in hertz per second: 500 for 1000 ms adds 500, another 200 ms adds 100, then -1000
// for 3000 ms takes 14074600 down to 14071600.
TEST(Dial, RateMovesVfoAAsTimeAdvances) {
  Radio radio;
  radio.set_dial_rate(500);
  radio.advance(1000);
  EXPECT_EQ(radio.state().vfo_a_hz, 14074500);
  radio.advance(200);
  EXPECT_EQ(radio.state().vfo_a_hz, 14074600);
  radio.set_dial_rate(-1000);
  radio.advance(3000);
  EXPECT_EQ(radio.state().vfo_a_hz, 14071600);
  radio.set_dial_rate(0);
  radio.advance(5000);
  EXPECT_EQ(radio.state().vfo_a_hz, 14071600);
}

TEST(Dial, SlowRateKeepsFractionsOfAHertzAcrossSteps) {
  Radio radio;
  radio.set_dial_rate(3);
  // Each step is worth 0.03 Hz. Rounding each one to whole hertz would never move the dial, so the
  // remainder has to be carried until the hundred steps add up to 3 Hz.
  for (int i = 0; i < 100; ++i) radio.advance(10);  // 1 s in 10 ms steps
  EXPECT_EQ(radio.state().vfo_a_hz, 14074003);
}

TEST(Dial, NoTimeNoMovement) {
  Radio radio;
  radio.set_dial_rate(1000);
  radio.advance(0);
  // A negative time step is ignored; it does not turn the dial back.
  radio.advance(-50);
  EXPECT_EQ(radio.state().vfo_a_hz, 14074000);
}

// The top of the scale depends on the model: 30 by default, 20 for kTs480 and 70 for kTs890S. The
// last one is also queried as SM; and answers with four digits only, without the 0 that the others
// repeat after SM.
TEST(SMeter, FixedReadingIsAnsweredAndClampedToTheModel) {
  Radio radio;
  radio.set_s_meter(27);
  EXPECT_EQ(radio.receive("SM0;"), "SM00027;");
  radio.advance(10000);
  EXPECT_EQ(radio.receive("SM0;"), "SM00027;");
  radio.set_s_meter(99);
  EXPECT_EQ(radio.receive("SM0;"), "SM00030;");
  radio.set_s_meter(-4);
  EXPECT_EQ(radio.receive("SM0;"), "SM00000;");

  Radio ts480(kTs480);
  ts480.set_s_meter(27);
  EXPECT_EQ(ts480.receive("SM0;"), "SM00020;");
  Radio ts890(kTs890S);
  ts890.set_s_meter(99);
  EXPECT_EQ(ts890.receive("SM;"), "SM0070;");
}

// Two radios given the same calls must show the same reading at each step, so the drift may not
// draw on a clock or a shared random source. The count of distinct readings guards against a drift
// that stands still.
TEST(SMeter, DriftWandersWithinTheScaleAndIsRepeatable) {
  Radio first;
  Radio second;
  first.set_s_meter(15);
  second.set_s_meter(15);
  first.set_s_meter_drift(true);
  second.set_s_meter_drift(true);
  std::set<int> seen;
  for (int i = 0; i < 200; ++i) {
    first.advance(200);
    second.advance(200);
    const int reading = first.state().s_meter;
    EXPECT_GE(reading, 0);
    EXPECT_LE(reading, 30);
    EXPECT_EQ(reading, second.state().s_meter);
    seen.insert(reading);
  }
  EXPECT_GT(seen.size(), 5u);
}

TEST(SMeter, DriftStepsOnlyEvery200Ms) {
  Radio radio;
  radio.set_s_meter(15);
  radio.set_s_meter_drift(true);
  std::set<int> seen;
  // 19 steps of 10 ms make 190 ms, just short of the first drift step.
  for (int i = 0; i < 19; ++i) {
    radio.advance(10);
    seen.insert(radio.state().s_meter);
  }
  EXPECT_EQ(seen, std::set<int>{15});
}

TEST(SMeter, FixedReadingEndsDrift) {
  Radio radio;
  radio.set_s_meter_drift(true);
  radio.set_s_meter(12);
  radio.advance(5000);
  EXPECT_EQ(radio.state().s_meter, 12);
}

TEST(SMeter, Ts480DriftStaysWithinItsScale) {
  Radio radio(kTs480);
  radio.set_s_meter(14);
  radio.set_s_meter_drift(true);
  for (int i = 0; i < 300; ++i) {
    radio.advance(200);
    EXPECT_LE(radio.state().s_meter, 20);
  }
}

TEST(Meters, SwrWhileTuningAndAlcWhileTransmitting) {
  Radio radio;
  radio.set_swr(6);
  radio.set_alc(11);
  // Outside tuning and transmitting the stored swr and alc values read as 0. RM1; is a silent set,
  // and RM; answers for all three meters at once.
  EXPECT_EQ(radio.receive("RM1;RM;"), "RM10000;RM20000;RM30000;");
  EXPECT_EQ(radio.receive("AC111;RM;"), "RM10006;RM20000;RM30011;");
  // AC111; started a tuning run that lasts kTuneMs. Stopping 1 ms short and then adding 1 ms pins
  // its exact end.
  radio.advance(kTuneMs - 1);
  EXPECT_EQ(radio.receive("RM;AC;"), "RM10006;RM20000;RM30011;AC111;");
  radio.advance(1);
  // The tuning run is over: the tuner stays in line, the meters fall back.
  EXPECT_EQ(radio.receive("RM;AC;"), "RM10000;RM20000;RM30000;AC110;");

  radio.set_transmitting(true);
  EXPECT_EQ(radio.receive("RM3;RM;"), "RM10006;RM20000;RM30011;");
  // RX; from the line ends the transmission that set_transmitting() began.
  EXPECT_EQ(radio.receive("RX;RM;"), "RM10000;RM20000;RM30000;");
}

TEST(Meters, ReadingsAreClampedToTheMetersScale) {
  Radio radio;
  // The meters read 0 unless the radio transmits, so without this the upper clamp, 31 to 30 or to
  // 20 for kTs480, would not show.
  radio.set_transmitting(true);
  radio.set_swr(31);
  radio.set_alc(-1);
  EXPECT_EQ(radio.receive("RM;"), "RM10030;RM20000;RM30000;");
  Radio ts480(kTs480);
  ts480.set_transmitting(true);
  ts480.set_swr(31);
  EXPECT_EQ(ts480.receive("RM;"), "RM10020;RM20000;RM30000;");
}

TEST(LineFaults, InjectedBytesGoAheadOfTheNextAnswerOnce) {
  Radio radio;
  radio.inject("XY\x01");
  EXPECT_EQ(radio.receive("MD1;"), "");  // a set has no answer to go ahead of
  // The literal is split because a hex escape takes as many hex digits as follow, and would
  // swallow the F and A of the answer.
  EXPECT_EQ(radio.receive("FA;"), "XY\x01" "FA00014074000;");
  EXPECT_EQ(radio.receive("FA;"), "FA00014074000;");
}

TEST(LineFaults, HalfAnswersAreCutToTheirFirstHalf) {
  Radio radio;
  radio.set_half_answers(true);
  // The 14 bytes of FA00014074000; are cut to 7 and the 6 of ID021; to 3. The semicolon is lost
  // each time, so the answers run together.
  EXPECT_EQ(radio.receive("FA;ID;"), "FA00014" "ID0");
  EXPECT_EQ(radio.receive("XX;"), "?");
  radio.set_half_answers(false);
  EXPECT_EQ(radio.receive("ID;"), "ID021;");
}

// The model is switched on a live radio, and the menu form follows at once: EX0310000; is refused
// as kTs890S but answered as kTs2000.
TEST(Model, SetModelChangesIdAndMenuForm) {
  Radio radio;
  radio.set_model(kTs890S);
  EXPECT_EQ(radio.receive("ID;EX00601;EX0310000;"), "ID024;EX00601 000;?;");
  radio.set_model(kTs2000);
  EXPECT_EQ(radio.receive("ID;EX0310000;"), "ID019;EX03100000;");
}

TEST(Model, SwitchingToTheTs480ClampsTheSMeter) {
  Radio radio;
  radio.set_s_meter(25);
  // The stored reading of 25 lies above this model's top of 20, so a model change must bring it
  // back within the new scale.
  radio.set_model(kTs480);
  EXPECT_EQ(radio.receive("SM0;"), "SM00020;");
}

// The first-contact exchange the panel runs, answered as it relies on.
TEST(PanelExchange, FirstContactQueriesGetTheFormsThePanelParses) {
  Radio radio(kTs590SG);
  radio.state().af_gain = 120;
  radio.state().tuner = 110;
  const std::string answers =
      radio.receive("PA0;RA00;NB0;FW1500;PC050;FR0;ID;AC;AG0;RG255;VX;NR;PR;");
  // Only the queries answer: PA0;, RA00;, NB0;, FW1500;, PC050;, FR0; and RG255; are silent sets.
  // AG0120; is the prefix AG0 followed by the gain of 120 set above.
  EXPECT_EQ(answers, "ID023;AC110;AG0120;VX0;NR0;PR0;");
  EXPECT_EQ(radio.state().power_watts, 50);
  EXPECT_EQ(radio.state().filter_width, 1500);
}

}  // namespace
}  // namespace radiosim
