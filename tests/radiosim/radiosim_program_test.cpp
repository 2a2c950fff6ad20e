// The radiosim program end to end: a real pty link in a scratch directory,
// opened by a serial client the way the panel and the finder open theirs.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "sim_process.h"

namespace radiosim_test {
namespace {

constexpr int kStartMs = 5000;   // bound for the program to make its link
constexpr int kAnswerMs = 2000;  // bound for an answer that should come

using Clock = std::chrono::steady_clock;

std::vector<std::string> with_link(std::vector<std::string> more) {
  std::vector<std::string> args{"--link", "{dir}/COM3"};
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

TEST(RadiosimProgram, AnswersQueriesOnTheLinkAndLogsEveryCommand) {
  SimProcess sim(with_link({"--id", "024", "--log", "{dir}/log.txt"}));
  ASSERT_TRUE(sim.wait_for_file("COM3", kStartMs));
  SerialClient port;
  ASSERT_TRUE(port.open(sim.path("COM3"), 115200));

  ASSERT_TRUE(port.send("FA;"));
  EXPECT_EQ(port.read_until("FA00014074000;", kAnswerMs), "FA00014074000;");
  ASSERT_TRUE(port.send("FA00007100000;MD3;ID;EX00601;X\r\nY;FA;"));
  EXPECT_EQ(port.read_until("FA00007100000;", kAnswerMs), "ID024;EX00601 000;?;FA00007100000;");

  ASSERT_TRUE(sim.wait_for_text("log.txt", " FA;\n", kAnswerMs));
  std::istringstream log(sim.read_file("log.txt"));
  std::vector<std::string> commands;
  long long previous_ms = -1;
  std::string line;
  while (std::getline(log, line)) {
    const std::size_t blank = line.find(' ');
    ASSERT_NE(blank, std::string::npos) << line;
    const long long ms = std::stoll(line.substr(0, blank));
    EXPECT_GE(ms, previous_ms) << line;
    previous_ms = ms;
    commands.push_back(line.substr(blank + 1));
  }
  EXPECT_EQ(commands, (std::vector<std::string>{"FA;", "FA00007100000;", "MD3;", "ID;",
                                                "EX00601;", "X\\r\\nY;", "FA;"}));
}

TEST(RadiosimProgram, LatencyDelaysEachAnswer) {
  SimProcess sim(with_link({"--latency", "500", "--stdin-ignore"}));
  ASSERT_TRUE(sim.wait_for_file("COM3", kStartMs));
  SerialClient port;
  ASSERT_TRUE(port.open(sim.path("COM3"), 115200));
  const Clock::time_point sent = Clock::now();
  ASSERT_TRUE(port.send("ID;"));
  EXPECT_EQ(port.read_until("ID021;", kAnswerMs + 500), "ID021;");
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - sent);
  EXPECT_GE(took.count(), 490);
  EXPECT_LT(took.count(), 2000);
}

// A pty carries bytes at once; paced, the line takes a real line's time:
// at 1200 baud and 8N2 (11 bits, 9.17 ms a character) "FA;" takes 27.5 ms
// to arrive and its 14-character answer 128 ms to come back, one character
// after another.
TEST(RadiosimProgram, APacedLineTakesTheTimeOfEachCharacter) {
  SimProcess sim(with_link({"--paced", "--stdin-ignore"}));
  ASSERT_TRUE(sim.wait_for_file("COM3", kStartMs));
  SerialClient port;
  ASSERT_TRUE(port.open(sim.path("COM3"), 1200));
  const Clock::time_point sent = Clock::now();
  ASSERT_TRUE(port.send("FA;"));
  // A busy machine may wake this reader only when more, or all, of the
  // answer has come: the first read then holds it too.
  std::string answer = port.read_until("F", kAnswerMs);
  const auto first = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - sent);
  if (answer.empty() || answer.back() != ';') answer += port.read_until(";", kAnswerMs);
  EXPECT_EQ(answer, "FA00014074000;");
  const auto all = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - sent);
  EXPECT_GE(first.count(), 30);
  EXPECT_GE(all.count(), 150);
  EXPECT_LT(all.count(), 10000);  // bounded, with room for a busy machine
}

TEST(RadiosimProgram, AnswersAtOnceWithoutLatency) {
  SimProcess sim(with_link({"--stdin-ignore"}));
  ASSERT_TRUE(sim.wait_for_file("COM3", kStartMs));
  SerialClient port;
  ASSERT_TRUE(port.open(sim.path("COM3"), 9600));
  const Clock::time_point sent = Clock::now();
  ASSERT_TRUE(port.send("ID;"));
  EXPECT_EQ(port.read_until("ID021;", kAnswerMs), "ID021;");
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - sent);
  EXPECT_LT(took.count(), 300);
}

// The finder probes every speed; only the configured one may be answered.
TEST(RadiosimProgram, AnswersOnlyAtTheConfiguredSpeed) {
  SimProcess sim(with_link({"--baud", "9600", "--log", "{dir}/log.txt", "--stdin-ignore"}));
  ASSERT_TRUE(sim.wait_for_file("COM3", kStartMs));
  SerialClient port;
  ASSERT_TRUE(port.open(sim.path("COM3"), 115200));
  ASSERT_TRUE(port.send(";;;FA;"));
  // Once the program has logged the probe, any answer to it is on its way;
  // the next answer at the right speed must arrive with nothing before it.
  ASSERT_TRUE(sim.wait_for_text("log.txt", " FA;\n", kAnswerMs));
  ASSERT_TRUE(port.set_baud(9600));
  ASSERT_TRUE(port.send("ID;"));
  EXPECT_EQ(port.read_until("ID021;", kAnswerMs), "ID021;");
}

