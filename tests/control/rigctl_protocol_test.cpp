// The rigctld protocol as bytes: commands read from a connection's stream
// and answers formatted, against a stand-in radio. The expected bytes are
// those Debian's rigctld (Hamlib 4.5.4) sent for the same input in front
// of a TS-590S.
#include <string>

#include <gtest/gtest.h>

#include "control/rigctl_protocol.h"

namespace pelora::rigctl {
namespace {

// A radio on 14.074 MHz USB 2200 Hz, receiving, split on with VFO B
// transmitting, S0 on the meter and the keyer at 25 WPM.
struct StandIn {
    long long hz = 14074000;

    Answer serve(const Request& r) {
        Answer a;
        switch (r.command) {
            case Command::get_freq: a.values = {std::to_string(hz)}; break;
            case Command::set_freq: {
                double v = 0;
                if (!scan_real(r.args[0], v)) a.code = kInvalid;
                else hz = static_cast<long long>(v);
                break;
            }
            case Command::get_mode: a.values = {"USB", "2200"}; break;
            case Command::set_mode: {
                long w = 0;
                if (!scan_integer(r.args[1], w)) a.code = kInvalid;
                break;
            }
            case Command::get_vfo: a.values = {"VFOA"}; break;
            case Command::get_ptt: a.values = {"0"}; break;
            case Command::get_split_vfo: a.values = {"1", "VFOB"}; break;
            case Command::get_level: a.values = {r.args[0] == "KEYSPD" ? "25" : "-54"}; break;
            case Command::chk_vfo: a.values = {"0"}; break;
            case Command::get_lock_mode: a.values = {"0"}; break;
            case Command::get_powerstat: a.values = {"1"}; break;
            case Command::unserved: a.code = kUnavailable; break;
            default: break;
        }
        return a;
    }
};

// What a connection gets back for what it sent, its commands read one by
// one as the bytes allow; `vfo_mode` as after "\set_vfo_opt 1".
std::string answers(std::string_view sent, bool vfo_mode = false) {
    StandIn rig;
    RigctlSession session;
    session.vfo_mode = vfo_mode;
    std::string out;
    std::string input(sent);
    while (true) {
        Parsed next = parse_next(input, session);
        if (!next.complete) break;
        input.erase(0, next.length);
        session = next.session;
        out += format_answer(next.request, rig.serve(next.request), session);
        if (next.request.command == Command::quit) break;
    }
    return out;
}

struct Exchange {
    const char* sent;
    const char* answered;
};

class RigctldAnswers : public ::testing::TestWithParam<Exchange> {};

TEST_P(RigctldAnswers, ByteForByte) {
    const Exchange& e = GetParam();
    EXPECT_EQ(answers(e.sent), e.answered) << ::testing::PrintToString(std::string(e.sent));
}

// Several commands on one line, the prefixes and separators, line ends,
// comments and bytes that name nothing.
INSTANTIATE_TEST_SUITE_P(
    SeveralOnALine, RigctldAnswers,
    ::testing::Values(
        Exchange{"f m v\n", "14074000\nUSB\n2200\nVFOA\n"}, Exchange{"fmv\n", "14074000\nUSB\n2200\nVFOA\n"},
        Exchange{"+f +m +v\n",
                 "get_freq:\nFrequency: 14074000\nRPRT 0\nget_mode:\nMode: USB\nPassband: 2200\nRPRT 0\n"
                 "get_vfo:\nVFO: VFOA\nRPRT 0\n"},
        Exchange{"+f+m+v\n",
                 "get_freq:\nFrequency: 14074000\nRPRT 0\nget_mode:\nMode: USB\nPassband: 2200\nRPRT 0\n"
                 "get_vfo:\nVFO: VFOA\nRPRT 0\n"},
        Exchange{"+\\get_freq +\\get_mode +\\get_vfo\n",
                 "get_freq:\nFrequency: 14074000\nRPRT 0\nget_mode:\nMode: USB\nPassband: 2200\nRPRT 0\n"
                 "get_vfo:\nVFO: VFOA\nRPRT 0\n"},
        Exchange{"+fmv\n", "get_freq:\nFrequency: 14074000\nRPRT 0\nUSB\n2200\nVFOA\n"},
        Exchange{"f +m v\n", "14074000\nget_mode:\nMode: USB\nPassband: 2200\nRPRT 0\nVFOA\n"},
        Exchange{"\\get_freq \\get_mode\n", "14074000\nUSB\n2200\n"},
        Exchange{"+\\get_freq \\get_mode\n", "get_freq:\nFrequency: 14074000\nRPRT 0\nUSB\n2200\n"},
        // A blank after "+" names nothing; the "+" waits for the next command.
        Exchange{"+ f m\n", "get_freq:\nFrequency: 14074000\nRPRT 0\nUSB\n2200\n"},
        Exchange{"F 14076000 f\n", "RPRT 0\n14076000\n"},
        Exchange{"F 14076000 +f\n", "RPRT 0\nget_freq:\nFrequency: 14076000\nRPRT 0\n"},
        Exchange{"T 0 t\n", "RPRT 0\n0\n"}, Exchange{"s t\n", "1\nVFOB\n0\n"},
        Exchange{"l STRENGTH f\n", "-54\n14074000\n"}, Exchange{"l STRENGTH l STRENGTH\n", "-54\n-54\n"},
        Exchange{";f m v\n", "get_freq:;Frequency: 14074000;RPRT 0\nUSB\n2200\nVFOA\n"},
        Exchange{";f ;m ;v\n",
                 "get_freq:;Frequency: 14074000;RPRT 0\nget_mode:;Mode: USB;Passband: 2200;RPRT 0\n"
                 "get_vfo:;VFO: VFOA;RPRT 0\n"},
        Exchange{"|f |m\n", "get_freq:|Frequency: 14074000|RPRT 0\nget_mode:|Mode: USB|Passband: 2200|RPRT 0\n"},
        // The ";" after f is the separator of m.
        Exchange{"f;m;\n", "14074000\nget_mode:;Mode: USB;Passband: 2200;RPRT 0\n"},
        Exchange{"f\r\n", "14074000\n"}, Exchange{"f\rm\r\n", "14074000\nUSB\n2200\n"},
        Exchange{"f\nm\n", "14074000\nUSB\n2200\n"}, Exchange{"f", "14074000\n"},
        Exchange{"+f +m", "get_freq:\nFrequency: 14074000\nRPRT 0\nget_mode:\nMode: USB\nPassband: 2200\nRPRT 0\n"},
        Exchange{"f#x\n", "14074000\n"}, Exchange{"#f\n", ""}, Exchange{"5\n", ""}, Exchange{"0\n", ""},
        Exchange{"\\bogus\n", ""}, Exchange{"\\set_rig 0\n", ""}, Exchange{"\n\r\n \t\n", ""}));

// Arguments: one byte after the command taken whatever it is, then a word
// up to the next blank or line end, which may come on a later line.
INSTANTIATE_TEST_SUITE_P(
    Arguments, RigctldAnswers,
    ::testing::Values(Exchange{"F14076000\nf\n", "RPRT 0\n4076000\n"},
                      Exchange{"F\n14076000\nf\n", "RPRT 0\n14076000\n"},
                      Exchange{"F 14076000.000000\nf\n", "RPRT 0\n14076000\n"},
                      Exchange{"F abc\n", "RPRT -1\n"},
                      // The f on the next line is taken for the passband.
                      Exchange{"M USB\nf\n", "RPRT -1\n"}, Exchange{"M USB 0 f\n", "RPRT 0\n14074000\n"},
                      Exchange{"N 100\n", "RPRT -11\n"}, Exchange{"\\set_ts 100 f\n", "RPRT -11\n14074000\n"},
                      Exchange{"q\nf\n", "RPRT 0\n"}, Exchange{"Q", "RPRT 0\n"}));

// Extended answers: the command and its arguments, labels, then RPRT.
INSTANTIATE_TEST_SUITE_P(
    Extended, RigctldAnswers,
    ::testing::Values(Exchange{"+S 1 VFOB\n", "set_split_vfo: 1 VFOB\nRPRT 0\n"},
                      Exchange{"+s\n", "get_split_vfo:\nSplit: 1\nTX VFO: VFOB\nRPRT 0\n"},
                      Exchange{"+M USB x\n", "set_mode: USB x\nRPRT -1\n"},
                      Exchange{"+l KEYSPD\n", "get_level: KEYSPD\n25\nRPRT 0\n"},
                      Exchange{"+\\set_powerstat 1\n", "set_powerstat: 1\nRPRT 0\n"},
                      Exchange{"+\\get_powerstat\n", "get_powerstat:\nPower Status: 1\nRPRT 0\n"},
                      Exchange{";\\get_powerstat\n", "get_powerstat:;Power Status: 1\nRPRT 0\n"},
                      Exchange{"\\get_lock_mode\n", "0\nRPRT 0\n"},
                      Exchange{"+\\chk_vfo\n", "ChkVFO: 0\n"}, Exchange{"\\chk_vfo\n", "0\n"},
                      // \chk_vfo leaves the prefix standing for the next command.
                      Exchange{"+\\chk_vfo\nf\n", "ChkVFO: 0\nget_freq:\nFrequency: 14074000\nRPRT 0\n"},
                      // send_morse keeps the blank before its text.
                      Exchange{"+b Z\n", "send_morse:  Z\nRPRT 0\n"},
                      Exchange{"+\\set_xit 1000\n", "set_xit: 1000\nRPRT -11\n"}));

TEST(RigctldAnswersInVfoMode, EachCommandNamesItsVfoFirst) {
    EXPECT_EQ(answers("f currVFO\n", true), "14074000\n");
    EXPECT_EQ(answers("+f VFOA\n", true), "get_freq: VFOA\nFrequency: 14074000\nRPRT 0\n");
    EXPECT_EQ(answers("F currVFO   14076000\nf VFOA\n", true), "RPRT 0\n14076000\n");
    // get_vfo names none; the extended answer says the current VFO.
    EXPECT_EQ(answers("+v\n", true), "get_vfo: currVFO\nVFO: VFOA\nRPRT 0\n");
    EXPECT_EQ(answers("t bogus\n", true), "0\n");
}

TEST(RigctldStream, AnswersDoNotDependOnHowTheBytesArrive) {
    const std::string stream =
        "+\\chk_vfo\n\\dump_state\nf m v\n+f +m +v\nF 14076000 f\nM USB 0\nb CQ CQ\n;l STRENGTH\n#x\nT 0 t\nq\n";
    const std::string whole = answers(stream);
    StandIn rig;
    RigctlSession session;
    std::string input, out;
    for (char c : stream) {
        input += c;
        while (true) {
            Parsed next = parse_next(input, session);
            if (!next.complete) break;
            input.erase(0, next.length);
            session = next.session;
            out += format_answer(next.request, rig.serve(next.request), session);
        }
    }
    EXPECT_EQ(out, whole);
}

TEST(RigctldStream, NothingIsTakenWhileACommandIsIncomplete) {
    for (const char* part : {"F 1407", "M USB", "\\get_fr", "b CQ", "+", ";", "#comment", "\\"}) {
        Parsed next = parse_next(part, RigctlSession{});
        EXPECT_FALSE(next.complete) << part;
        EXPECT_EQ(next.length, 0u) << part;
    }
}

TEST(RigctldStream, APrefixBeforeALineEndWaitsForTheNextCommand) {
    Parsed next = parse_next("+\nf\n", RigctlSession{});
    ASSERT_TRUE(next.complete);
    EXPECT_EQ(next.request.command, Command::none);
    EXPECT_EQ(next.length, 2u);
    EXPECT_TRUE(next.session.extended);
}

TEST(RigctldNames, ModesAndVfosAsHamlibNamesThem) {
    EXPECT_EQ(mode_bit("USB-D"), mode_bit("PKTUSB"));
    EXPECT_EQ(mode_bit("CW-R"), mode_bit("CWR"));
    EXPECT_EQ(mode_name(mode_bit("PKTFM")), "FM-D");
    EXPECT_EQ(mode_name(mode_bit("USB")), "USB");
    EXPECT_EQ(mode_bit("usb"), 0u);
    EXPECT_EQ(mode_bit("XYZ"), 0u);
    EXPECT_EQ(mode_names(mode_bit("USB") | mode_bit("PKTUSB")), "USB PKTUSB USB-D");
    EXPECT_TRUE(is_vfo_name("currVFO"));
    EXPECT_FALSE(is_vfo_name("VFOX"));
}

TEST(RigctldNames, NumbersAsSscanfReadsThem) {
    double hz = 0;
    EXPECT_TRUE(scan_real("14074000.000000", hz));
    EXPECT_EQ(hz, 14074000.0);
    EXPECT_TRUE(scan_real("7.1e6", hz));
    EXPECT_EQ(hz, 7100000.0);
    EXPECT_FALSE(scan_real("abc", hz));
    long n = 0;
    EXPECT_TRUE(scan_integer("-1", n));
    EXPECT_EQ(n, -1);
    EXPECT_TRUE(scan_integer("25wpm", n));
    EXPECT_EQ(n, 25);
    EXPECT_FALSE(scan_integer("x", n));
}

}  // namespace
}  // namespace pelora::rigctl
