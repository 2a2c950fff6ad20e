// The rigctld protocol as text: requests parsed from lines, answers
// formatted. The expected bytes are those Debian's rigctld (Hamlib 4.5.4)
// sends for the same requests.
#include <cctype>
#include <string>

#include <gtest/gtest.h>

#include "control/rigctl_protocol.h"

namespace pelora::rigctl {
namespace {

// A test name from a request line: its letters and digits, and its place.
std::string line_name(const char* line, std::size_t index) {
    std::string name;
    for (const char* c = line; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name + "_" + std::to_string(index);
}

struct ParseCase {
    const char* line;
    Command command;
    bool well_formed;
    bool extended = false;
    char separator = '\n';
};

class ParseLine : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseLine, FindsTheCommandAndItsForm) {
    const ParseCase& c = GetParam();
    Request r = parse_request(c.line);
    EXPECT_EQ(r.command, c.command) << c.line;
    EXPECT_EQ(r.well_formed, c.well_formed) << c.line;
    EXPECT_EQ(r.extended, c.extended) << c.line;
    EXPECT_EQ(r.separator, c.separator) << c.line;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ParseLine,
    ::testing::Values(
        ParseCase{"f", Command::get_freq, true}, ParseCase{"f\r", Command::get_freq, true},
        ParseCase{"\t f  ", Command::get_freq, true}, ParseCase{"\\get_freq", Command::get_freq, true},
        ParseCase{"+f", Command::get_freq, true, true, '\n'}, ParseCase{";f", Command::get_freq, true, true, ';'},
        ParseCase{"|m", Command::get_mode, true, true, '|'}, ParseCase{",s", Command::get_split_vfo, true, true, ','},
        ParseCase{"+\\get_powerstat", Command::get_powerstat, true, true},
        ParseCase{"\\chk_vfo", Command::chk_vfo, true}, ParseCase{"\\dump_state", Command::dump_state, true},
        ParseCase{"\\get_lock_mode", Command::get_lock_mode, true},
        ParseCase{"F", Command::set_freq, false}, ParseCase{"F 1 2", Command::set_freq, false},
        ParseCase{"F abc", Command::set_freq, false}, ParseCase{"F 7.1e6", Command::set_freq, false},
        ParseCase{"F 1234567890123", Command::set_freq, false}, ParseCase{"F -7000000", Command::set_freq, false},
        ParseCase{"F .", Command::set_freq, false},
        ParseCase{"M USB", Command::set_mode, false}, ParseCase{"M usb 2400", Command::set_mode, false},
        ParseCase{"M USB wide", Command::set_mode, false}, ParseCase{"M USB 1234567890", Command::set_mode, false},
        ParseCase{"V VFOX", Command::set_vfo, false}, ParseCase{"T 4", Command::set_ptt, false},
        ParseCase{"T -1", Command::set_ptt, false}, ParseCase{"S 2 VFOB", Command::set_split_vfo, false},
        ParseCase{"S 1", Command::set_split_vfo, false}, ParseCase{"l", Command::get_level, false},
        ParseCase{"l strength", Command::get_level, false}, ParseCase{"f VFOA", Command::get_freq, false},
        ParseCase{"x", Command::unknown, true}, ParseCase{"fm", Command::unknown, true},
        ParseCase{"\\set_powerstat 0", Command::unknown, true}, ParseCase{"\\", Command::unknown, true},
        ParseCase{"+", Command::unknown, true, true}, ParseCase{"\x01\xff", Command::unknown, true},
        ParseCase{"q", Command::quit, true}, ParseCase{"Q now", Command::quit, true},
        ParseCase{"", Command::none, true}, ParseCase{" \t\r", Command::none, true}),
    [](const ::testing::TestParamInfo<ParseCase>& param) { return line_name(param.param.line, param.index); });

TEST(ParseArguments, TakeHamlibsForms) {
    EXPECT_EQ(parse_request("F 14074000").hz, 14074000);
    EXPECT_EQ(parse_request("F 14074000.000000").hz, 14074000);
    EXPECT_EQ(parse_request("F 14074000.5").hz, 14074001);
    EXPECT_EQ(parse_request("F 14074000.49").hz, 14074000);
    Request mode = parse_request("M PKTUSB -1");
    EXPECT_EQ(mode.mode, "PKTUSB");
    EXPECT_EQ(mode.passband, -1);
    Request split = parse_request("S 1 VFOB");
    EXPECT_EQ(split.split, 1);
    EXPECT_EQ(split.vfo, "VFOB");
    EXPECT_EQ(parse_request("T 3").ptt, 3);
    EXPECT_EQ(parse_request("l RFPOWER").level, "RFPOWER");
    EXPECT_EQ(parse_request("+F 14074000").args, (std::vector<std::string>{"14074000"}));
}

struct FormatCase {
    const char* line;
    Answer answer;
    const char* bytes;
};

Answer with(std::vector<std::string> values) {
    Answer a;
    a.values = std::move(values);
    return a;
}
Answer failed(int code) {
    Answer a;
    a.code = code;
    return a;
}

class FormatAnswer : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatAnswer, SendsWhatRigctldSends) {
    const FormatCase& c = GetParam();
    EXPECT_EQ(format_answer(parse_request(c.line), c.answer), c.bytes) << c.line;
}

INSTANTIATE_TEST_SUITE_P(
    Answers, FormatAnswer,
    ::testing::Values(
        FormatCase{"f", with({"14074000"}), "14074000\n"},
        FormatCase{"+f", with({"14074000"}), "get_freq:\nFrequency: 14074000\nRPRT 0\n"},
        FormatCase{";f", with({"14074000"}), "get_freq:;Frequency: 14074000;RPRT 0\n"},
        FormatCase{"m", with({"USB", "2400"}), "USB\n2400\n"},
        FormatCase{";m", with({"USB", "2400"}), "get_mode:;Mode: USB;Passband: 2400;RPRT 0\n"},
        FormatCase{"s", with({"0", "VFOA"}), "0\nVFOA\n"},
        FormatCase{"+s", with({"1", "VFOB"}), "get_split_vfo:\nSplit: 1\nTX VFO: VFOB\nRPRT 0\n"},
        FormatCase{"l STRENGTH", with({"-22"}), "-22\n"},
        FormatCase{"+l STRENGTH", with({"-22"}), "get_level: STRENGTH\n-22\nRPRT 0\n"},
        FormatCase{";l STRENGTH", with({"-19"}), "get_level: STRENGTH;-19;RPRT 0\n"},
        FormatCase{"+v", with({"VFOA"}), "get_vfo:\nVFO: VFOA\nRPRT 0\n"},
        FormatCase{"\\get_powerstat", with({"1"}), "1\n"},
        FormatCase{"+\\get_powerstat", with({"1"}), "get_powerstat:\nPower Status: 1\nRPRT 0\n"},
        FormatCase{"\\get_lock_mode", with({"0"}), "0\nRPRT 0\n"},
        FormatCase{"\\chk_vfo", {}, "0\n"}, FormatCase{"+\\chk_vfo", {}, "ChkVFO: 0\n"},
        FormatCase{"F 14074000", {}, "RPRT 0\n"},
        FormatCase{"+F 14074000", {}, "set_freq: 14074000\nRPRT 0\n"},
        FormatCase{";F 14074000", {}, "set_freq: 14074000;RPRT 0\n"},
        FormatCase{"+M USB 2400", {}, "set_mode: USB 2400\nRPRT 0\n"},
        FormatCase{"F abc", {}, "RPRT -1\n"}, FormatCase{"+F abc", {}, "set_freq: abc\nRPRT -1\n"},
        FormatCase{"+T 0", failed(-1), "set_ptt: 0\nRPRT -1\n"},
        FormatCase{"f", failed(-5), "RPRT -5\n"}, FormatCase{"+f", failed(-5), "get_freq:\nRPRT -5\n"},
        FormatCase{"+t", failed(-11), "get_ptt:\nRPRT -11\n"},
        FormatCase{"xyz", {}, "RPRT -11\n"}, FormatCase{"+xyz", {}, "RPRT -11\n"},
        FormatCase{"q", {}, "RPRT 0\n"}, FormatCase{"", {}, ""}),
    [](const ::testing::TestParamInfo<FormatCase>& param) { return line_name(param.param.line, param.index); });

TEST(FormatAnswer, DumpStateIsItsTextAlonePlainAndFramedExtended) {
    Answer a;
    a.text = "1\n2\ndone\n";
    EXPECT_EQ(format_answer(parse_request("\\dump_state"), a), "1\n2\ndone\n");
    EXPECT_EQ(format_answer(parse_request("+\\dump_state"), a), "dump_state:\n1\n2\ndone\nRPRT 0\n");
}

}  // namespace
}  // namespace pelora::rigctl
