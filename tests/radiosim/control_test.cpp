// The radiosim program's control language and command-line options.
#include "control.h"
#include "options.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace radiosim {
namespace {

// Each row runs on its own fresh Radio, so an answer shows one line's effect against the power-on
// defaults, such as 14074000 Hz for VFO A and id 021. A row that expects 021 or 14074000 therefore
// says the line left that value alone.
struct ControlCase {
  const char* line;
  const char* query;   // sent to the radio after the line
  std::string answer;  // what the radio then answers
};

// googletest finds PrintTo() by argument-dependent lookup, so it has to stay in the namespace of
// ControlCase. Without it a failing row would be reported as raw bytes.
void PrintTo(const ControlCase& c, std::ostream* os) { *os << c.line; }

class ControlLine : public testing::TestWithParam<ControlCase> {};

TEST_P(ControlLine, TakesEffectOnTheRadio) {
  const ControlCase& c = GetParam();
  Radio radio;
  LineSettings line;
  const ControlOutcome outcome = apply_control(c.line, radio, line);
  // The status is checked before the radio is queried, and the error text is printed with it, so a
  // refused line is told apart from one that was accepted but had the wrong effect.
  EXPECT_EQ(outcome.status, ControlStatus::done) << c.line << ": " << outcome.error;
  EXPECT_EQ(radio.receive(c.query), c.answer) << c.line;
}

// A sign makes `dial` relative: +1000 turns 14074000 into 14075000, while 7100000 without a sign
// is the new frequency itself. Surrounding blanks, tabs and line ends are ignored, and blank lines
// and # comments count as done. `half on` cuts the six bytes of ID021; to ID0. `front` takes
// several commands in one line and also accepts one without its closing semicolon.
INSTANTIATE_TEST_SUITE_P(
    Lines, ControlLine,
    testing::Values(ControlCase{"dial +1000", "FA;", "FA00014075000;"},
                    ControlCase{"dial -74000", "FA;", "FA00014000000;"},
                    ControlCase{"dial 7100000", "FA;", "FA00007100000;"},
                    ControlCase{"  dial\t3573000\r\n", "FA;", "FA00003573000;"},
                    ControlCase{"power off", "FA;", ""},
                    ControlCase{"power on", "FA;", "FA00014074000;"},
                    ControlCase{"smeter 15", "SM0;", "SM00015;"},
                    ControlCase{"echo on", "FA;", "FA;"},
                    ControlCase{"half on", "ID;", "ID0"},
                    ControlCase{"garbage XYZ;", "ID;", "XYZ;ID021;"},
                    ControlCase{"baud 9600", "ID;", "ID021;"},
                    ControlCase{"id 019", "ID;", "ID019;"},
                    ControlCase{"id 24", "ID;", "ID024;"},
                    ControlCase{"front MD3;KS030;", "MD;KS;", "MD3;KS030;"},
                    ControlCase{"front FA00007074000", "FA;", "FA00007074000;"},
                    ControlCase{"# a comment", "ID;", "ID021;"},
                    ControlCase{"", "ID;", "ID021;"}));

// B is itself a hex digit, so this also shows that \x takes exactly two digits: the garbage is A,
// a zero byte and B. The expected string needs its explicit length of 9, because a plain C string
// would end at the zero byte.
TEST(ControlLine, GarbageKeepsNulBytes) {
  Radio radio;
  LineSettings line;
  ASSERT_EQ(apply_control("garbage A\\x00B", radio, line).status, ControlStatus::done);
  EXPECT_EQ(radio.receive("ID;"), std::string("A\0BID021;", 9));
}

TEST(ControlLine, MetersAndTransmit) {
  Radio radio;
  LineSettings line;
  for (const char* l : {"swr 5", "alc 7", "tx on"}) {
    ASSERT_EQ(apply_control(l, radio, line).status, ControlStatus::done) << l;
  }
  // The swr and alc values show only while the radio transmits. They appear in meters 1 and 3, and
  // all three meters read 0 again after `tx off`.
  EXPECT_EQ(radio.receive("RM;"), "RM10005;RM20000;RM30007;");
  apply_control("tx off", radio, line);
  EXPECT_EQ(radio.receive("RM;"), "RM10000;RM20000;RM30000;");
}

TEST(ControlLine, DialRateAndDriftRunOnAdvance) {
  Radio radio;
  LineSettings line;
  apply_control("dialrate -500", radio, line);
  // The fixed reading has to be set before drift is switched on, because setting a reading ends
  // drift.
  apply_control("smeter 15", radio, line);
  apply_control("smeter drift", radio, line);
  // Two seconds at -500 Hz per second move VFO A by -1000 Hz, from 14074000 to 14073000. The same
  // span holds ten drift steps of 200 ms, and the drift is repeatable, so comparing against 15
  // gives the same result on each run.
  radio.advance(2000);
  EXPECT_EQ(radio.state().vfo_a_hz, 14073000);
  EXPECT_NE(radio.state().s_meter, 15);
}

// apply_control() has two targets: commands about the radio change `radio`, while latency and
// pacing are written to the LineSettings passed beside it. Neither takes effect on the radio's
// answers here.
TEST(ControlLine, LatencySetsTheLineNotTheRadio) {
  Radio radio;
  LineSettings line;
  EXPECT_EQ(apply_control("latency 250", radio, line).status, ControlStatus::done);
  EXPECT_EQ(line.latency_ms, 250);
  EXPECT_EQ(apply_control("paced on", radio, line).status, ControlStatus::done);
  EXPECT_TRUE(line.paced);
  EXPECT_EQ(apply_control("paced off", radio, line).status, ControlStatus::done);
  EXPECT_FALSE(line.paced);
}

TEST(ControlLine, QuitAndStatus) {
  Radio radio;
  LineSettings line;
  // `quit` and `status` are handed back as a status of their own, which leaves acting on them to
  // the caller.
  EXPECT_EQ(apply_control("quit", radio, line).status, ControlStatus::quit);
  EXPECT_EQ(apply_control("status", radio, line).status, ControlStatus::report);
  // ZZ; is sent while the power is still on, since a switched-off radio does not answer ?; to it.
  // That refusal is the "refused 1" of the report. The hangup flag and the count of waiting
  // answers come from the arguments, not from the radio.
  radio.receive("ZZ;");
  radio.set_power(false);
  EXPECT_EQ(report_line(radio, true, 2),
            "status: hangup yes, power off, id 21, FA 14074000, FB 14074000, mode 2, answers waiting 2, "
            "refused 1");
}

class BadControlLine : public testing::TestWithParam<const char*> {};

TEST_P(BadControlLine, IsRefusedAndChangesNothing) {
  Radio radio;
  LineSettings line;
  const ControlOutcome outcome = apply_control(GetParam(), radio, line);
  EXPECT_EQ(outcome.status, ControlStatus::error) << GetParam();
  EXPECT_FALSE(outcome.error.empty());
  // One query covers what the refused lines could have touched: frequency, S-meter, id and power
  // must all still be at their defaults.
  EXPECT_EQ(radio.receive("FA;SM0;ID;PS;"), "FA00014074000;SM00000;ID021;PS1;") << GetParam();
  EXPECT_EQ(line.latency_ms, 0);
}

// Out-of-range numbers are refused here rather than clamped: `smeter 31` is an error, although
// Radio::set_s_meter() would clamp 99 to 30. `dial` takes whole hertz only, so 14.074 fails, and a
// switch takes on or off but not 1. `front` checks its commands too, so an unknown ZZ; or a
// malformed FA123; fails the line.
INSTANTIATE_TEST_SUITE_P(
    Lines, BadControlLine,
    testing::Values("dial", "dial up", "dial 14.074", "dial 99999999999", "dial 100",
                    "dial +9999999999", "power maybe", "power", "smeter 31", "smeter -1",
                    "swr x", "alc 99", "latency -5", "latency 99999", "id 1000", "baud -1",
                    "fly me", "power on off", "garbage", "front ZZ;", "front FA123;",
                    "echo 1"));

// Shared by both directions: Unescape goes from `text` to `bytes`, Printable from `bytes` to
// `text` and back. `bytes` is a std::string so that it can hold zero bytes.
struct UnescapeCase {
  const char* text;
  std::string bytes;
};

void PrintTo(const UnescapeCase& c, std::ostream* os) { *os << c.text; }

class Unescape : public testing::TestWithParam<UnescapeCase> {};

TEST_P(Unescape, TurnsEscapesIntoBytes) {
  EXPECT_EQ(unescape(GetParam().text), GetParam().bytes);
}

// An escape that is incomplete or unknown is kept as written instead of being an error: \x4, \xZZ,
// \q and a lone backslash at the end come out unchanged.
INSTANTIATE_TEST_SUITE_P(
    Escapes, Unescape,
    testing::Values(UnescapeCase{"plain;", "plain;"}, UnescapeCase{"a\\r\\nb", "a\r\nb"},
                    UnescapeCase{"\\t\\\\", "\t\\"}, UnescapeCase{"\\x41\\x3b", "A;"},
                    UnescapeCase{"\\x4", "\\x4"}, UnescapeCase{"\\xZZ", "\\xZZ"},
                    UnescapeCase{"end\\", "end\\"}, UnescapeCase{"\\q", "\\q"}));

class Printable : public testing::TestWithParam<UnescapeCase> {};

// Here `text` is what printable() makes of `bytes`.
TEST_P(Printable, EscapesWhatWouldBreakALogLineAndUnescapesBack) {
  EXPECT_EQ(printable(GetParam().bytes), GetParam().text);
  // The round trip holds only because printable() doubles a literal backslash; otherwise a
  // backslash followed by n in the data would come back as a line feed.
  EXPECT_EQ(unescape(printable(GetParam().bytes)), GetParam().bytes);
}

// Space and ~ are the ends of the range that stays readable; 7f, just past ~, is already escaped.
// Bytes without a short escape become \x with two lower-case digits.
INSTANTIATE_TEST_SUITE_P(
    Bytes, Printable,
    testing::Values(UnescapeCase{"FA;", "FA;"}, UnescapeCase{"EX00601 ;", "EX00601 ;"},
                    UnescapeCase{"X\\r\\nY;", "X\r\nY;"}, UnescapeCase{"\\t\\\\", "\t\\"},
                    UnescapeCase{"\\x00\\x7f\\xff", std::string("\0\x7f\xff", 3)},
                    UnescapeCase{"~ ", "~ "}));

// `check` looks only at the fields its row is about, so a new option does not force changes to the
// other rows.
struct OptionsCase {
  std::vector<std::string> args;
  std::function<bool(const Options&)> check;
};

void PrintTo(const OptionsCase& c, std::ostream* os) {
  for (const std::string& a : c.args) *os << a << " ";
}

class GoodOptions : public testing::TestWithParam<OptionsCase> {};

TEST_P(GoodOptions, AreRead) {
  Options options;
  // The return value is the reason for a refusal; the parsed values come out through `options`.
  EXPECT_EQ(parse_options(GetParam().args, options), "");
  EXPECT_TRUE(GetParam().check(options));
}

// Numbers are read as decimal even with a leading zero: 024 gives 24, not octal 20.
INSTANTIATE_TEST_SUITE_P(
    Options, GoodOptions,
    testing::Values(
        OptionsCase{{}, [](const Options& o) { return o.model_id == 21 && o.link.empty(); }},
        OptionsCase{{"--link", "COM3", "--id", "024"},
                    [](const Options& o) { return o.link == "COM3" && o.model_id == 24; }},
        OptionsCase{{"--latency", "40", "--baud", "9600"},
                    [](const Options& o) { return o.latency_ms == 40 && o.baud == 9600; }},
        OptionsCase{{"--log", "log.txt", "--control", "ctl"},
                    [](const Options& o) { return o.log_path == "log.txt" && o.control_path == "ctl"; }},
        OptionsCase{{"--stdin-ignore"}, [](const Options& o) { return o.stdin_ignore; }},
        OptionsCase{{"--paced"}, [](const Options& o) { return o.paced && !o.stdin_ignore; }},
        OptionsCase{{"--help"}, [](const Options& o) { return o.help; }}));

class BadOptions : public testing::TestWithParam<std::vector<std::string>> {};

TEST_P(BadOptions, AreRefusedWithAReason) {
  Options options;
  EXPECT_NE(parse_options(GetParam(), options), "");
}

// The rows spell out the vector type because testing::Values cannot deduce it from bare braces.
// `--id 21` is refused while 024 is accepted above, so this option is stricter than the control
// line `id 24`. A missing value, an empty link, an unknown option and a bare word are refused as
// well.
INSTANTIATE_TEST_SUITE_P(
    Options, BadOptions,
    testing::Values(std::vector<std::string>{"--id", "21"}, std::vector<std::string>{"--id", "0x1"},
                    std::vector<std::string>{"--latency", "-1"},
                    std::vector<std::string>{"--latency"}, std::vector<std::string>{"--baud", "fast"},
                    std::vector<std::string>{"--link", ""}, std::vector<std::string>{"--colour", "red"},
                    std::vector<std::string>{"COM3"}));

TEST(Usage, DocumentsEveryOptionAndControl) {
  const std::string usage = usage_text();
  // The list is kept by hand, so a new option or control word has to be added here to be covered.
  for (const char* word : {"--link", "--id", "--latency", "--baud", "--paced", "--log", "--control",
                           "--stdin-ignore", "paced", "dial", "dialrate", "power", "smeter", "swr", "alc",
                           "tx", "echo", "half", "garbage", "baud", "latency", "id", "front",
                           "status", "quit"}) {
    EXPECT_NE(usage.find(word), std::string::npos) << word;
  }
}

}  // namespace
}  // namespace radiosim