TEST(RadiosimProgram, ServesClientsThatOpenAndCloseAgain) {
  SimProcess sim(with_link({"--stdin-ignore"}));
  ASSERT_TRUE(sim.wait_for_file("COM3", kStartMs));
  for (int baud : {115200, 57600, 38400, 19200, 9600, 4800, 2400, 1200, 115200}) {
    SerialClient port;
    ASSERT_TRUE(port.open(sim.path("COM3"), baud)) << baud;
    ASSERT_TRUE(port.send(";;;FA;"));
    EXPECT_EQ(port.read_until("FA00014074000;", kAnswerMs), "FA00014074000;") << baud;
  }
}

// A real serial line loses what the radio sends while the port is closed; a
// pty would keep it for the next client, who would take it for its own answer.
TEST(RadiosimProgram, AnswersDueAfterTheClientClosedAreDropped) {
  SimProcess sim(with_link({"--latency", "400"}));
  ASSERT_TRUE(sim.wait_for_file("COM3", kStartMs));
  {
    SerialClient first;
    ASSERT_TRUE(first.open(sim.path("COM3"), 115200));
    ASSERT_TRUE(first.send("FA;"));
  }
  ASSERT_TRUE(sim.wait_for_status("hangup yes", kAnswerMs));
  SerialClient second;
  ASSERT_TRUE(second.open(sim.path("COM3"), 115200));
  ASSERT_TRUE(second.send("ID;"));
  EXPECT_EQ(second.read_until("ID021;", kAnswerMs + 400), "ID021;");
}

TEST(RadiosimProgram, ControlLinesOnStandardInputTakeEffect) {
  SimProcess sim(with_link({}));
  ASSERT_TRUE(sim.wait_for_file("COM3", kStartMs));
  SerialClient port;
  ASSERT_TRUE(port.open(sim.path("COM3"), 115200));

  sim.control("dial 7100000");
  sim.control("smeter 21");
  ASSERT_TRUE(sim.wait_for_status("FA 7100000", kAnswerMs));
  ASSERT_TRUE(port.send("FA;SM0;"));
  EXPECT_EQ(port.read_until("SM00021;", kAnswerMs), "FA00007100000;SM00021;");

  sim.control("power off");
  ASSERT_TRUE(sim.wait_for_status("power off", kAnswerMs));
  ASSERT_TRUE(port.send("FA;PS1;"));  // unanswered, then the radio wakes
  ASSERT_TRUE(port.send("ID;"));
  EXPECT_EQ(port.read_until("ID021;", kAnswerMs), "ID021;");

  sim.control("garbage \\x00XYZ");
  // Control lines are taken in order: once "status" is answered, the garbage waits.
  ASSERT_TRUE(sim.wait_for_status("power on", kAnswerMs));
  ASSERT_TRUE(port.send("ID;"));
  EXPECT_EQ(port.read_until("ID021;", kAnswerMs), std::string("\0XYZID021;", 10));
}

TEST(RadiosimProgram, ControlFifoTakesLinesFromWritersThatComeAndGo) {
  SimProcess sim(with_link({"--control", "{dir}/control"}), {"control"});
  ASSERT_TRUE(sim.wait_for_file("COM3", kStartMs));
  SerialClient port;
  ASSERT_TRUE(port.open(sim.path("COM3"), 115200));

  for (const char* line : {"dial 3573000\n", "dial +1000\n"}) {
    // Each writer opens, writes one line and goes, as "echo LINE > FIFO" does.
    const int writer = ::open(sim.path("control").c_str(), O_WRONLY | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    ASSERT_GT(::write(writer, line, std::strlen(line)), 0);
    ::close(writer);
  }
  // Both lines arrive; ask until the second has taken effect.
  std::string answer;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kAnswerMs);
  while (answer != "FA00003574000;" && Clock::now() < deadline) {
    ASSERT_TRUE(port.send("FA;"));
    answer = port.read_until(";", kAnswerMs);
  }
  EXPECT_EQ(answer, "FA00003574000;");
}

TEST(RadiosimProgram, RemovesItsLinkWhenTerminated) {
  SimProcess sim(with_link({"--stdin-ignore"}));
  ASSERT_TRUE(sim.wait_for_file("COM3", kStartMs));
  EXPECT_EQ(sim.terminate(kStartMs), 0);
  EXPECT_TRUE(sim.wait_for_file("COM3", 0, true));
}

TEST(RadiosimProgram, EndsWhenStandardInputClosesOrOnQuit) {
  {
    SimProcess sim(with_link({}));
    ASSERT_TRUE(sim.wait_for_file("COM3", kStartMs));
    sim.close_stdin();
    EXPECT_EQ(sim.wait_exit(kStartMs), 0);
    EXPECT_TRUE(sim.wait_for_file("COM3", 0, true));
  }
  {
    SimProcess sim(with_link({}));
    ASSERT_TRUE(sim.wait_for_file("COM3", kStartMs));
    sim.control("quit");
    EXPECT_EQ(sim.wait_exit(kStartMs), 0);
    EXPECT_TRUE(sim.wait_for_file("COM3", 0, true));
  }
}

TEST(RadiosimProgram, RefusesBadOptionsAndPrintsHelp) {
  SimProcess bad({"--id", "21"});
  EXPECT_EQ(bad.wait_exit(kStartMs), 2);
  SimProcess help({"--help"});
  EXPECT_EQ(help.wait_exit(kStartMs), 0);
}

}  // namespace
}  // namespace radiosim_test
